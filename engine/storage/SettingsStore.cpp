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
// for the rest of the run; flush() tries such values again.
struct SettingsStore::Db {
    std::unique_ptr<SettingsFile> file; // null when the folder cannot hold a store
    Settings entries;
    std::set<std::string> unsaved;

    const Setting* find(const std::string& key, SettingKind kind) const {
        auto found = entries.find(key);
        return found != entries.end() && found->second.kind == kind ? &found->second : nullptr;
    }

    void set(const std::string& key, Setting value) {
        Setting& entry = entries[key] = std::move(value);
        if (!file) return;
        std::string error;
        if (file->write(key, entry, &error)) {
            unsaved.erase(key);
            return;
        }
        unsaved.insert(key);
        log("settings: could not save \"%s\" (%s); it holds until the game quits", key.c_str(),
            error.c_str());
    }

    void retryUnsaved() {
        if (!file || unsaved.empty()) return;
        std::string error;
        for (auto key = unsaved.begin(); key != unsaved.end();)
            key = file->write(*key, entries[*key], &error) ? unsaved.erase(key) : std::next(key);
        if (!unsaved.empty()) log("settings: %zu values still not saved (%s)", unsaved.size(), error.c_str());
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
    db_ = std::make_unique<Db>();
    if (folder_.empty()) {
        log("settings: no data folder was given; settings hold until the game quits");
        return *db_;
    }
    std::string error;
    db_->file = SettingsFile::open(join(folder_, kFileName), &db_->entries, &error);
    if (!db_->file)
        log("settings: no store can be kept (%s); settings hold until the game quits", error.c_str());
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
}

void SettingsStore::setBool(const std::string& key, bool value) {
    storeEvent(key, SettingKind::Bool).add("value", value).emit();
    db().set(key, whole(SettingKind::Bool, value));
}

void SettingsStore::setInt(const std::string& key, int value) {
    storeEvent(key, SettingKind::Int).add("value", value).emit();
    db().set(key, whole(SettingKind::Int, value));
}

void SettingsStore::setFloat(const std::string& key, float value) {
    storeEvent(key, SettingKind::Float).add("value", value).emit();
    Setting setting;
    setting.kind = SettingKind::Float;
    setting.real = value;
    db().set(key, std::move(setting));
}

void SettingsStore::flush() {
    db().retryUnsaved();
}

void SettingsStore::close() {
    db_.reset();
}

} // namespace spoke
