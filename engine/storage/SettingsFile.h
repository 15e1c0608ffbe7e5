#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace spoke {

// The kinds of value the settings store keeps; a value is read back only as its own kind.
enum class SettingKind { Bool, Int, Float, String };

// The name a kind has in the store file and in the trace ("bool", "int", "float", "string").
const char* settingKindName(SettingKind kind);
// The kind of that name; nothing for a name that is none of the four.
std::optional<SettingKind> settingKindFromName(const std::string& name);

// One stored value: bool and int live in whole, float in real, string in text (any bytes).
struct Setting {
    SettingKind kind = SettingKind::Int;
    long long whole = 0;
    double real = 0.0;
    std::string text;
};

using Settings = std::map<std::string, Setting>;

// The SQLite file behind the settings store. Every write is a transaction with a full sync, so a
// write that has returned Saved is on disk and survives a kill or a power cut.
class SettingsFile {
  public:
    // What opening found at the path.
    enum class Opened {
        Ready,       // the file is open and it is a store of ours
        Unusable,    // the file cannot be kept (damaged, another layout, not a file at all)
        Unavailable, // no store can be kept now: the folder or the disk refuses, this user may
                     // not read the file, or another process holds it
    };
    // What became of a write.
    enum class Written {
        Saved,        // on disk
        Refused,      // not on disk this time, for a reason outside the file: worth trying again
        FileUnusable, // the file itself refuses it, and every later write with it
        FileGone,     // the file (or its folder) was removed or replaced since it was opened
    };

    // Opens the file (creating it and its folder when missing) and reads every entry it can
    // into *entries, whatever it answers; *file is set when Ready. The reason is in *error.
    static Opened open(const std::string& path, std::unique_ptr<SettingsFile>* file, Settings* entries,
                       std::string* error);
    // Sets the file at the path aside as "<path>.corrupt-<seconds since 1970>" (with the files
    // SQLite keeps beside it) and opens a fresh, empty store in its place; one log line gives
    // the reason, where the old file went and how many values the fresh one is to hold. Null,
    // with the reason in *error, when no fresh store can be made.
    static std::unique_ptr<SettingsFile> replace(const std::string& path, const std::string& reason,
                                                 std::size_t carried, std::string* error);
    ~SettingsFile();

    // Starts a transaction holding the file's write lock (waiting a while for another process
    // to let it go): what it reads is what the file holds until it ends, and its writes reach
    // the disk together at commit(), or none of them.
    Written begin(std::string* error);
    // Every entry the file holds, into *entries.
    Written read(Settings* entries, std::string* error);
    // Writes the entries, within the transaction begin() started.
    Written write(const Settings& entries, std::string* error);
    Written commit(std::string* error);
    void rollback();
    // Writes every entry in one transaction: all of them are on disk, or none.
    Written writeAll(const Settings& entries, std::string* error);

    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

  private:
    explicit SettingsFile(std::string path) : path_(std::move(path)) {}
    // Opens the SQLite file, reads it and checks it.
    Opened attach(Settings* entries, std::string* error);
    // Reads every entry into *entries; SQLite's code.
    int readInto(Settings* entries);
    // Ready when the file is sound, holds our table alone and takes writes.
    Opened check(std::string* error);
    // The rows of a query, columns joined by spaces; empty when it fails.
    std::vector<std::string> rows(const char* query);
    Written writeOne(const std::string& key, const Setting& value, std::string* error);
    Opened failure(int code, std::string* error) const;
    Written written(int code, std::string* error) const;
    void detach();
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace spoke
