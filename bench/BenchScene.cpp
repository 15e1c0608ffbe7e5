/*
 * Builds a scene in which sprites, label text and layout work keep a frame busy in a repeatable
 * way. startScene sets the resource paths and the view, reads the frame names out of the sheet and
 * registers the sheet, all before buildScene creates sprites by those names. buildScene leaves the
 * distance label in a file-level pointer, which distanceLabel hands out and which is null until
 * then.
 */
#include "BenchScene.h"

#include "action/Action.h"
#include "base/ResourcePaths.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

#include <pugixml.hpp>

#include <cstdio>
#include <vector>

namespace bench {
namespace {

using namespace spoke;

const char* const kSheet = "main_gameimage.plist";
const char* const kFont = "fonts/Brimly_Basic.ttf";
constexpr int kSpriteCount = 40;
constexpr int kWarmUpFrames = 240;

Label* label = nullptr;

// Moves the distance on like a run does and shows it, every frame.
class DistanceDriver : public Node {
  public:
    explicit DistanceDriver(Label* target) : target_(target) {}
    void onEnterStage() override {
        Node::onEnterStage();
        scheduleEveryFrame();
    }
    void update(float dt) override {
        // At 1/60 s a frame this adds about 12.18, or 0.12 m once divided by 100, so the two shown
        // decimals change every frame.
        distance_ += 731.0f * dt;
        std::snprintf(buffer_, sizeof buffer_, "%.2lf %s", static_cast<double>(distance_ / 100), "m");
        // The buffer and the string are members, so once the string has the capacity, composing
        // the text allocates nothing that would blur the count.
        text_.assign(buffer_);
        target_->setText(text_);
    }

  private:
    Label* target_;
    float distance_ = 0;
    char buffer_[32] = {};
    std::string text_;
};

std::vector<std::string> frameNames(std::string& error) {
    std::string xml;
    std::vector<std::string> names;
    if (!ResourcePaths::shared().readFile(kSheet, xml)) {
        error = std::string("sheet not found: ") + kSheet;
        return names;
    }
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), xml.size());
    for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key;
         key = key.next_sibling("key")) {
        if (std::string(key.text().as_string()) != "frames") continue;
        // In a property list a key is followed by its value as a sibling, so the next dict holds
        // the frames. Its direct keys are the frame names; keys nested inside each frame's own
        // dict are not visited.
        pugi::xml_node frames = key.next_sibling("dict");
        for (pugi::xml_node name = frames.child("key"); name; name = name.next_sibling("key")) {
            names.emplace_back(name.text().as_string());
        }
    }
    if (names.empty()) error = std::string("no frames in ") + kSheet;
    return names;
}

Scene* buildScene(const std::vector<std::string>& frames) {
    Scene* scene = Scene::create();
    scene->addChild(ColourLayer::create(Rgba{120, 190, 235, 255}), -1);
    for (int i = 0; i < kSpriteCount; ++i) {
        // Needs at least one frame, which startScene checks. A short sheet is reused: with 12
        // frames, sprite 13 gets frame 1.
        Sprite* sprite = Sprite::createWithFrameName(frames[i % frames.size()]);
        // Eight columns, 40 apart, and rows 80 apart: the last sprite, 39, lands at (300, 380).
        sprite->setPosition(20.0f + (i % 8) * 40.0f, 60.0f + (i / 8) * 80.0f);
        sprite->setScale(0.5f);
        sprite->runAction(RepeatForever::create(RotateBy::create(2.0 + i % 3, 360)));
        // The two moves cancel out, so sprites stay around their places however long the run
        // lasts.
        sprite->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(1.0, Vec2(10, 0)), MoveBy::create(1.0, Vec2(-10, 0))})));
        scene->addChild(sprite, i % 4);
    }
    label = Label::create("0m", kFont, 20);
    label->setAnchorPoint(Vec2(1, 0.5f));
    label->setPosition(300, 450);
    scene->addChild(label, 7, 7);
    scene->addChild(pooled(new DistanceDriver(label)));
    auto button = [&](const std::string& frame) {
        return ImageMenuItem::create(Sprite::createWithFrameName(frame), Sprite::createWithFrameName(frame),
                                     nullptr, [](MenuItem*) {});
    };
    Menu* menu = Menu::create({button(frames[0]), button(frames[1 % frames.size()])});
    menu->layoutHorizontally(20);
    menu->setPosition(160, 40);
    scene->addChild(menu, 8, 8);
    return scene;
}

} // namespace

bool startScene(std::string& error) {
    static bool started = false;
    static std::string failure;
    // A failure is remembered like a success: later calls repeat the first reason without trying
    // again.
    if (started || !failure.empty()) {
        error = failure;
        return started;
    }
    ResourcePaths::shared().setRoot(BENCH_ASSETS);
    ResourcePaths::shared().setSearchPaths({"particle", "images", "data", "fonts", "sounds"});
    auto view = std::make_unique<View>("bench", Size(kFrameWidth, kFrameHeight));
    view->setDesignResolution(Size(320, 480), ResolutionPolicy::FixedWidth);
    view->setContentScale(2);
    SceneRunner::shared().setView(std::move(view));
    std::vector<std::string> frames = frameNames(failure);
    if (frames.empty() || !SpriteFrameCache::shared().addSheet(kSheet)) {
        // Keeps the more exact reason when frameNames has already given one.
        if (failure.empty()) failure = std::string("sheet not loaded: ") + kSheet;
        error = failure;
        return false;
    }
    SceneRunner::shared().runFirstScene(buildScene(frames));
    started = true;
    return true;
}

void warmUp() {
    // 240 frames of 1/60 s make 4 s, enough for a full turn of the slowest sprites and two whole
    // drifts.
    for (int i = 0; i < kWarmUpFrames; ++i)
        SceneRunner::shared().frame(kFrameSeconds);
}

Label* distanceLabel() {
    return label;
}

} // namespace bench
