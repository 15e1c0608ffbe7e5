/*
 * Works out how the design window relates to the background art and to the physical screen. The
 * two scale getters keep their first result in file-level variables, with (0, 0) meaning not yet
 * known, so a later change of window size does not reach them. The cover scale and the orientation
 * are read afresh on each call.
 */
#include "Utils/GameViewHelper.h"

#include "base/Log.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "scene/Label.h"

#include <algorithm>

using namespace spoke;

namespace {

constexpr Size kPortraitReference(320, 480);
constexpr Size kLandscapeReference(480, 320);
constexpr float kAdBannerHeight = 50.0f;

Vec2 s_nativeScreenScale;
Vec2 s_bgScaleRate;

} // namespace

Vec2 GameViewHelper::getNativeScreenScale() {
    if (s_nativeScreenScale != Vec2()) return s_nativeScreenScale;
    const View* view = SceneRunner::shared().view();
    if (!view) return {};
    const Size frame = view->frameSize();
    logDebug("native framesize = %f %f", frame.width, frame.height);
    const Size visible = view->visibleSize();
    logDebug("visible size = %f %f", visible.width, visible.height);
    s_nativeScreenScale = Vec2(visible.width / frame.width, visible.height / frame.height);
    return s_nativeScreenScale;
}

Vec2 GameViewHelper::getBGScaleRate() {
    if (s_bgScaleRate != Vec2()) return s_bgScaleRate;
    s_bgScaleRate = bgScaleRateFor(SceneRunner::shared().windowSize());
    return s_bgScaleRate;
}

Vec2 GameViewHelper::bgScaleRateFor(Size window) {
    const Size reference = window.width < window.height ? kPortraitReference : kLandscapeReference;
    // The axes are independent, so the art may be distorted: a 320 x 568 window gives 1 across and
    // about 1.18 down.
    return {window.width / reference.width, window.height / reference.height};
}

float GameViewHelper::coverScale(Size content) {
    const Size window = SceneRunner::shared().windowSize();
    if (content.width <= 0 || content.height <= 0 || window.width <= 0 || window.height <= 0) return 1;
    // The larger ratio leaves no gap and lets the other axis overflow. A 320 x 480 picture in a
    // 480 x 320 window gets max(1.5, 0.67) = 1.5 and becomes 480 x 720.
    return std::max(window.width / content.width, window.height / content.height);
}

float GameViewHelper::getAdHeight() {
    return kAdBannerHeight;
}

bool GameViewHelper::isOrientationPortrait() {
    const View* view = SceneRunner::shared().view();
    if (!view) return false;
    const Size visible = view->visibleSize();
    return visible.width < visible.height;
}

void GameViewHelper::changeLabelTTFFontSize(Label* label, float size) {
    if (!label) return;
    FontConfig config = label->fontConfig();
    config.size = static_cast<float>(static_cast<int>(size));
    label->setFontConfig(config);
}
