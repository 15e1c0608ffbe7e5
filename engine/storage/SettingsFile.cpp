#include "storage/SettingsFile.h"

#include "base/Log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

// The one table of a store; SQLite keeps its definition as "CREATE TABLE " and this.
constexpr const char* kTable = "entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM entries";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// A rollback journal with the folder synced after each commit: a commit that has returned stays
// on disk through a kill or a power cut, and a store in a read-only folder can still be read.
constexpr const char* kDurableCommits = "PRAGMA synchronous = EXTRA";
// The full check: the quick one misses an index that no longer matches its table, and a write
// through such an index lands on the wrong entry or fails as malformed.
constexpr const char* kIntegrityCheck = "PRAGMA integrity_check";
// Everything a store of ours holds besides its entries: the table and the index of its key. A
// trigger, a view or a table of another layout makes the file someone else's.
constexpr const char* kSchema = "SELECT type, name, sql FROM sqlite_schema ORDER BY name";
constexpr int kBusyMilliseconds = 2000;
// Files SQLite keeps beside the store; they travel with it when it is set aside.
const char* const kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Whether this user may write the file and the folder it is in.
bool writable(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// Where the fault of a failed SQLite call lies.
enum class Blame {
    Outside, // another process holds the file, the folder or the disk refuses
    File,    // the file itself: it cannot be kept
    Gone,    // the file was removed or replaced under the open store
};

Blame blame(int code, const std::string& path) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
        return Blame::Outside;
    case SQLITE_NOMEM:
        // A store of a few dozen values needs a few kilobytes: a file that makes SQLite run out
        // of memory claims sizes no store of ours has.
        return Blame::File;
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_DBMOVED) return Blame::Gone;
        // Refused although this user may write both the file and its folder: the file refuses
        // for a reason of its own (a format SQLite only reads, say) and cannot be kept.
        return writable(path) ? Blame::File : Blame::Outside;
    default:
        return Blame::File;
    }
}

// Why this user may not read the file, and the commands that give it back.
std::string unreadable(const std::string& path) {
    struct stat status {};
    const unsigned me = ::geteuid();
    if (::stat(path.c_str(), &status) != 0)
        return "this user (uid " + std::to_string(me) + ") may not read it";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(status.st_mode & 0777));
    const std::string said = "this user (uid " + std::to_string(me) +
                             ") may not read it: it belongs to uid " + std::to_string(status.st_uid) +
                             " with mode " + mode + "; to save again, ";
    if (status.st_uid == me) return said + "run chmod u+rw " + path;
    return said + "have root run chown " + std::to_string(me) + " " + path + " && chmod u+rw " + path;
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
        *error = "cannot set " + path + " aside: " + ec.message();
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

std::optional<SettingKind> settingKindFromName(const std::string& name) {
    for (SettingKind kind : {SettingKind::Bool, SettingKind::Int, SettingKind::Float, SettingKind::String}) {
        if (name == settingKindName(kind)) return kind;
    }
    return std::nullopt;
}

SettingsFile::Opened SettingsFile::open(const std::string& path, std::unique_ptr<SettingsFile>* file,
                                        Settings* entries, std::string* error) {
    entries->clear();
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        *error = "cannot make the folder of " + path + ": " + ec.message();
        return Opened::Unavailable;
    }
    std::unique_ptr<SettingsFile> opened(new SettingsFile(path));
    const Opened state = opened->attach(entries, error);
    if (state == Opened::Ready) *file = std::move(opened);
    return state;
}

std::unique_ptr<SettingsFile> SettingsFile::replace(const std::string& path, const std::string& reason,
                                                    std::size_t carried, std::string* error) {
    std::string aside;
    if (!moveAside(path, &aside, error)) return nullptr;
    if (carried == 0)
        log("settings: %s cannot be kept (%s); set aside as %s, starting from defaults", path.c_str(),
            reason.c_str(), aside.c_str());
    else
        log("settings: %s cannot be kept (%s); set aside as %s, a fresh store takes the %zu values in hand",
            path.c_str(), reason.c_str(), aside.c_str(), carried);
    std::unique_ptr<SettingsFile> file;
    Settings none;
    if (open(path, &file, &none, error) != Opened::Ready) *error = path + ": " + *error;
    return file;
}

SettingsFile::Opened SettingsFile::attach(Settings* entries, std::string* error) {
    std::error_code ec;
    if (exists(path_) && !fs::is_regular_file(path_, ec)) {
        *error = "not a file";
        return Opened::Unusable;
    }
    // Not a fault of the file: it stays as it is, for its owner to give back.
    if (exists(path_) && ::access(path_.c_str(), R_OK) != 0) {
        *error = unreadable(path_);
        return Opened::Unavailable;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc, error);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    const std::string createTable = std::string("CREATE TABLE IF NOT EXISTS ") + kTable;
    for (const char* setUp : {kDurableCommits, createTable.c_str()}) {
        if ((rc = sqlite3_exec(db_, setUp, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return failure(rc, error);
    }
    // Read before checking: whatever can still be read goes with the game to a fresh store.
    rc = readInto(entries);
    if (rc != SQLITE_OK) return failure(rc, error);
    const Opened state = check(error);
    if (state != Opened::Ready) return state;
    if ((rc = sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr)) != SQLITE_OK)
        return failure(rc, error);
    return Opened::Ready;
}

int SettingsFile::readInto(Settings* entries) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const std::optional<SettingKind> kind = settingKindFromName(columnBytes(statement, 1));
        if (kind) (*entries)[columnBytes(statement, 0)] = readValue(statement, *kind);
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

SettingsFile::Opened SettingsFile::check(std::string* error) {
    const std::vector<std::string> verdict = rows(kIntegrityCheck);
    if (verdict.empty()) return failure(sqlite3_errcode(db_), error);
    if (verdict != std::vector<std::string>{"ok"}) {
        *error = verdict.front(); // the first of the faults it lists is enough for the log
        std::replace(error->begin(), error->end(), '\n', ' ');
        return Opened::Unusable;
    }
    const std::vector<std::string> expected = {std::string("table entries CREATE TABLE ") + kTable,
                                               "index sqlite_autoindex_entries_1 "};
    if (rows(kSchema) != expected) {
        *error = "it holds more or other than the entries table";
        return Opened::Unusable;
    }
    // SQLite opens a file of a newer format than it can write read-only, though the file is
    // writable: no write would ever reach it.
    if (sqlite3_db_readonly(db_, "main") == 1 && writable(path_)) {
        *error = "its format takes no writes";
        return Opened::Unusable;
    }
    return Opened::Ready;
}

std::vector<std::string> SettingsFile::rows(const char* query) {
    std::vector<std::string> found;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, query, -1, &statement, nullptr) != SQLITE_OK) return found;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row += (column ? " " : "") + columnBytes(statement, column);
        found.push_back(row);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) found.clear();
    return found;
}

SettingsFile::Opened SettingsFile::failure(int code, std::string* error) const {
    *error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return blame(code, path_) == Blame::File ? Opened::Unusable : Opened::Unavailable;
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

SettingsFile::Written SettingsFile::begin(std::string* error) {
    return written(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), error);
}

SettingsFile::Written SettingsFile::read(Settings* entries, std::string* error) {
    return written(readInto(entries), error);
}

SettingsFile::Written SettingsFile::write(const Settings& entries, std::string* error) {
    for (const auto& [key, value] : entries) {
        const Written result = writeOne(key, value, error);
        if (result != Written::Saved) return result;
    }
    return Written::Saved;
}

SettingsFile::Written SettingsFile::commit(std::string* error) {
    return written(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr), error);
}

void SettingsFile::rollback() {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

SettingsFile::Written SettingsFile::writeAll(const Settings& entries, std::string* error) {
    Written result = begin(error);
    if (result == Written::Saved) result = write(entries, error);
    if (result == Written::Saved) result = commit(error);
    if (result != Written::Saved) rollback();
    return result;
}

SettingsFile::Written SettingsFile::writeOne(const std::string& key, const Setting& value,
                                             std::string* error) {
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
    const int rc = sqlite3_step(upsert_);
    const Written result = written(rc == SQLITE_DONE ? SQLITE_OK : rc, error);
    sqlite3_reset(upsert_);
    return result;
}

SettingsFile::Written SettingsFile::written(int code, std::string* error) const {
    if (code == SQLITE_OK) return Written::Saved;
    *error = sqlite3_errmsg(db_);
    switch (blame(code, path_)) {
    case Blame::Outside:
        // A removed folder makes SQLite fail to make its journal rather than say the file moved.
        return exists(path_) ? Written::Refused : Written::FileGone;
    case Blame::File:
        return Written::FileUnusable;
    case Blame::Gone:
        return Written::FileGone;
    }
    return Written::FileUnusable;
}

} // namespace spoke
