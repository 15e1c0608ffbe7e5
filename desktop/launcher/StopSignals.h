#pragma once

namespace launcher {

// While one lives, SIGTERM and SIGINT ask a headless run to end after the frame under way, as
// closing the window ends a window run (SDL turns the signals into a quit event there): the
// settings are flushed, the trace and the recording closed, as at any end. The old handlers come
// back when it goes. One at a time.
class StopSignals {
  public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal received since the last StopSignals was made, or 0.
    static int received();
};

} // namespace launcher
