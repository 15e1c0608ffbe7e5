#pragma once
#include <functional>

namespace launcher {

// What the desktop host asks of the launcher, as an activity asks of its phone: the time (for
// its exit dialog's "press back again") and to finish the app.

// Milliseconds since some fixed moment, as the host's clock reads them.
using HostClock = std::function<long long()>;

// The clock the host reads: the real monotonic clock until this is called. A headless run sets
// one that counts its frames, so runs repeat.
void setHostClock(HostClock clock);
long long hostUptimeMillis();

// The host asked the game to finish; the launcher ends the run after the frame it asked in.
void requestQuit();
bool quitRequested();
// Forgets a request and puts the real clock back, for a fresh launch in the same process.
void resetHostRequests();

} // namespace launcher
