// The headless script reader: any bytes as a script. Every line it can run reads back the same
// when written out again in the script's own words; every line it cannot run says why, with
// its line number.
#include "Harness.h"

#include "launcher/NumberText.h"
#include "launcher/Script.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace {

using launcher::ScriptCommand;
using launcher::StoreKind;
using Kind = ScriptCommand::Kind;

// The command as a script line.
std::string lineOf(const ScriptCommand& c) {
    // Floats are written by exactFloatText because same() compares them with ==, where a rounded
    // text would count as a difference.
    switch (c.kind) {
    case Kind::Wait:
        return "wait " + std::to_string(c.frames);
    case Kind::Touch:
        return std::string(launcher::touchVerb(c.phase)) + " " + std::to_string(c.touchId) + " " +
               launcher::exactFloatText(c.x) + " " + launcher::exactFloatText(c.y);
    case Kind::Tap:
        return "tap " + c.path;
    case Kind::Key:
        return c.key == spoke::Key::Back ? "key back" : "key menu";
    case Kind::Background:
        return "background";
    case Kind::Foreground:
        return "foreground";
    case Kind::Store:
        return "store " + c.storeKey + " " + spoke::settingKindName(c.storeKind) + " " + c.storeValue;
    case Kind::Screenshot:
        return "screenshot " + c.name;
    case Kind::Dump:
        return "dump";
    case Kind::Delta:
        return "delta " + launcher::exactFloatText(c.seconds);
    // An Invalid command has no words of its own and gives the empty string; the entry point keeps
    // such commands away from here.
    case Kind::Invalid:
        break;
    }
    return "";
}

// Compares fields the kind does not use as well, so a value left behind in one of them counts as a
// difference. NaN is unequal to itself, so a command holding one fails here.
bool same(const ScriptCommand& a, const ScriptCommand& b) {
    return a.kind == b.kind && a.line == b.line && a.frames == b.frames && a.phase == b.phase &&
           a.touchId == b.touchId && a.x == b.x && a.y == b.y && a.path == b.path && a.key == b.key &&
           a.storeKind == b.storeKind && a.storeKey == b.storeKey && a.storeValue == b.storeValue &&
           a.name == b.name && a.seconds == b.seconds;
}

void checkRunnable(const ScriptCommand& c) {
    const std::string line = lineOf(c);
    // The line number is handed over again because same() compares it too.
    const std::optional<ScriptCommand> again = launcher::parseScriptLine(line, c.line);
    if (!again || !same(c, *again)) fuzz::fail("a command reads back otherwise", line);
    // An infinity equals itself and would pass the comparison above, so touches need this check of
    // their own.
    if (c.kind == Kind::Touch && !(std::isfinite(c.x) && std::isfinite(c.y) && c.touchId >= 0))
        fuzz::fail("a touch off any window", line);
    if (c.kind == Kind::Wait && c.frames < 0) fuzz::fail("a wait back in time", line);
}

// The numbers of the lines that hold a NUL byte.
std::set<int> linesWithNul(const std::string& script) {
    std::set<int> lines;
    std::istringstream in(script);
    int number = 0;
    // Counts from 1, blank lines included, to match the numbers in ScriptCommand::line. A NUL in
    // the second of three lines gives {2}.
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find('\0') != std::string::npos) lines.insert(number);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The size is passed explicitly, so the text does not end at its first NUL.
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::set<int> withNul = linesWithNul(script);
    std::istringstream in(script);
    int lastLine = 0;
    for (const ScriptCommand& c : launcher::parseScript(in)) {
        if (c.line <= lastLine) fuzz::fail("commands out of line order", std::to_string(c.line));
        lastLine = c.line;
        if (c.kind != Kind::Invalid) {
            if (withNul.count(c.line)) fuzz::fail("a line with a NUL byte was run", lineOf(c));
            checkRunnable(c);
        } else if (c.message.rfind("line " + std::to_string(c.line) + ": ", 0) != 0) {
            fuzz::fail("a refused line without its number", c.message);
        }
    }
    return 0;
}
