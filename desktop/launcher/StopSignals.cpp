/*
 * Swaps in a handler that only notes the signal's number, for the run to poll through received().
 */
#include "launcher/StopSignals.h"

#include <csignal>

namespace launcher {
namespace {

volatile std::sig_atomic_t gReceived = 0;
struct sigaction gOldTerm {};
struct sigaction gOldInt {};

void noteSignal(int signal) {
    gReceived = signal;
}

} // namespace

StopSignals::StopSignals() {
    // Cleared before the handlers go in, so a signal that arrives right after installation is not
    // wiped.
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &gOldTerm);
    sigaction(SIGINT, &action, &gOldInt);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &gOldTerm, nullptr);
    sigaction(SIGINT, &gOldInt, nullptr);
}

int StopSignals::received() {
    return gReceived;
}

} // namespace launcher
