/*
 * Holds the process-wide clock and quit flag that the host and the launcher share.
 */
#include "launcher/HostRequests.h"

#include <chrono>

namespace launcher {
namespace {

long long realUptimeMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

HostClock& clock() {
    static HostClock c = realUptimeMillis;
    return c;
}

bool gQuitRequested = false;

} // namespace

void setHostClock(HostClock c) {
    // An empty function would throw when called, so null selects the real clock instead.
    clock() = c ? std::move(c) : HostClock(realUptimeMillis);
}

long long hostUptimeMillis() {
    return clock()();
}

void requestQuit() {
    gQuitRequested = true;
}

bool quitRequested() {
    return gQuitRequested;
}

void resetHostRequests() {
    gQuitRequested = false;
    setHostClock(nullptr);
}

} // namespace launcher
