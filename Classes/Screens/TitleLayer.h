#pragma once
#include "Game/GameMode.h"
#include "Screens/MainButton.h"
#include "Screens/ScreenStart.h"
#include "scene/Scene.h"

namespace spoke {
class Label;
class MenuItem;
enum class Key;
} // namespace spoke

// The title screen: logo, best distance, start, ranking, more apps, the maker's page, sound,
// share and help. It is itself the scene the scene runner shows.
class TitleLayer : public spoke::Scene, public MainButton {
  public:
    // Tags (equal to z-orders) of the screen's children; the buttons carry theirs inside
    // their menus.
    enum Tag {
        kTagBack1 = 1,
        kTagBack2 = 2,
        kTagLogo = 6,
        kTagMainMenu = 7,
        kTagMoreMenu = 8,
        kTagIconMenu = 11,
        kTagStart = 14,
        kTagRanking = 15,
        kTagMoreApps = 17,
        kTagBrimly = 18,
        kTagSoundToggle = 19,
        kTagShare = 20,
        kTagHelp = 22,
        kTagNewBadge = 23,
        kTagBestLabel = 26,
        kTagHelpBook = 28,
    };

    // The title scene to run; null when the base scene fails.
    static spoke::Scene* scene();
    // Same as scene, typed; null when the base scene fails.
    static TitleLayer* create();
    ~TitleLayer() override;

    // Lays the screen out for the window's orientation and, on Android, listens to the keys;
    // false when the base scene fails.
    bool init() override;
    // Tells the host, shows the best distance, shows the icons, starts the title music.
    void onEnterStage() override;
    // The start button.
    std::optional<spoke::Rect> mainButtonBox() const override;
    // Once the fade in is over: the new badge, when due, and the icons.
    void onEntryTransitionFinished() override;
    // Stops listening to the keys.
    void onLeaveStage() override;

    // Keys act on release: the back key closes an open help book, else asks for the exit advert.
    virtual void onKeyPressed(spoke::Key key);
    virtual void onKeyReleased(spoke::Key key);

    // Builds the backdrops, the logo, the best label and the menus.
    void initPortraitLayout();
    // The portrait layout, rearranged to fit a window on its side.
    void initLandscapeLayout();
    // The best-distance label, or null.
    spoke::Label* getBestLabel();
    // Shows every hidden item of the icon menu when show is true; false changes nothing.
    void allUpperIconMenuVisible(bool show);
    // Puts the "new" badge on the maker's button when a new release or ten days since the last
    // visit make it due; nothing when it is not due or the button is missing.
    void setNewBadge();
    // Fades to a new play scene of that mode; nothing when the scene cannot be built.
    void gameStart(GameMode mode);

    // Start: stops the music, plays the enter sound, starts a normal run.
    void startTouched(spoke::MenuItem* sender);
    // Asks the host for the leaderboard and the advert.
    void rankingTouched(spoke::MenuItem* sender);
    // Asks the host for the more-apps wall.
    void moreAppsTouched(spoke::MenuItem* sender);
    // Opens the maker's page, remembers the visit and takes the "new" badge away.
    void brimlyMoreAppsTouched(spoke::MenuItem* sender);
    // Turns sound and music off or on with the toggle; nothing when the toggle is missing.
    void soundTouched(spoke::MenuItem* sender);
    // Asks the host to share the best distance.
    void twitterTouched(spoke::MenuItem* sender);
    // Opens the help book over the screen.
    void helpTouched(spoke::MenuItem* sender);

  private:
    TitleLayer();
    ScreenStart screen_;
    spoke::MenuItem* startButton_ = nullptr; // held by its menu
    spoke::Vec2 bestLabelPosition_;
};
