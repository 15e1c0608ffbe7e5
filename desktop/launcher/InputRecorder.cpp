/*
 * Writes a run's inputs as script lines, each on the frame it came in. Every input goes through
 * line(), which first lets catchUp() write the frames passed since the last one, then flushes and
 * checks the stream. open() makes the recorder the active one and close() takes it off, writes the
 * last wait and renames a file that was cut short.
 */
#include "launcher/InputRecorder.h"

#include "base/Log.h"
#include "launcher/NumberText.h"
#include "launcher/OutputFailures.h"
#include "launcher/RecordedSize.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"

#include <cmath>
#include <cstdio>

namespace launcher {
namespace {

// Not owned: set by open() and cleared by close(), which the destructor calls, so it does not
// outlive its recorder.
InputRecorder* activeRecorder = nullptr;

// Steps of one float each way tried when a point's pixel does not read back to the point.
constexpr int kRoundTripSteps = 8;

// The pixel coordinate nearest `first` that the view maps back to exactly `want`, so that a
// replay dispatches the very point the run did.
template <class ToPoint> float exactPixel(float first, float want, ToPoint toPoint) {
    // Rounding can make a pixel read back one float off its point, so the neighbours are tried
    // outwards, nearest first: `first` itself, then up to 8 floats on each side. When none matches
    // exactly, `first` is the answer.
    float up = first, down = first;
    for (int i = 0; i <= kRoundTripSteps; ++i) {
        if (toPoint(up) == want) return up;
        if (toPoint(down) == want) return down;
        up = std::nextafter(up, INFINITY);
        down = std::nextafter(down, -INFINITY);
    }
    return first;
}

spoke::Vec2 pointToPixel(spoke::Vec2 point) {
    const spoke::View* view = spoke::SceneRunner::shared().view();
    if (!view) return point;
    const spoke::Vec2 pixel = view->pointToPixel(point);
    // Each axis is searched alone with the other at 0, which relies on the view mapping x and y
    // independently.
    const float x = exactPixel(pixel.x, point.x, [view](float px) { return view->pixelToPoint({px, 0}).x; });
    const float y = exactPixel(pixel.y, point.y, [view](float py) { return view->pixelToPoint({0, py}).y; });
    return {x, y};
}

} // namespace

InputRecorder* InputRecorder::active() {
    return activeRecorder;
}

bool InputRecorder::open(const std::string& path, int frameWidth, int frameHeight) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    path_ = path;
    cutShort_ = false;
    out_ << kRecordingHeading << '\n'
         << kRecordingSizeLead << frameWidth << 'x' << frameHeight
         << " --script FILE, from the data folder the run started with\n";
    // Frames run before the recording began are not written as a wait.
    writtenUpTo_ = spoke::SceneRunner::shared().frameNumber();
    activeRecorder = this;
    return true;
}

// May be called more than once: after the first time the file is no longer open, and the
// destructor's call ends early.
void InputRecorder::close() {
    if (activeRecorder == this) activeRecorder = nullptr;
    if (!out_.is_open()) return;
    // Frames run after the last input become a final wait, so that the replay is as long as the
    // run.
    catchUp();
    out_.close();
    // Closing writes out what is still buffered, so a failure may show only now.
    checkWhole();
    if (!cutShort_) return;
    // A recording cut short would replay to another trace.
    const std::string renamed = markIncomplete(path_);
    if (!renamed.empty()) spoke::log("recording: what was written is kept as %s", renamed.c_str());
}

void InputRecorder::checkWhole() {
    // A failed stream stays failed, so cutShort_ is what keeps later lines from reporting it
    // again.
    if (out_ || cutShort_) return;
    cutShort_ = true;
    outputFailed("recording: " + path_ + " could not be written whole; the recording is incomplete");
}

InputRecorder::~InputRecorder() {
    close();
}

void InputRecorder::touch(spoke::TouchPhase phase, const spoke::Touch& touch) {
    const spoke::Vec2 pixel = pointToPixel(touch.location);
    line(std::string(touchVerb(phase)) + ' ' + std::to_string(touch.id) + ' ' + exactFloatText(pixel.x) +
         ' ' + exactFloatText(pixel.y));
}

void InputRecorder::key(spoke::Key key) {
    if (key == spoke::Key::Back) line("key back");
    if (key == spoke::Key::Menu) line("key menu");
}

void InputRecorder::background() {
    line("background");
}

void InputRecorder::foreground() {
    line("foreground");
}

void InputRecorder::store(const ScriptCommand& c) {
    line("store " + c.storeKey + ' ' + spoke::settingKindName(c.storeKind) + ' ' + c.storeValue);
}

// Called before the frame runs, so the waits that line() adds come first and the delta stands
// right before its own frame.
void InputRecorder::delta(float seconds) {
    line("delta " + exactFloatText(seconds));
}

void InputRecorder::line(const std::string& text) {
    if (!out_.is_open()) return;
    catchUp();
    out_ << text << '\n';
    // Flushed line by line: a run that crashes keeps what led up to it.
    out_.flush();
    checkWhole();
}

void InputRecorder::catchUp() {
    const uint64_t now = spoke::SceneRunner::shared().frameNumber();
    // With the last line on frame 10 and the game now on 14 this writes `wait 4`; a second input
    // on frame 14 writes none. The test also keeps the unsigned subtraction from wrapping if the
    // frame number has gone back.
    if (now > writtenUpTo_) out_ << "wait " << now - writtenUpTo_ << '\n';
    writtenUpTo_ = now;
}

} // namespace launcher
