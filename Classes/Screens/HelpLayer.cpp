#include "Screens/HelpLayer.h"

#include "Platform/NativeInterface.h"
#include "Utils/GameViewHelper.h"
#include "Utils/MenuItemSpriteFrame.h"
#include "Utils/VisibleRect.h"

#include "Utils/ScreenLook.h"
#include "action/Action.h"
#include "scene/Menu.h"
#include "scene/Sprite.h"

#include <algorithm>

using namespace spoke;

namespace {

// The game's book has a single page.
const std::vector<std::string> kGamePages = {"help_help.png"};

const char* const kBackdropFrame = "help_back.png";
const char* const kLeftArrowFrame = "help_btn_left.png";
const char* const kRightArrowFrame = "help_btn_right.png";
const char* const kDotFrame = "help_point.png";

constexpr float kMoveSeconds = 0.5f;
constexpr double kBackdropFadeSeconds = 0.3;
constexpr double kPageFadeSeconds = 0.2;
// Carried by the page slides, so that a new slide stops the old one and nothing else.
constexpr int kSlideActionTag = 5501;

float visibleWidth() {
    return VisibleRect::getVisibleRect().size.width;
}

MenuItemSpriteFrame* makePagerButton(const std::string& frame, int tag, HelpLayer* book,
                                     void (HelpLayer::*handler)(MenuItem*)) {
    MenuItemSpriteFrame* button = MenuItemSpriteFrame::create(frame, frame, book, handler);
    button->setSelectedColor(kPressedGrey);
    button->setTag(tag);
    return button;
}

} // namespace

HelpLayer* HelpLayer::create() {
    return makePooled(new HelpLayer, &HelpLayer::init);
}

HelpLayer* HelpLayer::createWithDefinedBackScene(GameSceneCode code) {
    HelpLayer* book = create();
    if (book) book->backScene_ = code;
    return book;
}

HelpLayer* HelpLayer::createWithPages(const std::vector<std::string>& pageFrames) {
    return makePooled(new HelpLayer, &HelpLayer::initWithPages, pageFrames);
}

bool HelpLayer::init() {
    return initWithPages(kGamePages);
}

bool HelpLayer::initWithPages(const std::vector<std::string>& pageFrames) {
    if (!Layer::init()) return false;
    onSceneEnter(static_cast<int>(GameSceneCode::Help));
    backScene_ = GameSceneCode::Title;
    const Vec2 centre = VisibleRect::center();
    const Vec2 rate = GameViewHelper::getBGScaleRate();

    // The backdrop is one big button over the whole window: touching anywhere on it closes the
    // book, and nothing of the screen beneath is left to touch. It is drawn upright; on a window
    // on its side the rates are those of a landscape background, so it is scaled to cover.
    MenuItemSpriteFrame* backdrop =
        MenuItemSpriteFrame::create(kBackdropFrame, kBackdropFrame, this, &HelpLayer::closeHelp);
    if (GameViewHelper::isOrientationPortrait()) {
        backdrop->setScale(rate.x, rate.y);
    } else {
        backdrop->setScale(GameViewHelper::coverScale(backdrop->contentSize()));
    }
    Menu* closeMenu = Menu::create({backdrop});
    // The closing fade runs on the menu; passing its opacity on lets the backdrop fade with it.
    closeMenu->setCascadeOpacity(true);
    closeMenu->setPosition(centre);
    addChild(closeMenu, kTagCloseMenu, kTagCloseMenu);

    currentPage_ = 0;
    moveDuration_ = kMoveSeconds;
    dotsShown_ = true;
    arrowsShown_ = true;
    pageCount_ = static_cast<int>(pageFrames.size());
    const bool paged = pageCount_ > 1;

    const float width = visibleWidth();
    Vec2 leftEdge, rightEdge, bottomEdge;
    for (int i = 0; i < pageCount_; ++i) {
        Sprite* page = Sprite::createWithFrameName(pageFrames[static_cast<std::size_t>(i)]);
        page->setPosition(centre.x + width * static_cast<float>(i), centre.y);
        page->setScale(std::min(rate.x, rate.y));
        addChild(page, kTagPage, kTagPage);
        pages_.emplace_back(page);
        if (i == 0 && paged) {
            const Rect box = page->boundingBox();
            leftEdge = Vec2(box.minX(), box.minY() + box.size.height / 2);
            rightEdge = Vec2(box.maxX(), box.minY() + box.size.height / 2);
            bottomEdge = Vec2(box.minX() + box.size.width / 2, box.minY());
        }
    }

    if (paged && arrowsShown_) {
        MenuItemSpriteFrame* left = makePagerButton(kLeftArrowFrame, kTagArrow, this, &HelpLayer::moveLeft);
        MenuItemSpriteFrame* right =
            makePagerButton(kRightArrowFrame, kTagArrow, this, &HelpLayer::moveRight);
        Menu* arrows = Menu::create({left, right});
        // Two arrows of equal width end up centred on the page's left and right edges.
        arrows->layoutHorizontally(rightEdge.x - leftEdge.x - left->boundingBox().size.width);
        arrows->setPosition(centre);
        addChild(arrows, kTagPager, kTagPager);
    }

    if (paged && dotsShown_) {
        std::vector<MenuItem*> dots;
        for (int i = 0; i < pageCount_; ++i) {
            MenuItemSpriteFrame* dot = makePagerButton(kDotFrame, i, this, &HelpLayer::moveByNavigation);
            dot->setColour(kPressedGrey);
            dots.push_back(dot);
        }
        dotsMenu_ = Menu::create(dots);
        dotsMenu_->layoutHorizontally(0);
        dotsMenu_->setPosition(bottomEdge.x, bottomEdge.y - dots.front()->boundingBox().size.height / 2);
        addChild(dotsMenu_, kTagPager, kTagPager);

        marker_ = Sprite::createWithFrameName(kDotFrame);
        marker_->setPosition(dotsMenu_->position() + dots.front()->position());
        addChild(marker_, kTagPager, kTagPager);
    }
    return true;
}

void HelpLayer::closeHelp(MenuItem*) {
    auto fadeThenRemove = [this](double seconds) {
        return Sequence::create({FadeOut::create(seconds), CallBack::create([this] { removeHelp(); })});
    };
    if (Node* closeMenu = childByTag(kTagCloseMenu))
        closeMenu->runAction(fadeThenRemove(kBackdropFadeSeconds));
    for (int tag : {kTagPage, kTagExtra})
        if (Node* child = childByTag(tag)) child->runAction(fadeThenRemove(kPageFadeSeconds));
}

void HelpLayer::moveLeft(MenuItem*) {
    moveHelpTo(currentPage_ - 1);
}

void HelpLayer::moveRight(MenuItem*) {
    moveHelpTo(currentPage_ + 1);
}

void HelpLayer::moveByNavigation(MenuItem* sender) {
    if (sender) moveHelpTo(sender->tag());
}

void HelpLayer::moveHelpTo(int page) {
    if (page == currentPage_ || page < 0 || page >= pageCount_) return;
    // Each page slides to its resting place for the new page. A press during a slide stops the
    // slide where it is and goes on from there, so the pages never end up between places.
    const float width = visibleWidth();
    const float pageZeroX = VisibleRect::center().x - width * static_cast<float>(page);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Sprite* sprite = pages_[i].get();
        sprite->stopActionByTag(kSlideActionTag);
        const Vec2 rest(pageZeroX + width * static_cast<float>(i), sprite->y());
        MoveTo* slide = MoveTo::create(moveDuration_, rest);
        slide->setTag(kSlideActionTag);
        sprite->runAction(slide);
    }
    currentPage_ = page;
    if (dotsShown_ && marker_ && dotsMenu_) {
        Node* dot = dotsMenu_->childByTag(page);
        if (!dot) return;
        marker_->stopAllActions();
        marker_->runAction(MoveTo::create(moveDuration_, dotsMenu_->position() + dot->position()));
    }
}

void HelpLayer::removeHelp() {
    // The first fade to end takes the book away; the removal stops the others.
    if (!parent()) return;
    const GameSceneCode backScene = backScene_;
    removeFromParent(true);
    onSceneEnter(static_cast<int>(backScene));
}
