// The settings store: any bytes as the store file left by an earlier launch. The store opens,
// reads the game's keys, takes a set of writes with edge values, and after a reopen reads back
// every value it was given and every value it could read before.
#include "Harness.h"

#include "storage/SettingsStore.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using spoke::SettingsStore;

enum class Kind { Bool, Int, Float, String };

struct Value {
    Kind kind;
    long long whole = 0; // Bool, Int
    float real = 0;      // Float
    std::string text;    // String

    bool operator==(const Value& o) const {
        // Compared bit for bit: -0 is not 0, and each float must come back as it went.
        return kind == o.kind && whole == o.whole && std::memcmp(&real, &o.real, sizeof real) == 0 &&
               text == o.text;
    }
};

Value boolValue(bool b) {
    return {Kind::Bool, b, 0, {}};
}
Value intValue(int i) {
    return {Kind::Int, i, 0, {}};
}
Value floatValue(float f) {
    return {Kind::Float, 0, f, {}};
}
Value stringValue(std::string s) {
    return {Kind::String, 0, 0, std::move(s)};
}

// The keys the game reads.
const char* const kKeys[] = {"sound_state",
                             "music_state",
                             "vibrate_state",
                             "Kestrelwing_playCount",
                             "Kestrelwing_Sound",
                             "Kestrelwing_LastViewDateMoreApps",
                             "Kestrelwing_BestScore_Point_1",
                             "Kestrelwing_BestScore_Point_2",
                             "Kestrelwing_BestScore_Point_3",
                             "Kestrelwing_BestScore_Premium_Point_1"};

// Writes at the edges of each kind: the largest counts, a float's extremes, strings with a NUL
// and bytes that are not UTF-8, and an empty key.
const std::vector<std::pair<std::string, Value>> kWrites = {
    {"Kestrelwing_playCount", intValue(INT_MAX)},
    {"Kestrelwing_Sound", intValue(INT_MIN)},
    {"sound_state", boolValue(true)},
    {"music_state", boolValue(false)},
    {"Kestrelwing_BestScore_Point_1", floatValue(FLT_MAX)},
    {"Kestrelwing_BestScore_Point_2", floatValue(-0.0f)},
    {"Kestrelwing_BestScore_Point_3", floatValue(std::numeric_limits<float>::denorm_min())},
    {"Kestrelwing_BestScore_Premium_Point_1", floatValue(std::numeric_limits<float>::infinity())},
    {"Kestrelwing_LastViewDateMoreApps", stringValue(std::string("a\0b\xff\xfe", 5))},
    {"", stringValue("")},
    {std::string("k\0\xff", 3), intValue(-1)},
};

// The value under the key, of whichever kind it holds. Two different fallbacks tell a stored
// value from a missing one.
std::optional<Value> read(SettingsStore& store, const std::string& key) {
    if (store.getBool(key, false) == store.getBool(key, true)) return boolValue(store.getBool(key, false));
    if (store.getInt(key, 0) == store.getInt(key, 1)) return intValue(store.getInt(key, 0));
    const float f = store.getFloat(key, 0.0f);
    if (std::isnan(f) || f == store.getFloat(key, 1.0f)) return floatValue(f);
    if (store.getString(key, "a") == store.getString(key, "b")) return stringValue(store.getString(key, "a"));
    return std::nullopt;
}

void write(SettingsStore& store, const std::string& key, const Value& v) {
    switch (v.kind) {
    case Kind::Bool:
        store.setBool(key, v.whole != 0);
        break;
    case Kind::Int:
        store.setInt(key, static_cast<int>(v.whole));
        break;
    case Kind::Float:
        store.setFloat(key, v.real);
        break;
    case Kind::String:
        store.setString(key, v.text);
        break;
    }
}

std::string describe(const std::string& key, const std::optional<Value>& v) {
    std::string text = "\"" + key + "\" ";
    if (!v) return text + "missing";
    switch (v->kind) {
    case Kind::Bool:
        return text + "bool " + std::to_string(v->whole);
    case Kind::Int:
        return text + "int " + std::to_string(v->whole);
    case Kind::Float:
        return text + "float " + std::to_string(v->real);
    case Kind::String:
        return text + "string of " + std::to_string(v->text.size()) + " bytes";
    }
    return text;
}

const std::string& dataFolder() {
    static const std::string folder = [] {
        fuzz::captureLog();
        return fuzz::scratchFolder() + "/data";
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startInput();
    const std::string& folder = dataFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    fuzz::writeFile(folder + "/settings.sqlite", data, size);

    SettingsStore& store = SettingsStore::shared();
    store.close();
    store.setDataFolder(folder);
    std::map<std::string, Value> expected;
    for (const char* key : kKeys)
        if (std::optional<Value> v = read(store, key)) expected.emplace(key, *v);
    for (const auto& [key, value] : kWrites) {
        write(store, key, value);
        expected.insert_or_assign(key, value);
    }
    store.flush();

    store.close();
    for (const auto& [key, value] : expected) {
        const std::optional<Value> back = read(store, key);
        if (!back || !(*back == value))
            fuzz::fail("a value is lost on reopen",
                       "wrote " + describe(key, value) + ", read back " + describe(key, back));
    }
    store.close();
    return 0;
}
