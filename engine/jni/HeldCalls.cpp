/*
 * Queues calls first in, first out behind a plain flag, without a lock.
 */
#include "jni/HeldCalls.h"

#include <deque>
#include <utility>

namespace spoke::jni {
namespace {

bool gHeld = false;
std::deque<std::function<void()>> gWaiting;

} // namespace

void holdCalls() {
    gHeld = true;
}

bool callsHeld() {
    return gHeld;
}

void holdCall(std::function<void()> call) {
    gWaiting.push_back(std::move(call));
}

void releaseCalls() {
    while (!gWaiting.empty()) {
        std::function<void()> call = std::move(gWaiting.front());
        gWaiting.pop_front();
        call();
    }
    // Cleared last, so that calls made while draining still find callsHeld() true and queue up.
    gHeld = false;
}

} // namespace spoke::jni
