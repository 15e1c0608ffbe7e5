#pragma once
#include <functional>
#include <memory>
#include <string>

namespace spoke {

// The key/value settings store: typed values under string keys, kept in an SQLite file in the
// data folder. A get returns the default when the key was never written (or holds another
// kind). Each set is committed at once, so a kill at any instant loses no finished write;
// flush() makes sure everything is on disk. A file the store cannot keep using (damaged,
// unreadable, of another layout or format, not a file), found at launch or on a write, is moved
// aside (renamed with a ".corrupt-<time>" suffix) and a fresh store takes every value that could
// still be read and every value of the run, with one log line. A write that fails for a reason
// outside the file (a read-only folder, a full disk) is logged and the game goes on: the value
// still reads back until the game quits, and flush() tries it again. Every set is written to the trace as a
// "store" event. Keys and string values may hold any bytes, NUL included.
class SettingsStore {
  public:
    // The process-wide store. Opened lazily in the data folder on first use; until whoever
    // starts the engine names a folder, values are kept in memory only (with a log line).
    static SettingsStore& shared();

    // The folder that holds the store file ("settings.sqlite"). Reopens when changed.
    void setDataFolder(const std::string& folder);
    const std::string& dataFolder() const;
    // The per-user folder of the named app ($XDG_DATA_HOME/<app> or ~/.local/share/<app>).
    static std::string defaultDataFolder(const std::string& appName);

    // The value under the key, or the fallback when there is none of that kind.
    std::string getString(const std::string& key, const std::string& fallback);
    bool getBool(const std::string& key, bool fallback);
    int getInt(const std::string& key, int fallback);
    float getFloat(const std::string& key, float fallback);

    // Writes the value under the key, replacing any value of any kind; a failed write is logged.
    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);

    // Writes again any value whose write failed; still-failing ones are logged.
    void flush();
    // Closes the file (reopened on next use).
    void close();
    // Called after every set and every flush, once the store has done what it can with the
    // file: a page copies its data folder into the browser's lasting storage then. One handler
    // at a time; an empty one removes it.
    void setSavedHandler(std::function<void()> handler);

    ~SettingsStore();

  private:
    SettingsStore();
    struct Db;
    // The open store, opened on first use.
    Db& db();
    void saved();
    std::unique_ptr<Db> db_;
    std::string folder_;
    std::function<void()> savedHandler_;
};

} // namespace spoke
