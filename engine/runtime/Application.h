#pragma once
#include <string>

namespace spoke {

// The game's application object: the engine keeps the one instance and calls its three
// lifecycle operations.
class Application {
  public:
    Application();
    virtual ~Application();
    // The process-wide instance, or null before one is made.
    static Application* instance();

    // The host is ready: set up and run the first scene. Returns true on success; false with
    // missingAsset() set when something it needs to start is not among the assets.
    virtual bool onLaunchFinished() = 0;
    // The app went to the background.
    virtual void onEnteredBackground() = 0;
    // The app is coming back to the foreground.
    virtual void onWillEnterForeground() = 0;

    // What the last launch could not find or load ("the font fonts/Main.ttf"); empty when
    // nothing was missing.
    const std::string& missingAsset() const { return missingAsset_; }

  protected:
    void setMissingAsset(std::string what) { missingAsset_ = std::move(what); }

  private:
    std::string missingAsset_;
};

} // namespace spoke

// Defined by the game: makes the application object. The host glue calls it once, before
// launch.
extern "C" void spokeGameInit();
