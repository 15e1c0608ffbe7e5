#include "asset_fixture.h"

namespace assets_test {
namespace {

constexpr float kPointsPerMetre = 32;
constexpr float kPedalRadius = 0.75f * kPointsPerMetre; // pedals turn 24 points from the hub
constexpr float kHubBelowHips = 107.5f;                 // torso and wheel start 0.16 x 1.4 x 480 apart
constexpr float kScreenWidth = 320;
constexpr float kTallestScreen = 711; // a 20:9 phone, 320 points wide

struct Bound {
    const char* what;
    float value;
    float min;
    float max;
};

TEST_F(AssetTest, FramesHaveTheSizesTheRigAndTheLayoutsNeed) {
    auto w = [](const char* frame) { return pointSize(frame).width; };
    auto h = [](const char* frame) { return pointSize(frame).height; };
    const Bound bounds[] = {
        // The wheel's radius is half its width and must clearly exceed the pedal circle.
        {"wheel radius", w("main_player_6.png") / 2, kPedalRadius * 1.25f, kPedalRadius * 2},
        {"wheel is round", w("main_player_6.png") - h("main_player_6.png"), 0, 0},
        // Pedals sit 0.36 rider widths from the hub and are pinned to the wheel 24 points out.
        {"pedal offset from the rider width", w("main_player_7.png") * 0.36f, kPedalRadius - 1,
         kPedalRadius + 1},
        {"back crank at scale 0.8", w("main_player_5.png") * 0.8f, kPedalRadius - 1, kPedalRadius + 1},
        {"front crank at scale 0.6", w("main_player_8.png") * 0.6f, kPedalRadius - 1, kPedalRadius + 1},
        {"rider reaches down to the hub", h("main_player_7.png") / 2, kHubBelowHips, kHubBelowHips + 8},
        {"pedal width", w("main_player_4.png"), 16, 20},
        {"background tile width", w("main_back_1.png"), kScreenWidth, kScreenWidth},
        {"background tile covers the tallest screen", h("main_back_1.png"), kTallestScreen, 1024},
        {"title hills cover the tallest screen", h("title_back_2.png"), kTallestScreen, 1024},
        // Control buttons stand 1.1 half-widths either side of the middle.
        {"control buttons fit the width", w("main_btn_l.png") * 2.1f, 0, kScreenWidth},
        {"logo fits right of its 10-point margin", w("title_title.png") + 20, 0, kScreenWidth},
        {"title main row", w("title_btn_start.png") + 20 + w("title_btn_worldranking.png"), 0, kScreenWidth},
        {"title more row", w("title_btn_moreapps.png") + 20 + w("title_btn_brimly.png"), 0, kScreenWidth},
        {"pause row", w("main_btn_backgame.png") + 15 + w("main_btn_backtitle.png"), 0, kScreenWidth},
        {"result lower row", w("ending_btn_title.png") + 10 + w("ending_btn_moreapps.png"), 0, kScreenWidth},
        // On a 480-point screen the help page is centred and the sign stands on it, under the
        // score frame that hangs 5 points below the top.
        {"help page and sign under the score frame",
         h("help_help.png") / 2 + h("main_taptostart.png") + h("main_frame_score.png") + 5, 0, 240},
        {"result panel fits the width", w("ending_detailback.png"), 0, kScreenWidth},
    };
    for (const Bound& b : bounds) {
        EXPECT_GE(b.value, b.min) << b.what;
        EXPECT_LE(b.value, b.max) << b.what;
    }
}

} // namespace
} // namespace assets_test
