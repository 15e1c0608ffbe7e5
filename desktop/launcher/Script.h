#pragma once
#include "runtime/Events.h"
#include "storage/SettingsFile.h"

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// The kind of value a store command writes: one of the settings store's own kinds.
using StoreKind = spoke::SettingKind;

// One line of a headless script. Fields that do not apply to the kind keep their defaults.
struct ScriptCommand {
    enum class Kind {
        Wait,
        Touch,
        Tap,
        Key,
        Background,
        Foreground,
        Store,
        Screenshot,
        Dump,
        Delta,
        Invalid
    };
    Kind kind = Kind::Invalid;
    int line = 0;                                       // 1-based line in the script
    long frames = 0;                                    // Wait
    spoke::TouchPhase phase = spoke::TouchPhase::Began; // Touch
    int touchId = 0;                                    // Touch
    float x = 0, y = 0;                                 // Touch: window pixels, origin top-left
    std::string path;                                   // Tap
    spoke::Key key = spoke::Key::Back;                  // Key
    StoreKind storeKind = StoreKind::String;            // Store
    std::string storeKey, storeValue;                   // Store (the value checked against the kind)
    std::string name;                                   // Screenshot
    float seconds = 0;                                  // Delta: the next frame's delta time
    std::string message;                                // Invalid: why the line cannot be run
};

// One script line as a command; nothing for blank lines and comments. A comment runs to the
// end of the line from a '#' that starts the line, or that starts a word and is not followed
// by a digit (so the tap step "#0" is no comment). A line that cannot be run becomes an
// Invalid command that says why.
std::optional<ScriptCommand> parseScriptLine(const std::string& text, int line);

// The script's word for a touch of that phase: down, move, up or cancel.
const char* touchVerb(spoke::TouchPhase phase);

// Every command of a script, in order.
std::vector<ScriptCommand> parseScript(std::istream& in);

} // namespace launcher
