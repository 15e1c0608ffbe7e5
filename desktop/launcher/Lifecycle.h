#pragma once

namespace launcher {

class TouchTracker;

// The app going to the background and coming back, as an Android host reports it: the
// application hears the lifecycle operation and, while the app is away, no frame is drawn
// (the surface is gone). Pausing the main loop and the sound is the application's own call.
class Lifecycle {
  public:
    // Cancels every finger on the screen first, as a phone does when the app loses the screen.
    // False when the app is in the background already or there is no application.
    bool toBackground(TouchTracker& touches);
    // False when the app is not in the background or there is no application.
    bool toForeground();
    bool inBackground() const { return inBackground_; }

  private:
    bool inBackground_ = false;
};

} // namespace launcher
