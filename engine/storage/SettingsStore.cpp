#include "storage/SettingsStore.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "storage/SettingsFile.h"

#include <cstdlib>
#include <pwd.h>
#include <set>
#include <unistd.h>

namespace spoke {
namespace {

constexpr const char* kFileName = "settings.sqlite";

// An empty folder gives the bare name, and a trailing slash is not doubled: "/a" and "/a/" with
// "b" both give "/a/b".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// An unset or empty HOME falls back to the user's passwd entry, and without one to the current
// folder.
std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : ".";
}

trace::Event storeEvent(const std::string& key, SettingKind kind) {
    trace::Event event("store");
    event.add("key", key).add("kind", settingKindName(kind));
    return event;
}

Setting whole(SettingKind kind, long long value) {
    Setting setting;
    setting.kind = kind;
    setting.whole = value;
    return setting;
}

} // namespace

// The entries live in memory as well as in the file. A value the run has written and the file
// does not hold yet still holds for the rest of the run and goes to the file with the next write
// or flush that can reach it; a file that could not be opened is opened again then, and what it
// holds is taken for every value the run has not written. A file that can no longer be kept is
// set aside and a fresh one takes everything in memory.
struct SettingsStore::Db {
    using Written = SettingsFile::Written;

    std::string path;                   // empty: the values live in memory only
    std::unique_ptr<SettingsFile> file; // null while no store can be kept
    Settings entries;
    std::set<std::string> unsaved; // written by the run, not on disk yet
    std::string trouble;           // the last line logged on why nothing is saved, said once
    int changes = 0;               // writeAsOne calls under way, one inside another
    bool changeInFile = false;     // the outermost change holds a transaction in the file
    bool changeRefused = false;    // the file refused to start it: tried again at the next write

    Db() = default;
    explicit Db(std::string storePath) : path(std::move(storePath)) { attach(); }

    const Setting* find(const std::string& key, SettingKind kind) const {
        auto found = entries.find(key);
        return found != entries.end() && found->second.kind == kind ? &found->second : nullptr;
    }

    void set(const std::string& key, Setting value) {
        entries[key] = std::move(value);
        if (path.empty()) return;
        unsaved.insert(key);
        if (changes == 0) save();
    }

    // Writes every value the file does not hold yet, in one transaction.
    void save() {
        if (changes > 0 || !attach() || unsaved.empty()) return;
        std::string error;
        settle(file->writeAll(unsavedEntries(), &error), error);
    }

    // A change starts: what the file holds now is read under its lock, which it keeps until
    // the change ends, so another game on the folder neither writes in between nor is lost.
    void beginChange() {
        if (changes++ > 0) return;
        if (!attach()) {
            changeRefused = true;
            return;
        }
        std::string error;
        Settings current;
        Written written = file->begin(&error);
        if (written == Written::Saved) written = file->read(&current, &error);
        if (written == Written::Saved) {
            take(current);
            changeInFile = true;
            return;
        }
        file->rollback();
        changeRefused = written == Written::Refused;
        settle(written, error);
    }

    void endChange() {
        if (--changes > 0) return;
        if (changeInFile) {
            changeInFile = false;
            std::string error;
            Written written = file->write(unsavedEntries(), &error);
            if (written == Written::Saved) written = file->commit(&error);
            if (written != Written::Saved) file->rollback();
            settle(written, error);
            return;
        }
        if (!changeRefused) save();
        changeRefused = false;
    }

    // Opens the file when none is open, taking what it holds for every value the run has not
    // written; true when a file is open.
    bool attach() {
        if (file) return true;
        if (path.empty()) return false;
        Settings found;
        std::string error;
        const SettingsFile::Opened opened = SettingsFile::open(path, &file, &found, &error);
        take(found);
        switch (opened) {
        case SettingsFile::Opened::Ready:
            recovered();
            return true;
        case SettingsFile::Opened::Unusable:
            startAfresh(error);
            return file != nullptr;
        case SettingsFile::Opened::Unavailable:
            troubled("cannot use " + path + " now (" + error + ")");
            return false;
        }
        return false;
    }

    void take(const Settings& found) {
        for (const auto& [key, value] : found)
            if (!unsaved.count(key)) entries[key] = value;
    }

    Settings unsavedEntries() const {
        Settings written;
        for (const std::string& key : unsaved)
            written.emplace(key, entries.at(key));
        return written;
    }

    // Acts on what became of a write of every unsaved value.
    void settle(Written written, const std::string& error) {
        switch (written) {
        case Written::Saved:
            unsaved.clear();
            return recovered();
        case Written::Refused:
            return refused(error);
        case Written::FileUnusable:
            startAfresh(error);
            return;
        case Written::FileGone:
            remake();
            return;
        }
    }

    // The file cannot be kept: it goes aside, and a fresh store holds what the game holds now.
    void startAfresh(const std::string& reason) {
        file.reset();
        std::string error;
        file = SettingsFile::replace(path, reason, entries.size(), &error);
        if (!file) return troubled("no store can be kept (" + error + ")");
        writeEverything();
    }

    // The file or its folder was removed while the game ran: both are made again.
    void remake() {
        file.reset();
        log("settings: %s was removed while the game ran; made again with the %zu values in hand",
            path.c_str(), entries.size());
        if (attach()) writeEverything();
    }

    void writeEverything() {
        for (const auto& entry : entries)
            unsaved.insert(entry.first);
        if (unsaved.empty()) return;
        std::string error;
        const Written written = file->writeAll(entries, &error);
        if (written != Written::Saved) return refused(error);
        unsaved.clear();
        recovered();
    }

    void refused(const std::string& error) { troubled("could not save to " + path + " (" + error + ")"); }

    void recovered() {
        if (!trouble.empty()) log("settings: saving to %s again", path.c_str());
        trouble.clear();
    }

    // One line says why nothing is saved; a save that meets the same trouble again says nothing.
    void troubled(const std::string& what) {
        if (what == trouble) return;
        trouble = what;
        log("settings: %s; the game plays on with its settings and saves them when it can", what.c_str());
    }
};

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;

// Defined here, where Db is complete, because unique_ptr needs the full type to destroy it.
SettingsStore::~SettingsStore() = default;

std::string SettingsStore::defaultDataFolder(const std::string& appName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return join(dataHome, appName);
    return join(join(homeFolder(), ".local/share"), appName);
}

void SettingsStore::setDataFolder(const std::string& folder) {
    // Naming the same folder again keeps the open store and its unsaved values; a new one is
    // opened when db() next runs.
    if (folder == folder_) return;
    close();
    folder_ = folder;
}

const std::string& SettingsStore::dataFolder() const {
    return folder_;
}

SettingsStore::Db& SettingsStore::db() {
    if (db_) return *db_;
    if (folder_.empty()) {
        log("settings: no data folder was given; settings hold until the game quits");
        db_ = std::make_unique<Db>();
        return *db_;
    }
    db_ = std::make_unique<Db>(join(folder_, kFileName));
    return *db_;
}

std::string SettingsStore::getString(const std::string& key, const std::string& fallback) {
    const Setting* found = db().find(key, SettingKind::String);
    return found ? found->text : fallback;
}

bool SettingsStore::getBool(const std::string& key, bool fallback) {
    const Setting* found = db().find(key, SettingKind::Bool);
    return found ? found->whole != 0 : fallback;
}

int SettingsStore::getInt(const std::string& key, int fallback) {
    const Setting* found = db().find(key, SettingKind::Int);
    return found ? static_cast<int>(found->whole) : fallback;
}

float SettingsStore::getFloat(const std::string& key, float fallback) {
    const Setting* found = db().find(key, SettingKind::Float);
    return found ? static_cast<float>(found->real) : fallback;
}

void SettingsStore::setString(const std::string& key, const std::string& value) {
    storeEvent(key, SettingKind::String).add("value", value).emit();
    Setting setting;
    setting.kind = SettingKind::String;
    setting.text = value;
    db().set(key, std::move(setting));
    saved();
}

void SettingsStore::setBool(const std::string& key, bool value) {
    storeEvent(key, SettingKind::Bool).add("value", value).emit();
    db().set(key, whole(SettingKind::Bool, value));
    saved();
}

void SettingsStore::setInt(const std::string& key, int value) {
    storeEvent(key, SettingKind::Int).add("value", value).emit();
    db().set(key, whole(SettingKind::Int, value));
    saved();
}

void SettingsStore::setFloat(const std::string& key, float value) {
    storeEvent(key, SettingKind::Float).add("value", value).emit();
    Setting setting;
    setting.kind = SettingKind::Float;
    setting.real = value;
    db().set(key, std::move(setting));
    saved();
}

void SettingsStore::writeAsOne(const std::function<void()>& change) {
    Db& store = db();
    store.beginChange();
    change();
    store.endChange();
    saved();
}

void SettingsStore::flush() {
    db().save();
    saved();
}

void SettingsStore::setSavedHandler(std::function<void()> handler) {
    savedHandler_ = std::move(handler);
}

void SettingsStore::saved() {
    // Within writeAsOne the file takes the change only when it ends.
    if (savedHandler_ && db().changes == 0) savedHandler_();
}

// Drops the map with the file, so values still in unsaved are lost unless flush() wrote them
// first.
void SettingsStore::close() {
    db_.reset();
}

} // namespace spoke
