/*
 * Builds the pause menu over the play scene and passes the player's choice on. initWithDelegate
 * stacks a half-transparent dimmer, an invisible panel used as a position marker, and two menus;
 * the ModalLayer base swallows touches that no button takes. Going back to the game or to the
 * title tells the host, then the delegate, and closes the layer last.
 */
#include "Screens/PauseLayer.h"

#include "Platform/NativeInterface.h"
#include "Screens/GameSceneCode.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"

#include "Utils/ScreenLook.h"
#include "runtime/SceneRunner.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

using namespace spoke;

namespace {

constexpr Rgba kDimmerColour{0, 0, 0, 128};
constexpr double kPanelHeightRatio = 0.3;
constexpr float kButtonPadding = 15;
constexpr float kMoreAppsGap = 10;

const char* const kPanelFrame = "main_pause.png";
const char* const kBackToGameFrame = "main_btn_backgame.png";
const char* const kBackToTitleFrame = "main_btn_backtitle.png";
const char* const kMoreAppsFrame = "main_btn_brimly.png";

// Tags, equal to the z-orders of the layer's children.
MenuItemSpriteFrame* makeButton(const char* frame, int tag, PauseLayer* layer,
                                void (PauseLayer::*handler)(MenuItem*)) {
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, layer, handler);
    button->setSelectedColor(kPressedGrey);
    button->setTag(tag);
    return button;
}

} // namespace

PauseLayer* PauseLayer::create(PauseDelegate* delegate) {
    return makePooled(new PauseLayer, &PauseLayer::initWithDelegate, delegate);
}

bool PauseLayer::initWithDelegate(PauseDelegate* delegate) {
    if (!ModalLayer::init()) return false;
    delegate_ = delegate;

    addChild(ColourLayer::create(kDimmerColour), kTagDimmer, kTagDimmer);

    // The panel is never seen: it only marks where the buttons go.
    Sprite* panel = Sprite::createWithFrameName(kPanelFrame);
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setOpacity(0);
    const double windowHeight = SceneRunner::shared().windowSize().height;
    // The height is a share of the window, from the bottom: 480 high gives 144.
    panel->setPosition(VisibleRect::center().x, static_cast<float>(windowHeight * kPanelHeightRatio));
    addChild(panel, kTagPanel, kTagPanel);

    Menu* mainMenu =
        Menu::create({makeButton(kBackToGameFrame, kTagBackToGame, this, &PauseLayer::restartTouched),
                      makeButton(kBackToTitleFrame, kTagBackToTitle, this, &PauseLayer::titleTouched)});
    mainMenu->layoutHorizontally(kButtonPadding);
    mainMenu->setPosition(panel->position());
    addChild(mainMenu, kTagMainMenu, kTagMainMenu);

    MenuItemSpriteFrame* moreApps =
        makeButton(kMoreAppsFrame, kTagMoreApps, this, &PauseLayer::moreAppsTouched);
    Menu* moreAppsMenu = Menu::create({moreApps});
    // Lowers this menu by its button's height plus the gap: with the main menu at 144 and a button
    // 40 high it lands at 94.
    moreAppsMenu->setPosition(mainMenu->x(),
                              mainMenu->y() - moreApps->boundingBox().size.height - kMoreAppsGap);
    addChild(moreAppsMenu, kTagMoreAppsMenu, kTagMoreAppsMenu);
    return true;
}

// Gives the menu with the two main buttons, not the more-apps one; null if no such child is found.
Menu* PauseLayer::getMenu() {
    return dynamic_cast<Menu*>(childByTag(kTagMainMenu));
}

void PauseLayer::restartTouched(MenuItem* sender) {
    onSceneEnter(static_cast<int>(GameSceneCode::Play));
    if (delegate_) delegate_->restartTouched();
    // Closing comes last because removal from the parent may destroy this layer, and delegate_ is
    // read before that.
    menuCloseCallBack(sender);
}

void PauseLayer::titleTouched(MenuItem* sender) {
    onSceneEnter(static_cast<int>(GameSceneCode::Title));
    if (delegate_) delegate_->titleTouched();
    showInterstitialAdEveryTime();
    menuCloseCallBack(sender);
}

// Leaves the pause menu open and tells the host nothing itself; without a delegate the press has
// no effect.
void PauseLayer::moreAppsTouched(MenuItem*) {
    if (delegate_) delegate_->moreAppsTouched();
}
