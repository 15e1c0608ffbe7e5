/*
 * Feeds SDL events to a WindowInput and checks what comes out at the other end: touches and keys
 * at listeners on the running scene, and background changes at the application. The fixture is
 * listener owner and application in one and logs everything in order. Derived fixtures swap the
 * scene through makeScene, because the same key means different things on a play screen, on a
 * title and elsewhere. The last test drives a virtual game controller and also compares the script
 * an InputRecorder writes.
 */
#include "launcher/WindowInput.h"

#include "Game/RideProbe.h"
#include "Screens/MainButton.h"
#include "launcher/InputRecorder.h"
#include "runtime/Application.h"
#include "test_scene.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace launcher {
namespace {

// A stand-in for the play screen: its two control buttons, 100 x 60 points centred on (80, 80)
// and (240, 80), as its ride probe gives them.
class PlayScreen : public spoke::Scene, public RideProbe {
  public:
    // Returns a plain Scene pointer, so a test that wants to set pauseOpen has to cast it back to
    // PlayScreen.
    static spoke::Scene* create() {
        return spoke::makePooled<spoke::Scene>(new PlayScreen(), &spoke::Scene::init);
    }
    bool isPauseMenuOpen() const override { return pauseOpen; }
    bool isWaitingForTap() const override { return false; }
    float riderLean() const override { return 0; }
    float wheelScroll() const override { return 0; }
    spoke::Rect controlButtonBox(Button button) const override {
        // The rect is corner and size: left spans x 30 to 130 and y 50 to 110, centre (80, 80);
        // right starts at 190, centre (240, 80).
        return spoke::Rect(button == Button::Left ? 30 : 190, 50, 100, 60);
    }
    // Set by a test to turn the main button from nothing into the way back to the ride.
    bool pauseOpen = false;
};

// A stand-in for the title: a panel whose main button is 80 x 40 points centred on (140, 220).
class TitlePanel : public spoke::Node, public MainButton {
  public:
    // The centre is 100 + 80 / 2 = 140 across and 200 + 40 / 2 = 220 up, the point the title test
    // expects.
    std::optional<spoke::Rect> mainButtonBox() const override { return spoke::Rect(100, 200, 80, 40); }
};

// The panel is a child and the scene itself is no MainButton, so the button has to be found inside
// the tree.
spoke::Scene* titleScreen() {
    spoke::Scene* scene = spoke::Scene::create();
    scene->addChild(spoke::makePooled<spoke::Node>(new TitlePanel(), &spoke::Node::init));
    return scene;
}

// Records every touch and key that reaches the running scene, and the lifecycle.
class WindowInputTest : public testing::SceneTest, public spoke::Application {
  protected:
    void SetUp() override {
        // The base class goes first, as it gives the scene runner its view. The listeners are
        // added before the scene runs, so no input can slip past them.
        SceneTest::SetUp();
        scene = makeScene();
        spoke::TouchListener* touches = spoke::TouchListener::createAllAtOnce();
        // Builds one handler for each phase. The phase is captured by value and points to a string
        // literal, so it is still valid when the handler runs later; each touch in the list
        // becomes its own entry.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<spoke::Touch*>& list) {
                for (spoke::Touch* t : list)
                    seen.push_back({phase, t->id, t->location});
            };
        };
        touches->touchesBegan = record("began");
        touches->touchesMoved = record("moved");
        touches->touchesEnded = record("ended");
        touches->touchesCancelled = record("cancelled");
        spoke::EventDispatcher::shared().addListener(touches, scene);
        spoke::KeyListener* keyListener = spoke::KeyListener::create();
        keyListener->keyPressed = [this](spoke::Key key) { keys.push_back(key); };
        spoke::EventDispatcher::shared().addListener(keyListener, scene);
        spoke::SceneRunner::shared().runFirstScene(scene);
    }
    void TearDown() override {
        // The listeners capture this fixture and are found by the scene pointer, so they are
        // removed before the base class shuts the scene runner down.
        spoke::EventDispatcher::shared().removeListenersFor(scene);
        SceneTest::TearDown();
    }

    // The scene the input reaches: a screen without control buttons.
    virtual spoke::Scene* makeScene() { return spoke::Scene::create(); }

    bool onLaunchFinished() override { return true; }
    void onEnteredBackground() override { lifecycle.push_back("background"); }
    void onWillEnterForeground() override { lifecycle.push_back("foreground"); }

    // Positions are window pixels counted from the top left, as SDL gives them. The empty braces
    // zero the remaining fields of the event.
    static SDL_Event mouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.phase);
        return out;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    struct Seen {
        std::string phase;
        int id;
        spoke::Vec2 at;
        // Positions are compared exactly, so the tests use coordinates that convert without
        // rounding.
        bool operator==(const Seen& o) const { return phase == o.phase && id == o.id && at == o.at; }
    };
    spoke::Scene* scene = nullptr;
    std::vector<Seen> seen;
    std::vector<spoke::Key> keys;
    std::vector<std::string> lifecycle;
    // The window is as large as the view's 640 x 960 frame, so two pixels make one point on both
    // axes.
    WindowInput input{spoke::Size(640, 960)};
};

TEST_F(WindowInputTest, TheMouseIsFingerZeroAndFingersAreTheOthers) {
    // Pixel y runs down and points run up: (100, 960) is the bottom edge and becomes (50, 0).
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 960));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // The motion carries the held left button, which makes it a drag. Its (200, 480) becomes (100,
    // 240).
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 200;
    motion.motion.y = 480;
    input.handle(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL's finger id is not passed on: 77 becomes touch 1, since the mouse holds 0.
    finger.tfinger.fingerId = 77;
    // Finger positions are fractions of the window from the top left: 0.5 * 320 = 160 and (1 -
    // 0.25) * 480 = 360.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    input.handle(finger);
    finger.type = SDL_FINGERUP;
    input.handle(finger);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 200, 480));

    EXPECT_EQ(seen, (std::vector<Seen>{{"began", 0, {50, 0}},
                                       {"moved", 0, {100, 240}},
                                       {"began", 1, {160, 360}},
                                       {"ended", 1, {160, 360}},
                                       {"ended", 0, {100, 240}}}));
}

class WindowInputOnPlayScreenTest : public WindowInputTest {
  protected:
    spoke::Scene* makeScene() override { return PlayScreen::create(); }
};

TEST_F(WindowInputOnPlayScreenTest, ArrowKeysPressTheControlButtonsAtTheirCentres) {
    // Both arrows are held at once, so each needs its own touch id, and each release must end the
    // touch its own press began.
    input.handle(key(SDL_KEYDOWN, SDLK_LEFT));
    input.handle(key(SDL_KEYDOWN, SDLK_RIGHT));
    input.handle(key(SDL_KEYUP, SDLK_LEFT));
    input.handle(key(SDL_KEYUP, SDLK_RIGHT));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].at, spoke::Vec2(80, 80));
    EXPECT_EQ(seen[1].at, spoke::Vec2(240, 80));
    EXPECT_EQ((std::vector<std::string>{seen[0].phase, seen[1].phase, seen[2].phase, seen[3].phase}),
              (std::vector<std::string>{"began", "began", "ended", "ended"}));
    EXPECT_EQ(seen[2].id, seen[0].id);
    EXPECT_NE(seen[0].id, seen[1].id);
    // An arrow that presses a control button must not reach the game as a key too, or one press
    // would act twice.
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowInputTest, KeysReachTheGameOffThePlayScreen) {
    // Only key downs are sent, so each key is reported on its press. Escape and Backspace both
    // become Back.
    for (SDL_Keycode sym : {SDLK_LEFT, SDLK_RIGHT, SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_MENU})
        input.handle(key(SDL_KEYDOWN, sym));
    EXPECT_EQ(keys, (std::vector<spoke::Key>{spoke::Key::Left, spoke::Key::Right, spoke::Key::Back,
                                             spoke::Key::Back, spoke::Key::Menu}));
    EXPECT_TRUE(seen.empty());
}

TEST_F(WindowInputTest, LosingFocusIsTheBackgroundOnceAndCancelsFingers) {
    // A new X11 window is hidden and shown once while it maps: that is no trip away.
    input.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    input.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    input.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    EXPECT_FALSE(input.inBackground());
    // Puts a finger down, so that there is a touch to cancel when the focus goes.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 960));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // Minimizing often comes along with losing focus. The second event must not report the
    // background again, just as restoring and regaining focus below give a single foreground.
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input.inBackground());
    EXPECT_FALSE(spoke::SceneRunner::shared().isDrawing());
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(lifecycle, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(spoke::SceneRunner::shared().isDrawing());
    ASSERT_EQ(seen.size(), 2u);
    // The finger is cancelled, not ended, so that leaving the window does not count as lifting it
    // on a button.
    EXPECT_EQ(seen[1].phase, "cancelled");
}

class WindowInputOnTitleTest : public WindowInputTest {
  protected:
    spoke::Scene* makeScene() override { return titleScreen(); }
};

TEST_F(WindowInputOnTitleTest, ReturnAndSpacePressTheMainButtonAltReturnDoesNot) {
    // The modifier is on the release as well as the press, and neither may leave a touch behind.
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    input.handle(key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(seen.empty()) << "Alt+Enter is the window's fullscreen";
    for (SDL_Keycode sym : {SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER}) {
        input.handle(key(SDL_KEYDOWN, sym));
        input.handle(key(SDL_KEYUP, sym));
    }
    // Each of the three keys makes a full press and release before the next one starts.
    EXPECT_EQ(phases(), (std::vector<std::string>{"began", "ended", "began", "ended", "began", "ended"}));
    for (const Seen& s : seen)
        EXPECT_EQ(s.at, spoke::Vec2(140, 220));
    EXPECT_TRUE(keys.empty());
}

TEST_F(WindowInputOnPlayScreenTest, TheMainButtonGoesBackToTheRideFromThePauseMenuAndIsNothingDuringIt) {
    input.handle(key(SDL_KEYDOWN, SDLK_RETURN));
    input.handle(key(SDL_KEYUP, SDLK_RETURN));
    EXPECT_TRUE(seen.empty() && keys.empty()) << "a ride under way has no main button";
    // The cast holds because this fixture's makeScene builds a PlayScreen.
    static_cast<PlayScreen*>(scene)->pauseOpen = true;
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE));
    input.handle(key(SDL_KEYUP, SDLK_SPACE));
    // The press and release together give one Back, and no touch goes with it.
    EXPECT_EQ(keys, std::vector<spoke::Key>{spoke::Key::Back});
    EXPECT_TRUE(seen.empty());
}

// A game controller, as SDL's virtual joystick stands in for one: plugged in during play, its
// buttons press what the keys press, and a recording holds the touches and keys they became.
TEST_F(WindowInputOnPlayScreenTest, AGameControllerDrivesTheControlsAndIsRecordedAsTouchesAndKeys) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // The process id keeps test processes running at the same time from writing to the same file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("pad-" + std::to_string(::getpid()) + ".script")).string();
    InputRecorder recorder;
    ASSERT_TRUE(recorder.open(file, 640, 960));
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to set the virtual buttons; the input opens the controller for
    // itself when its event arrives.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    // Setting a virtual button only changes its state. The update turns the change into events,
    // and the queue is then emptied into the input, so every press has been handled in full before
    // the next.
    auto deliver = [this] {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        for (SDL_Event e; SDL_PollEvent(&e);)
            input.handle(e);
    };
    deliver(); // the controller comes: the input opens it
    auto press = [&](SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(stick, button, down ? SDL_PRESSED : SDL_RELEASED);
        deliver();
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true); // the same control, already held
    press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    press(SDL_CONTROLLER_BUTTON_START, true); // pauses the ride
    press(SDL_CONTROLLER_BUTTON_START, false);
    press(SDL_CONTROLLER_BUTTON_B, true);
    press(SDL_CONTROLLER_BUTTON_B, false);
    // The handle is closed before the device is detached, and the last deliver lets the input see
    // the controller go while the subsystem is still up.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    deliver();
    // Closed before the file is read back, so the script is complete on disk.
    recorder.close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);

    // Four phases for six presses and releases of control buttons: the two left buttons, held
    // together, share one touch. Start and B add none, as they become keys.
    ASSERT_EQ(phases(), (std::vector<std::string>{"began", "ended", "began", "ended"}));
    EXPECT_EQ(seen[0].at, spoke::Vec2(80, 80));
    EXPECT_EQ(seen[2].at, spoke::Vec2(240, 80));
    EXPECT_EQ(keys, (std::vector<spoke::Key>{spoke::Key::Back, spoke::Key::Back}));
    std::ifstream in(file);
    std::ostringstream body;
    for (std::string line; std::getline(in, line);)
        if (line.rfind('#', 0) != 0) body << line << '\n';
    std::filesystem::remove(file);
    // The script holds frame pixels from the top left: the point (80, 80) becomes x 80 * 2 = 160
    // and y (480 - 80) * 2 = 800, and x 240 becomes 480. A touch has a down and an up line, a key
    // just one.
    EXPECT_EQ(body.str(),
              "down 100 160 800\nup 100 160 800\ndown 101 480 800\nup 101 480 800\nkey back\nkey back\n");
}

} // namespace
} // namespace launcher
