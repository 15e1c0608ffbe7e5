#pragma once
#include <map>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace spoke {

// The kinds of value the settings store keeps; a value is read back only as its own kind.
enum class SettingKind { Bool, Int, Float, String };

// The name a kind has in the store file and in the trace ("bool", "int", "float", "string").
const char* settingKindName(SettingKind kind);

// One stored value: bool and int live in whole, float in real, string in text (any bytes).
struct Setting {
    SettingKind kind = SettingKind::Int;
    long long whole = 0;
    double real = 0.0;
    std::string text;
};

using Settings = std::map<std::string, Setting>;

// The SQLite file behind the settings store. Every write is its own transaction with a full
// sync, so a write that has returned true is on disk and survives a kill or a power cut.
class SettingsFile {
  public:
    // Opens the file (creating it and its folder when missing) and reads every entry into
    // *entries. A corrupt or unreadable file is renamed aside (logged) and a fresh one made.
    // Null, with the reason in *error, when no store can be kept at that path.
    static std::unique_ptr<SettingsFile> open(const std::string& path, Settings* entries, std::string* error);
    ~SettingsFile();

    // Writes one entry; false, with SQLite's reason in *error, when it is not on disk.
    bool write(const std::string& key, const Setting& value, std::string* error);

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

  private:
    enum class Outcome { Open, Corrupt, Failed };
    SettingsFile() = default;
    // Opens the SQLite file, checks it and reads it; Corrupt when it is not a readable store.
    Outcome attach(const std::string& path, Settings* entries, std::string* error);
    void detach();
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace spoke
