#pragma once
#include <functional>
#include <memory>
#include <string>

namespace spoke {

// The key/value settings store: typed values under string keys, kept in an SQLite file in the
// data folder. A get returns the default when the key was never written (or holds another
// kind). Each set is committed at once, so a kill at any instant loses no finished write;
// writeAsOne() makes several sets one commit. Every set is written to the trace as a "store"
// event. Keys and string values may hold any bytes, NUL included.
//
// When the file cannot take a write (another process holds it past a wait of 2 s, the folder or
// the disk refuses, this user may not read it) one log line says why and the game goes on: the
// values still read back until the game quits, and every later set or flush opens the file
// again if need be, takes what it holds for the values the run has not written, and saves the
// run's. A file the store cannot keep using (damaged, of another layout or format, not a file),
// found at launch or on a write, is moved aside (renamed with a ".corrupt-<time>" suffix) and a
// fresh store takes every value that could still be read and every value of the run, with one
// log line. A file or folder removed while the game runs is made again at the next write.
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

    // Runs the change, whose sets reach the file together when it ends: all of them or none,
    // whenever a kill comes. Its gets read what the file holds when it starts (another game on
    // the same folder may have written since), and no other process writes until it ends, so a
    // change that reads a value and writes one made from it loses nothing the other wrote.
    // flush() within it waits for its end; one within another is part of the outer one.
    void writeAsOne(const std::function<void()>& change);

    // Saves every value of the run the file does not hold yet (see above).
    void flush();
    // Closes the file (reopened on next use).
    void close();
    // Called after every set, flush and writeAsOne, once the store has done what it can with
    // the file (within writeAsOne, only when the outermost one ends): a page copies its data
    // folder into the browser's lasting storage then. One handler at a time; an empty one
    // removes it.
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
