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

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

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

// The entries live in memory as well as in the file, so a value whose write failed still holds
// for the rest of the run; flush() tries such values again. A file that can no longer be kept
// is set aside and a fresh one takes everything in memory.
struct SettingsStore::Db {
    std::string path;
    std::unique_ptr<SettingsFile> file; // null when the folder cannot hold a store
    Settings entries;
    std::set<std::string> unsaved;

    // No folder: the values live in memory only.
    Db() = default;
    explicit Db(std::string storePath) : path(std::move(storePath)) {
        std::string error;
        switch (SettingsFile::open(path, &file, &entries, &error)) {
        case SettingsFile::Opened::Ready:
            return;
        case SettingsFile::Opened::Unusable:
            startAfresh(error);
            return;
        case SettingsFile::Opened::Unavailable:
            noStore(path + ": " + error);
            return;
        }
    }

    const Setting* find(const std::string& key, SettingKind kind) const {
        auto found = entries.find(key);
        return found != entries.end() && found->second.kind == kind ? &found->second : nullptr;
    }

    void set(const std::string& key, Setting value) {
        Setting& entry = entries[key] = std::move(value);
        if (!file) return;
        std::string error;
        switch (file->write(key, entry, &error)) {
        case SettingsFile::Written::Saved:
            unsaved.erase(key);
            return;
        case SettingsFile::Written::Refused:
            unsaved.insert(key);
            log("settings: could not save \"%s\" (%s); it holds until the game quits", key.c_str(),
                error.c_str());
            return;
        case SettingsFile::Written::FileUnusable:
            startAfresh(error);
            return;
        }
    }

    void retryUnsaved() {
        if (!file || unsaved.empty()) return;
        std::string error;
        for (auto key = unsaved.begin(); key != unsaved.end();) {
            const SettingsFile::Written written = file->write(*key, entries[*key], &error);
            if (written == SettingsFile::Written::FileUnusable) return startAfresh(error);
            key = written == SettingsFile::Written::Saved ? unsaved.erase(key) : std::next(key);
        }
        if (!unsaved.empty()) log("settings: %zu values still not saved (%s)", unsaved.size(), error.c_str());
    }

    // The file cannot be kept: it goes aside, and a fresh store holds what the game holds now.
    void startAfresh(const std::string& reason) {
        file.reset();
        unsaved.clear();
        std::string error;
        file = SettingsFile::replace(path, reason, entries.size(), &error);
        if (!file) return noStore(error);
        if (entries.empty() || file->writeAll(entries, &error) == SettingsFile::Written::Saved) return;
        for (const auto& entry : entries)
            unsaved.insert(entry.first);
        log("settings: %zu values not saved yet (%s); they hold until the game quits", unsaved.size(),
            error.c_str());
    }

    static void noStore(const std::string& error) {
        log("settings: no store can be kept (%s); settings hold until the game quits", error.c_str());
    }
};

SettingsStore& SettingsStore::shared() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::defaultDataFolder(const std::string& appName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return join(dataHome, appName);
    return join(join(homeFolder(), ".local/share"), appName);
}

void SettingsStore::setDataFolder(const std::string& folder) {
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

void SettingsStore::flush() {
    db().retryUnsaved();
    saved();
}

void SettingsStore::setSavedHandler(std::function<void()> handler) {
    savedHandler_ = std::move(handler);
}

void SettingsStore::saved() {
    if (savedHandler_) savedHandler_();
}

void SettingsStore::close() {
    db_.reset();
}

} // namespace spoke
