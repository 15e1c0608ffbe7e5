#pragma once
#include "runtime/Application.h"

namespace spoke {
class View;
}

// The game's application: sets up the view, the resources and the title at launch, and
// freezes and thaws the game around a stay in the background. It keeps no state of its own.
class AppDelegate : public spoke::Application {
  public:
    // The view and the resources as the game runs them, from the view's frame: the design
    // size (320 points wide upright, 480 on its side, fixed width), the content scale of the
    // art and the resource search paths. Launch calls it; so do tests that stand in for it.
    static void configureView(spoke::View& view);

    // Names each screen's maker to the screen flow, so a screen that leads to another finds it
    // by name. Launch calls it; so do tests that stand in for it.
    static void nameScreens();

    // Sets up the view, preloads the sounds and the sheets and shows the title; false (with
    // the missing asset named) when a sheet, the font or the particle description is not among
    // the assets or a sheet cannot be loaded.
    bool onLaunchFinished() override;
    // Pauses a run in progress, the main loop, the drawing and the sound.
    void onEnteredBackground() override;
    // Resumes the loop and the sound, or keeps a paused run frozen under its pause menu.
    void onWillEnterForeground() override;
};
