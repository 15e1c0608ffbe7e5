#include "launcher/Script.h"

#include "base/ClassicNumbers.h"
#include "launcher/NumberText.h"
#include "runtime/SceneRunner.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace launcher {
namespace {

using Kind = ScriptCommand::Kind;

// A value too small for a normal float reads as the nearest float (denormal or zero), which
// strtof reports as a range error; only a value too large for any float is refused.
bool parseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const spoke::ClassicNumbers classic;
    float value = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// What separates words: every character isspace takes in the C locale, as the word reader
// splits on them; a comment mark or a string value after any of them reads alike.
constexpr const char* kBlanks = " \t\v\f\r";

bool isBlank(char c) {
    return c != '\0' && std::strchr(kBlanks, c) != nullptr;
}

bool isBoolText(const std::string& text) {
    return text == "true" || text == "false";
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The line after its first `count` words, trimmed: a string value may hold blanks.
std::string restAfterWords(const std::string& text, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        pos = text.find_first_not_of(kBlanks, pos);
        pos = text.find_first_of(kBlanks, pos);
        if (pos == std::string::npos) return "";
    }
    pos = text.find_first_not_of(kBlanks, pos);
    if (pos == std::string::npos) return "";
    std::size_t end = text.find_last_not_of(kBlanks);
    return text.substr(pos, end - pos + 1);
}

// A '#' opens a comment when it starts the line, or starts a word and is not the start of a
// tap step by index ("#0"), so "tap 1.#0 # the first item" reads as a tap and a comment.
std::string withoutComment(const std::string& text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos || text[first] == '#') return "";
    for (std::size_t i = first + 1; i < text.size(); ++i) {
        bool startsWord = isBlank(text[i - 1]);
        bool indexStep = i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
        if (text[i] == '#' && startsWord && !indexStep) return text.substr(0, i);
    }
    return text;
}

ScriptCommand invalid(ScriptCommand c, const std::string& why) {
    c.kind = Kind::Invalid;
    c.message = "line " + std::to_string(c.line) + ": " + why;
    return c;
}

ScriptCommand parseTouch(ScriptCommand c, spoke::TouchPhase phase, const std::vector<std::string>& w) {
    long id = 0;
    // The word count is tested first because the later tests index w[1] to w[3]; the INT_MAX bound
    // makes the cast below keep the id.
    if (w.size() != 4 || !parseLong(w[1], id) || id < 0 || id > INT_MAX || !parseFloat(w[2], c.x) ||
        !parseFloat(w[3], c.y))
        return invalid(c, w[0] + " wants ID X Y");
    c.kind = Kind::Touch;
    c.phase = phase;
    c.touchId = static_cast<int>(id);
    return c;
}

bool validTapPath(const std::string& path) {
    std::istringstream in(path);
    std::string step;
    int steps = 0;
    while (std::getline(in, step, '.')) {
        bool byIndex = !step.empty() && step[0] == '#';
        long value = 0;
        // "1.24.#0" is checked as 1, 24 and 0. A step without '#' may be negative, an index may
        // not; the empty step in "7..14" is refused by parseLong.
        if (!parseLong(byIndex ? step.substr(1) : step, value) || (byIndex && value < 0)) return false;
        ++steps;
    }
    // getline gives no empty last step for "7.", so the final dot is looked for here. The count
    // comes first since back() on an empty path is undefined.
    return steps > 0 && path.back() != '.';
}

ScriptCommand parseStore(ScriptCommand c, const std::string& text, const std::vector<std::string>& w) {
    // A string may have no value word, which stores an empty text, or several; the other kinds
    // need exactly one.
    if (w.size() < 3 || (w[2] != "string" && w.size() != 4))
        return invalid(c, "store wants KEY bool|int|float|string VALUE");
    c.kind = Kind::Store;
    c.storeKey = w[1];
    const std::optional<StoreKind> kind = spoke::settingKindFromName(w[2]);
    if (!kind) return invalid(c, "unknown store kind " + w[2]);
    c.storeKind = *kind;
    if (*kind == StoreKind::String) {
        c.storeValue = restAfterWords(text, 3);
        return c;
    }
    c.storeValue = w[3];
    long whole = 0;
    float real = 0;
    switch (*kind) {
    case StoreKind::Bool:
        if (!isBoolText(c.storeValue)) return invalid(c, "a bool is true or false, not " + c.storeValue);
        break;
    case StoreKind::Int:
        // Where long has 64 bits, 3000000000 gets through parseLong and is stopped by this range.
        if (!parseLong(c.storeValue, whole) || whole < INT_MIN || whole > INT_MAX)
            return invalid(c, "not a 32-bit int: " + c.storeValue);
        break;
    case StoreKind::Float:
        if (!parseFloat(c.storeValue, real)) return invalid(c, "not a float: " + c.storeValue);
        break;
    case StoreKind::String:
        break;
    }
    return c;
}

// A frame's delta as the window's loop hands it over: from none to the longest the engine
// lets a frame be (compared in float, the type a recorded delta was written from).
ScriptCommand parseDelta(ScriptCommand c, const std::vector<std::string>& w) {
    const float longest = static_cast<float>(spoke::SceneRunner::kMaxDelta);
    if (w.size() != 2 || !parseFloat(w[1], c.seconds) || c.seconds < 0 || c.seconds > longest) {
        const spoke::ClassicNumbers classic;
        return invalid(c, "delta wants the next frame's seconds, from 0 to " + std::to_string(longest));
    }
    c.kind = Kind::Delta;
    return c;
}

} // namespace

std::optional<ScriptCommand> parseScriptLine(const std::string& raw, int line) {
    ScriptCommand c;
    c.line = line;
    // The readers below stop at a NUL, so the rest of the line would be dropped without a word.
    if (raw.find('\0') != std::string::npos) return invalid(c, "a NUL byte in the line");
    const std::string text = withoutComment(raw);
    const std::vector<std::string> w = words(text);
    if (w.empty()) return std::nullopt;
    const std::string& verb = w[0];
    auto bare = [&](Kind kind) {
        return w.size() == 1 ? (c.kind = kind, c) : invalid(c, verb + " takes nothing");
    };
    if (verb == "wait") {
        if (w.size() != 2 || !parseLong(w[1], c.frames) || c.frames < 0)
            return invalid(c, "wait wants a frame count");
        c.kind = Kind::Wait;
        return c;
    }
    if (verb == "down") return parseTouch(c, spoke::TouchPhase::Began, w);
    if (verb == "move") return parseTouch(c, spoke::TouchPhase::Moved, w);
    if (verb == "up") return parseTouch(c, spoke::TouchPhase::Ended, w);
    if (verb == "cancel") return parseTouch(c, spoke::TouchPhase::Cancelled, w);
    if (verb == "tap") {
        if (w.size() != 2 || !validTapPath(w[1]))
            return invalid(c, "tap wants a path such as 7.14 or 1.24.#0");
        c.kind = Kind::Tap;
        c.path = w[1];
        return c;
    }
    if (verb == "key") {
        if (w.size() != 2 || (w[1] != "back" && w[1] != "menu")) return invalid(c, "key wants back or menu");
        c.kind = Kind::Key;
        c.key = w[1] == "back" ? spoke::Key::Back : spoke::Key::Menu;
        return c;
    }
    if (verb == "background") return bare(Kind::Background);
    if (verb == "foreground") return bare(Kind::Foreground);
    if (verb == "dump") return bare(Kind::Dump);
    if (verb == "store") return parseStore(c, text, w);
    if (verb == "screenshot") {
        if (w.size() != 2 || w[1].find('/') != std::string::npos)
            return invalid(c, "screenshot wants a file name without a folder");
        c.kind = Kind::Screenshot;
        c.name = w[1];
        return c;
    }
    if (verb == "delta") return parseDelta(c, w);
    return invalid(c, "unknown command " + verb);
}

// These are the verbs parseScriptLine reads; a word changed in one place has to change in the
// other.
const char* touchVerb(spoke::TouchPhase phase) {
    switch (phase) {
    case spoke::TouchPhase::Began:
        return "down";
    case spoke::TouchPhase::Moved:
        return "move";
    case spoke::TouchPhase::Ended:
        return "up";
    case spoke::TouchPhase::Cancelled:
        return "cancel";
    }
    return "touch";
}

std::vector<ScriptCommand> parseScript(std::istream& in) {
    std::vector<ScriptCommand> commands;
    int line = 0;
    for (std::string text; std::getline(in, text);) {
        // ++line counts blank and comment lines as well, so the numbers in messages match the
        // script file. Invalid commands are kept in the list.
        if (auto command = parseScriptLine(text, ++line)) commands.push_back(std::move(*command));
    }
    return commands;
}

} // namespace launcher
