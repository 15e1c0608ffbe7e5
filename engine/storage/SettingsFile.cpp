#include "storage/SettingsFile.h"

#include "base/Log.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace spoke {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// A rollback journal with the folder synced after each commit: a commit that has returned stays
// on disk through a kill or a power cut, and a store in a read-only folder can still be read.
constexpr const char* kDurableCommits = "PRAGMA synchronous = EXTRA";
constexpr const char* kQuickCheck = "PRAGMA quick_check";
constexpr int kBusyMilliseconds = 2000;
// Files SQLite keeps beside the store; they travel with it when it is set aside.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool isCorruption(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool kindFromName(const std::string& name, SettingKind* kind) {
    for (SettingKind candidate :
         {SettingKind::Bool, SettingKind::Int, SettingKind::Float, SettingKind::String}) {
        if (name == settingKindName(candidate)) {
            *kind = candidate;
            return true;
        }
    }
    return false;
}

std::string columnBytes(sqlite3_stmt* statement, int column) {
    const void* data = sqlite3_column_blob(statement, column);
    int size = sqlite3_column_bytes(statement, column);
    return data ? std::string(static_cast<const char*>(data), size) : std::string();
}

Setting readValue(sqlite3_stmt* statement, SettingKind kind) {
    Setting value;
    value.kind = kind;
    switch (kind) {
    case SettingKind::Bool:
    case SettingKind::Int:
        value.whole = sqlite3_column_int64(statement, 2);
        break;
    case SettingKind::Float:
        value.real = sqlite3_column_double(statement, 2);
        break;
    case SettingKind::String:
        value.text = columnBytes(statement, 2);
        break;
    }
    return value;
}

// A free name beside the store: "<file>.corrupt-<seconds since 1970>", with a count if taken.
std::string asideName(const std::string& path) {
    std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    for (int n = 1; exists(name); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool moveAside(const std::string& path, std::string* aside, std::string* error) {
    *aside = asideName(path);
    std::error_code ec;
    fs::rename(path, *aside, ec);
    if (ec) {
        *error = "cannot set the unreadable file " + path + " aside: " + ec.message();
        return false;
    }
    // A journal left beside a fresh store would be rolled into it.
    for (const char* suffix : kCompanionSuffixes) {
        if (exists(path + suffix)) fs::rename(path + suffix, *aside + suffix, ec);
    }
    return true;
}

} // namespace

const char* settingKindName(SettingKind kind) {
    switch (kind) {
    case SettingKind::Bool:
        return "bool";
    case SettingKind::Int:
        return "int";
    case SettingKind::Float:
        return "float";
    case SettingKind::String:
        return "string";
    }
    return "";
}

std::unique_ptr<SettingsFile> SettingsFile::open(const std::string& path, Settings* entries,
                                                 std::string* error) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        *error = "cannot make the folder of " + path + ": " + ec.message();
        return nullptr;
    }
    std::unique_ptr<SettingsFile> file(new SettingsFile());
    std::string why;
    Outcome outcome = file->attach(path, entries, &why);
    if (outcome == Outcome::Open) return file;
    file->detach();
    if (outcome == Outcome::Failed) {
        *error = path + ": " + why;
        return nullptr;
    }
    std::string aside;
    if (!moveAside(path, &aside, error)) return nullptr;
    log("settings: %s could not be read (%s); kept as %s, starting from defaults", path.c_str(), why.c_str(),
        aside.c_str());
    if (file->attach(path, entries, &why) == Outcome::Open) return file;
    file->detach();
    *error = path + ": " + why;
    return nullptr;
}

SettingsFile::Outcome SettingsFile::attach(const std::string& path, Settings* entries, std::string* error) {
    entries->clear();
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failure = [&](int code) {
        *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        bool unreadable = exists(path) && ::access(path.c_str(), R_OK) != 0;
        return isCorruption(code) || unreadable ? Outcome::Corrupt : Outcome::Failed;
    };
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    if ((rc = sqlite3_exec(db_, kDurableCommits, nullptr, nullptr, nullptr)) != SQLITE_OK) return failure(rc);
    if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return failure(rc);

    sqlite3_stmt* statement = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, kQuickCheck, -1, &statement, nullptr)) != SQLITE_OK) return failure(rc);
    rc = sqlite3_step(statement);
    std::string verdict = rc == SQLITE_ROW ? columnBytes(statement, 0) : std::string();
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return failure(rc);
    if (verdict != "ok") {
        std::replace(verdict.begin(), verdict.end(), '\n', ' '); // the report goes on one log line
        *error = verdict;
        return Outcome::Corrupt;
    }

    // A table of that name that is not ours also fails here, and counts as unreadable.
    if ((rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &statement, nullptr)) != SQLITE_OK) {
        *error = sqlite3_errmsg(db_);
        return Outcome::Corrupt;
    }
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        SettingKind kind;
        if (kindFromName(columnBytes(statement, 1), &kind))
            (*entries)[columnBytes(statement, 0)] = readValue(statement, kind);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return failure(rc);

    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK) return failure(rc);
    return Outcome::Open;
}

void SettingsFile::detach() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

SettingsFile::~SettingsFile() {
    detach();
}

bool SettingsFile::write(const std::string& key, const Setting& value, std::string* error) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, settingKindName(value.kind), -1, SQLITE_STATIC);
    switch (value.kind) {
    case SettingKind::Bool:
    case SettingKind::Int:
        sqlite3_bind_int64(upsert_, 3, value.whole);
        break;
    case SettingKind::Float:
        sqlite3_bind_double(upsert_, 3, value.real);
        break;
    case SettingKind::String:
        sqlite3_bind_blob(upsert_, 3, value.text.data(), static_cast<int>(value.text.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

} // namespace spoke
