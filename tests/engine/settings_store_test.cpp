/*
 * Checks the settings store against real SQLite files in a scratch folder: values read back, files
 * that are damaged, locked, removed or unreadable, and folders that cannot be written. The store
 * is one shared object that opens its file when first used, so closing it stands for the end of a
 * launch and the next call for the start of another. The fixture points the store at its own
 * folder and collects the log lines, since what is logged, and how often, is part of what is
 * checked. Tests that need a second party open their own connection to the file or run the game in
 * a child process.
 */
#include "base/Log.h"
#include "base/Trace.h"
#include "case_name.h"
#include "storage/SettingsStore.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStoreFile = "settings.sqlite";

// Reads the bytes unchanged, for comparing whole files; a file that cannot be opened gives an
// empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A second connection to the store file, as another game or tool would hold one.
class OtherConnection {
  public:
    // sqlite3_open takes no lock; a test gets one by running a BEGIN statement.
    explicit OtherConnection(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    // Closing rolls back an open transaction and so releases its lock, which is how the lock tests
    // let go at the end of a block.
    ~OtherConnection() { sqlite3_close(db_); }
    void run(const char* sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // The value under the key as the file holds it, as text; "-" when there is none.
    std::string value(const std::string& key) {
        sqlite3_stmt* query = nullptr;
        // The result is not checked: when this fails the query stays null, the step gives no row
        // and the answer is "-", the same as for a missing key.
        sqlite3_prepare_v2(db_, "SELECT value FROM entries WHERE key = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string found = "-";
        if (sqlite3_step(query) == SQLITE_ROW)
            found = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        // Needed before the next write by the store: an unfinished query would keep its read lock
        // on the file.
        sqlite3_finalize(query);
        return found;
    }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

constexpr const char* kPlays = "Kestrelwing_playCount";
constexpr const char* kBest = "Kestrelwing_BestScore_Point_1";
constexpr const char* kSound = "sound_state";

// Gives a test the shared store with a folder of its own, and puts the former folder back
// afterwards.
class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedFolder_ = store().dataFolder();
        store().setDataFolder(folder_.string());
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        setLogSink(
            [this](const std::string&, LogPriority, const std::string& text) { logged_.push_back(text); });
    }
    void TearDown() override {
        // Closed before the folder is switched back, so nothing of this test stays open.
        store().close();
        store().setDataFolder(savedFolder_);
        setLogSink(nullptr);
        trace::setSink(nullptr);
        // Gives the owner's rights back after a test that took them away. The error code keeps
        // this from throwing when the folder was never made.
        fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ignored_);
    }
    static SettingsStore& store() { return SettingsStore::shared(); }
    // Just closes: the next get or set opens the file again, so a value read after this comes from
    // the file and not from memory.
    static void reopen() { store().close(); }

    bool logMentions(const std::string& text) const {
        for (const std::string& line : logged_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // Lists what the store has moved out of the way, known by the store's file name followed by
    // ".corrupt-". The data folder has to exist, or the iterator throws.
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind(std::string(kStoreFile) + ".corrupt-", 0) == 0)
                found.push_back(entry.path());
        return found;
    }

    fs::path file() const { return folder_ / kStoreFile; }
    // A store left by an earlier launch: best 500, sound off, 7 plays.
    void storeOfAnEarlierLaunch() {
        store().setFloat(kBest, 500);
        store().setBool(kSound, false);
        store().setInt(kPlays, 7);
        // Closing leaves no open connection, so a test may then lock, replace or remove the file.
        reopen();
    }
    void expectTheEarlierLaunchsValues() {
        EXPECT_EQ(store().getFloat(kBest, 0), 500);
        EXPECT_FALSE(store().getBool(kSound, true));
        EXPECT_EQ(store().getInt(kPlays, 0), 7);
    }

    // Declared before folder_, whose initial value is built from its path.
    scratch::ScratchFolder scratch_;
    // The store makes its folder itself: the test's folder starts without it.
    const fs::path folder_ = scratch_.path() / "data";
    std::string savedFolder_;
    std::vector<std::string> logged_;
    std::error_code ignored_;
};

// One value of each kind, written and checked as the game would.
struct Entry {
    const char* what;
    std::function<void()> write;
    std::function<void()> check;
};

// The length is given because a string made from the bare literal would end at the NUL: 6 + 1 + 5
// = 12 characters.
const std::string kWithNul("before\0after", 12);

// The entries are all written before the first is checked, so each needs keys that no other entry
// uses.
std::vector<Entry> entriesOfEveryKind() {
    SettingsStore& s = SettingsStore::shared();
    return {
        {"string", [&s] { s.setString("name", "Kestrel"); },
         [&s] { EXPECT_EQ(s.getString("name", "-"), "Kestrel"); }},
        {"empty string", [&s] { s.setString("empty", ""); },
         [&s] { EXPECT_EQ(s.getString("empty", "-"), ""); }},
        {"string holding NUL", [&s] { s.setString("nul", kWithNul); },
         [&s] { EXPECT_EQ(s.getString("nul", "-"), kWithNul); }},
        {"key holding NUL", [&s] { s.setInt(std::string("a\0b", 3), 3); },
         [&s] {
             EXPECT_EQ(s.getInt(std::string("a\0b", 3), 0), 3);
             // The key with a NUL must not be cut to "a", which would make this read find the 3.
             EXPECT_EQ(s.getInt("a", 0), 0);
         }},
        {"bool", [&s] { s.setBool("sound_state", true); },
         [&s] { EXPECT_TRUE(s.getBool("sound_state", false)); }},
        {"false", [&s] { s.setBool("music_state", false); },
         [&s] { EXPECT_FALSE(s.getBool("music_state", true)); }},
        {"int", [&s] { s.setInt("playCount", 41); }, [&s] { EXPECT_EQ(s.getInt("playCount", 0), 41); }},
        {"int extremes",
         [&s] {
             s.setInt("low", INT_MIN);
             s.setInt("high", INT_MAX);
         },
         [&s] {
             EXPECT_EQ(s.getInt("low", 0), INT_MIN);
             EXPECT_EQ(s.getInt("high", 0), INT_MAX);
         }},
        {"float", [&s] { s.setFloat("best", 875.25f); }, [&s] { EXPECT_EQ(s.getFloat("best", 0), 875.25f); }},
        {"float smallest", [&s] { s.setFloat("tiny", 1.0e-38f); },
         [&s] { EXPECT_EQ(s.getFloat("tiny", 0), 1.0e-38f); }},
        {"rewritten as another kind",
         [&s] {
             s.setInt("changes", 5);
             s.setString("changes", "five");
         },
         [&s] {
             // The later write replaces the kind as well as the value, so reading the old kind
             // gives the fallback.
             EXPECT_EQ(s.getInt("changes", -1), -1);
             EXPECT_EQ(s.getString("changes", ""), "five");
         }},
    };
}

TEST_F(SettingsStoreTest, ValuesOfEveryKindReadBackBeforeAndAfterAReopen) {
    const std::vector<Entry> entries = entriesOfEveryKind();
    for (const Entry& entry : entries)
        entry.write();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(std::string(entry.what) + ", same run");
        entry.check();
    }
    reopen();
    for (const Entry& entry : entries) {
        SCOPED_TRACE(std::string(entry.what) + ", after a reopen");
        entry.check();
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(SettingsStoreTest, AMissingKeyOrAnotherKindGivesTheFallback) {
    store().setInt("count", 5);
    // The stored 5 is not converted: reading it as a bool, float or string counts as a missing
    // value.
    EXPECT_TRUE(store().getBool("count", true));
    EXPECT_EQ(store().getFloat("count", 2.5f), 2.5f);
    EXPECT_EQ(store().getString("count", "none"), "none");
    EXPECT_EQ(store().getInt("never written", 9), 9);
    EXPECT_TRUE(fs::exists(folder_ / kStoreFile));
}

TEST_F(SettingsStoreTest, EverySetIsTracedWithKeyKindAndValue) {
    std::vector<std::string> traced;
    trace::setSink([&traced](const std::string& event, const std::string& fields) {
        if (event == "store") traced.push_back(fields);
    });
    store().setBool("vibrate_state", true);
    store().setInt("Kestrelwing_playCount", -3);
    store().setFloat("Kestrelwing_BestScore_Point_1", 875.5f);
    // Four characters: a, a quote, b and a NUL. The trace has to escape the last three bytes'
    // quote and NUL so that the line stays valid JSON.
    store().setString("note", std::string("a\"b\0", 4));
    const std::vector<std::string> expected = {
        R"(,"key":"vibrate_state","kind":"bool","value":true)",
        R"(,"key":"Kestrelwing_playCount","kind":"int","value":-3)",
        R"(,"key":"Kestrelwing_BestScore_Point_1","kind":"float","value":875.5)",
        R"(,"key":"note","kind":"string","value":"a\"b\u0000")",
    };
    EXPECT_EQ(traced, expected);
}

// A page copies its data folder to the browser's storage from this handler: each copy must hold
// every value set so far.
TEST_F(SettingsStoreTest, TheSavedHandlerRunsAfterEachSetChangeAndFlushWithTheFileHoldingTheValues) {
    // Inside the data folder, but in a folder of its own, so the copy can later be opened as a
    // store.
    const fs::path copy = folder_ / "kept";
    int calls = 0;
    store().setSavedHandler([&] {
        ++calls;
        fs::create_directories(copy);
        fs::copy_file(folder_ / kStoreFile, copy / kStoreFile, fs::copy_options::overwrite_existing);
    });
    store().setInt("Kestrelwing_playCount", 4);
    store().writeAsOne([&] {
        // Two sets within one change lead to a single call of the handler, made after the change
        // has ended.
        store().setFloat("Kestrelwing_BestScore_Point_1", 270.5f);
        store().setFloat("Kestrelwing_BestScore_Point_2", 120.25f);
        EXPECT_EQ(calls, 1) << "within a change the file does not hold its values yet";
    });
    store().flush();
    store().setSavedHandler(nullptr);
    store().setBool("sound_state", false);
    // One call for the set, one for the change and one for the flush; the bool set after the
    // handler was removed adds none.
    EXPECT_EQ(calls, 3);

    // Opens the handler's last copy as the store, so the values below are what the file held at
    // that call and not what memory holds.
    store().setDataFolder(copy.string());
    EXPECT_EQ(store().getInt("Kestrelwing_playCount", 0), 4);
    EXPECT_EQ(store().getFloat("Kestrelwing_BestScore_Point_1", 0), 270.5f);
    EXPECT_EQ(store().getFloat("Kestrelwing_BestScore_Point_2", 0), 120.25f);
    EXPECT_TRUE(store().getBool("sound_state", true)) << "set after the handler was removed";
}

// Ways a store file gets spoiled: each is applied to a store holding one value.
struct Spoiling {
    const char* what;
    std::function<void(const fs::path&)> apply;
};

TEST_F(SettingsStoreTest, ASpoiledFileIsSetAsideAndDefaultsComeBack) {
    constexpr int kPage = 4096; // SQLite's page size
    const std::vector<Spoiling> spoilings = {
        {"not a database",
         [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(9000, 'x'); }},
        {"a page scribbled over",
         [](const fs::path& file) {
             // Opened for reading and writing so that the file is not emptied first.
             std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
             // Starts at the second page and leaves the first, with SQLite's header, as it was:
             // the file still looks like a database at its start.
             io.seekp(kPage);
             io << std::string(kPage, '\x5a');
         }},
        {"cut short", [](const fs::path& file) { fs::resize_file(file, 100); }},
    };
    for (const Spoiling& spoiling : spoilings) {
        SCOPED_TRACE(spoiling.what);
        // Starts the round without a folder, so a file set aside in the round before is not
        // counted again.
        fs::remove_all(folder_);
        logged_.clear();
        store().setInt("playCount", 12);
        reopen();
        spoiling.apply(folder_ / kStoreFile);
        // Read before the store is used, since the next get moves the file away.
        const std::string spoiled = readAll(folder_ / kStoreFile);

        // The fallback and not 12: nothing is taken over from these files.
        EXPECT_EQ(store().getInt("playCount", 0), 0);
        const std::vector<fs::path> aside = setAside();
        ASSERT_EQ(aside.size(), 1u);
        // The file is moved and not changed, so its bytes can still be examined.
        EXPECT_EQ(readAll(aside[0]), spoiled);
        EXPECT_TRUE(logMentions(aside[0].string())) << (logged_.empty() ? "nothing logged" : logged_[0]);

        // The fresh store works like any other.
        store().setInt("playCount", 13);
        reopen();
        EXPECT_EQ(store().getInt("playCount", 0), 13);
        // Closes the store before the next round deletes its folder.
        reopen();
    }
}

// A store from tests/regressions/store (made by make_stores.py there from a store holding a
// play count of 41 and a best distance of 875.5), and what of it can still be read.
struct DamagedStore {
    const char* file;
    int playCount;   // as read, before any write
    float bestScore; // as read, before and after
};

std::ostream& operator<<(std::ostream& out, const DamagedStore& store) {
    return out << store.file;
}

// A 0 here is the fallback the test passes, meaning that the value cannot be read from that file.
const DamagedStore kDamagedStores[] = {
    {"index_key_differs.sqlite", 0, 875.5f}, // the play count's own key is the damaged one
    {"malformed_on_write.sqlite", 41, 875.5f},
    {"schema_format_255.sqlite", 0, 0.0f},
    {"write_format_newer.sqlite", 41, 875.5f},
    {"entries_without_primary_key.sqlite", 41, 875.5f},
    {"trigger_aborts_inserts.sqlite", 41, 875.5f},
    // Files SQLite refuses to write to while they and their folder are writable; their values,
    // if any, are not in our table.
    {"other_table_write_format_newer.sqlite", 0, 0.0f},
    {"no_table_write_format_newer.sqlite", 0, 0.0f},
};

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedStore> {};

// Each of these once passed for a store, and then lost every write or all but the first
// launch's. Now the file is set aside, and whatever could be read is in a fresh store.
TEST_P(DamagedStoreTest, IsSetAsideAndAFreshStoreKeepsWhatCouldBeReadAndEveryWrite) {
    const fs::path input = fs::path(STORE_REGRESSIONS) / GetParam().file;
    fs::create_directories(folder_);
    // copy_file throws when the target exists, so this also relies on the store not having made
    // its file yet.
    fs::copy_file(input, folder_ / kStoreFile);

    EXPECT_EQ(store().getInt("Kestrelwing_playCount", 0), GetParam().playCount);
    // Comes from the damaged file, and has to be found again after the reopen below, when just the
    // fresh store is left to hold it.
    EXPECT_EQ(store().getFloat("Kestrelwing_BestScore_Point_1", 0), GetParam().bestScore);
    store().setInt("Kestrelwing_playCount", 42);
    reopen();
    EXPECT_EQ(store().getInt("Kestrelwing_playCount", 0), 42);
    EXPECT_EQ(store().getFloat("Kestrelwing_BestScore_Point_1", 0), GetParam().bestScore);

    const std::vector<fs::path> aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), readAll(input));
    // One line and one file over two openings: the fresh store is accepted the second time and not
    // set aside as well.
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(logMentions(aside[0].string())) << logged_[0];
}

INSTANTIATE_TEST_SUITE_P(Regressions, DamagedStoreTest, ::testing::ValuesIn(kDamagedStores),
                         [](const ::testing::TestParamInfo<DamagedStore>& info) {
                             // The file names contain a dot, which GoogleTest does not accept in a
                             // test name.
                             return caseNameOf(info.param.file);
                         });

// The store fuzzer's finds (tests/regressions/store/fuzz_*.sqlite): files SQLite refuses to write
// to though they and their folder are writable, once counted as trouble outside the file and
// kept, so that no launch saved anything. Each is set aside; what could be read and every write
// of the run are in the fresh store.
std::vector<std::string> fuzzerInputs() {
    // The list is made from the folder, so a new file whose name starts with "fuzz_" becomes a
    // test without a change here.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(STORE_REGRESSIONS))
        if (entry.path().filename().string().rfind("fuzz_", 0) == 0) found.push_back(entry.path().filename());
    // A directory is listed in no particular order; sorting keeps the tests in the same order from
    // run to run.
    std::sort(found.begin(), found.end());
    return found;
}

class FuzzedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(FuzzedStoreTest, IsSetAsideAndAFreshStoreKeepsWhatCouldBeReadAndEveryWrite) {
    const fs::path input = fs::path(STORE_REGRESSIONS) / GetParam();
    fs::create_directories(folder_);
    fs::copy_file(input, file());

    // What each file still holds is not written down, so the first read sets the expectation: a
    // value, or -1 when there is none, that must be the same after the reopen.
    const float best = store().getFloat(kBest, -1);
    store().setInt(kPlays, 42);
    store().setString("note", std::string("a\0b", 3));
    reopen();
    EXPECT_EQ(store().getInt(kPlays, 0), 42);
    EXPECT_EQ(store().getString("note", ""), std::string("a\0b", 3));
    EXPECT_EQ(store().getFloat(kBest, -1), best);

    const std::vector<fs::path> aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(aside[0]), readAll(input));
    ASSERT_EQ(logged_.size(), 1u);
    EXPECT_TRUE(logMentions(aside[0].string())) << logged_[0];
}

INSTANTIATE_TEST_SUITE_P(Regressions, FuzzedStoreTest, ::testing::ValuesIn(fuzzerInputs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return caseNameOf(info.param);
                         });

TEST_F(SettingsStoreTest, AFolderAtTheStorePathIsSetAside) {
    // Makes a directory where the file should be, with something in it, so that it cannot simply
    // be deleted as an empty one.
    fs::create_directories(folder_ / kStoreFile / "inside");
    store().setInt("Kestrelwing_playCount", 3);
    reopen();
    EXPECT_EQ(store().getInt("Kestrelwing_playCount", 0), 3);
    const std::vector<fs::path> aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    // The directory was moved whole, contents included.
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    EXPECT_EQ(logged_.size(), 1u);
}

// Another program turns the file into one that refuses writes while the game runs.
TEST_F(SettingsStoreTest, AFileThatTurnsUnusableMidRunIsReplacedWithEveryValueOfTheRun) {
    store().setFloat("Kestrelwing_BestScore_Point_1", 875.5f);
    store().setInt("Kestrelwing_playCount", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder_ / kStoreFile).c_str(), &other), SQLITE_OK);
    // The trigger refuses changes to existing rows while reads go on working, so the damage does
    // not show before the next write.
    EXPECT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER no_updates BEFORE UPDATE ON entries "
                           "BEGIN SELECT RAISE(ABORT, 'no updates'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);

    // The play count already has a row, so this write runs into the trigger and makes the store
    // replace its file.
    store().setInt("Kestrelwing_playCount", 2);
    store().setString("note", "after");
    EXPECT_EQ(setAside().size(), 1u);
    EXPECT_EQ(logged_.size(), 1u) << logged_.front();
    reopen();
    EXPECT_EQ(store().getInt("Kestrelwing_playCount", 0), 2);
    // Written before the file went bad and not set again, so the store had to carry it over into
    // the new file.
    EXPECT_EQ(store().getFloat("Kestrelwing_BestScore_Point_1", 0), 875.5f);
    EXPECT_EQ(store().getString("note", ""), "after");
    EXPECT_EQ(setAside().size(), 1u);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeKeepsValuesForTheRunOnly) {
    // A folder below a plain file cannot be made, whoever runs the test.
    fs::create_directories(folder_);
    std::ofstream(folder_ / "plain") << "a file";
    // "plain" is a file, so no folder can exist below it; unlike a permission, this stops root as
    // well.
    store().setDataFolder((folder_ / "plain" / "data").string());

    store().setInt("playCount", 7);
    store().flush();
    EXPECT_EQ(store().getInt("playCount", 0), 7);
    EXPECT_TRUE(logMentions("settings"));

    reopen();
    // The 7 lived in memory alone and is gone once the store is closed.
    EXPECT_EQ(store().getInt("playCount", 0), 0);
}

TEST_F(SettingsStoreTest, NoFolderGivenKeepsValuesInMemoryAndWritesNoFile) {
    store().setDataFolder("");
    store().setInt("playCount", 7);
    EXPECT_EQ(store().getInt("playCount", 0), 7);
    EXPECT_TRUE(logMentions("no data folder"));
    // A relative path, so this looks in the working folder, where an empty folder name could have
    // put the file.
    EXPECT_FALSE(fs::exists(kStoreFile)) << "nothing lands in the working folder";
}

TEST(SettingsStoreFolderTest, TheDefaultFolderIsNamedAfterTheAppGiven) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // A copy, because the pointer from getenv may no longer be valid after the setenv below.
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(SettingsStore::defaultDataFolder("rider"), "/data/home/rider");
    // A variable that was unset is unset again and not left empty, which other code could tell
    // apart.
    if (saved) {
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

TEST_F(SettingsStoreTest, AReadOnlyFolderKeepsOldValuesAndSavesOnFlushOnceWritable) {
    store().setInt("playCount", 1);
    reopen();
    // The file itself stays writable, but SQLite normally has to create a journal beside it, and
    // the folder no longer allows that.
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(folder_.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions do not bind this user (root)";

    EXPECT_EQ(store().getInt("playCount", 0), 1);
    store().setInt("playCount", 2);
    EXPECT_EQ(store().getInt("playCount", 0), 2);
    // The new value is kept for the run, and the log says that it did not reach the file.
    EXPECT_TRUE(logMentions("could not save"));

    fs::permissions(folder_, fs::perms::owner_all);
    // Nothing is set again after the folder became writable: the flush alone has to write the
    // waiting value.
    store().flush();
    reopen();
    EXPECT_EQ(store().getInt("playCount", 0), 2);
}

TEST_F(SettingsStoreTest, AChangeReadsWhatTheFileHoldsNowAndWritesItsValuesAsOne) {
    store().setInt(kPlays, 3);
    OtherConnection other(file());
    // Changes the file behind the store's back, from 3 to 10.
    other.run("UPDATE entries SET value = 10 WHERE key = 'Kestrelwing_playCount'");
    EXPECT_EQ(store().getInt(kPlays, 0), 3) << "outside a change, the value the game knows";

    store().writeAsOne([&other] {
        // Inside a change the value is read afresh, so adding 1 gives 11. Adding it to the
        // remembered 3 would give 4 and lose the other program's count.
        const int plays = store().getInt(kPlays, 0);
        EXPECT_EQ(plays, 10) << "another game's count, read under the change's lock";
        store().setInt(kPlays, plays + 1);
        // A flush within a change must not end it early; the checks below would then find 11 in
        // the file.
        store().flush();
        store().setFloat(kBest, 182.5f);
        EXPECT_EQ(other.value(kPlays), "10") << "nothing reaches the file before the change ends";
        EXPECT_EQ(other.value(kBest), "-");
    });
    EXPECT_EQ(other.value(kPlays), "11");
    EXPECT_EQ(other.value(kBest), "182.5");
    EXPECT_TRUE(logged_.empty()) << logged_.front();
}

TEST_F(SettingsStoreTest, AStoreLockedAtLaunchIsOpenedAgainAtTheNextWriteAndKeepsWhatItHolds) {
    storeOfAnEarlierLaunch();
    {
        OtherConnection other(file());
        // An exclusive lock keeps out readers too, so the store cannot even load its values.
        other.run("BEGIN EXCLUSIVE");
        EXPECT_EQ(store().getFloat(kBest, 0), 0) << "nothing can be read while the lock is held";
        store().setInt(kPlays, 1);
        EXPECT_EQ(store().getInt(kPlays, 0), 1);
        ASSERT_EQ(logged_.size(), 1u) << "one line, however often the file is tried";
        EXPECT_TRUE(logMentions("locked")) << logged_[0];
    }
    // The lock ended with the block above, so this flush can open the file and bring the two sets
    // of values together: 500 and false from the file, and the run's 1 in place of the file's 7.
    store().flush();
    EXPECT_EQ(store().getFloat(kBest, 0), 500) << "what the file held, once it could be read";
    EXPECT_FALSE(store().getBool(kSound, true));
    EXPECT_EQ(store().getInt(kPlays, 0), 1) << "the run's own write";
    reopen();
    // The same three values again, this time from the file, to show that the merge was saved.
    EXPECT_EQ(store().getFloat(kBest, 0), 500);
    EXPECT_FALSE(store().getBool(kSound, true));
    EXPECT_EQ(store().getInt(kPlays, 0), 1);
    // A locked file is not a damaged one and has to stay where it is.
    EXPECT_TRUE(setAside().empty());
}

// A lock held by another connection refuses the write whoever runs the test, root included.
TEST_F(SettingsStoreTest, AWriteRefusedByALockIsSavedAtTheNextFlush) {
    store().setInt(kPlays, 1);
    {
        OtherConnection other(file());
        // Takes the write lock but still lets others read, so here the write fails and not the
        // opening.
        other.run("BEGIN IMMEDIATE");
        store().setInt(kPlays, 2);
        EXPECT_EQ(store().getInt(kPlays, 0), 2);
        EXPECT_TRUE(logMentions("could not save"));
        EXPECT_EQ(other.value(kPlays), "1");
    }
    store().flush();
    // Asks the file itself through a new connection, since the store would answer 2 from memory in
    // any case.
    EXPECT_EQ(OtherConnection(file()).value(kPlays), "2");
    reopen();
    EXPECT_EQ(store().getInt(kPlays, 0), 2);
}

struct Removal {
    const char* what;
    std::function<void(const fs::path& folder)> remove;
};

TEST_F(SettingsStoreTest, AStoreRemovedWhileTheGameRunsIsMadeAgainWithEveryValue) {
    const std::vector<Removal> removals = {
        {"the data folder", [](const fs::path& folder) { fs::remove_all(folder); }},
        {"the file", [](const fs::path& folder) { fs::remove(folder / kStoreFile); }},
    };
    for (const Removal& removal : removals) {
        SCOPED_TRACE(removal.what);
        fs::remove_all(folder_);
        logged_.clear();
        storeOfAnEarlierLaunch();
        // These reads also open the store again, so what follows happens to a file in use.
        expectTheEarlierLaunchsValues();
        // On Unix an open file can be deleted and still be written to, with the data lost at the
        // close, so the store has to notice that its file has gone.
        removal.remove(folder_);
        store().setInt(kPlays, 8);
        store().flush();
        EXPECT_TRUE(fs::exists(file()));
        // The set and the flush after the removal give one line between them.
        EXPECT_EQ(logged_.size(), 1u);
        EXPECT_TRUE(logMentions("removed"));
        reopen();
        // Set by the earlier launch and not since, so these two could come back only from what the
        // store had read before the removal.
        EXPECT_EQ(store().getFloat(kBest, 0), 500);
        EXPECT_FALSE(store().getBool(kSound, true));
        EXPECT_EQ(store().getInt(kPlays, 0), 8);
        reopen();
    }
}

// Who may not read the store: the game's user with the file at mode 000, or another user's file.
struct Unreadable {
    const char* name;
    bool anotherOwner;
};

std::ostream& operator<<(std::ostream& out, const Unreadable& c) {
    return out << c.name;
}

class UnreadableStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<Unreadable> {
  protected:
    static constexpr uid_t kGameUser = 65534; // nobody: the game's user when the test runs as root
};

// Runs the game in a child process: as root, under a user of its own, since root reads any file.
// The file is left as it is, the game plays on without saving, and one line says how to mend it.
TEST_P(UnreadableStoreTest, IsLeftInPlaceAndTheGamePlaysOnWithoutSaving) {
    // Decides whether owners can be changed, and whether the child has to give up its rights
    // before it plays.
    const bool root = ::geteuid() == 0;
    if (GetParam().anotherOwner && !root) GTEST_SKIP() << "only root can give the file to another user";
    storeOfAnEarlierLaunch();
    const std::string before = readAll(file());
    if (root) {
        // The folder belongs to the game's user in both cases, so it is the file alone that stands
        // in the way.
        ASSERT_EQ(::chown(folder_.c_str(), kGameUser, kGameUser), 0);
        if (!GetParam().anotherOwner) {
            ASSERT_EQ(::chown(file().c_str(), kGameUser, kGameUser), 0);
        }
    }
    // Another user's file gets read and write for its owner, which shuts out the game's user;
    // otherwise the game's user owns the file but has no rights to it.
    fs::permissions(file(), GetParam().anotherOwner ? fs::perms::owner_read | fs::perms::owner_write
                                                    : fs::perms::none);

    // The store is closed at this point, which matters because an SQLite connection must not be
    // carried across a fork.
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. Exit code 2 marks a failure here, apart from a failed check.
        if (root && (::setgid(kGameUser) != 0 || ::setuid(kGameUser) != 0)) _exit(2);
        EXPECT_EQ(store().getFloat(kBest, 0), 0);
        store().setInt(kPlays, 1);
        store().flush();
        EXPECT_EQ(store().getInt(kPlays, 0), 1) << "the game plays on with its own values";
        EXPECT_EQ(logged_.size(), 1u);
        EXPECT_TRUE(logMentions("may not read")) << logged_[0];
        EXPECT_TRUE(logMentions("chmod u+rw " + file().string())) << logged_[0];
        // Advice to change the owner belongs in the log just when the file is another user's; for
        // mode 000, chmod is enough.
        EXPECT_EQ(logMentions("chown"), GetParam().anotherOwner) << logged_[0];
        // Leaves at once, without the tear-down or the remaining tests running a second time in
        // the child. The exit code carries the result, as failures noted in the child do not reach
        // the parent's own record.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    // A child ended by a signal fails here too, since it did not exit by itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game's checks failed (see above)";

    EXPECT_TRUE(setAside().empty());
    // Undoes the mode, and below it the owner, so that the parent can read the file and open it as
    // a store.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    if (root) {
        ASSERT_EQ(::chown(file().c_str(), 0, 0), 0);
    }
    // Compared before the store opens the file again, so the bytes are as the child left them.
    EXPECT_EQ(readAll(file()), before);
    expectTheEarlierLaunchsValues();
}

// The case names hold spaces and an apostrophe, which GoogleTest does not accept in a test name,
// hence the name generator.
INSTANTIATE_TEST_SUITE_P(Readers, UnreadableStoreTest,
                         ::testing::Values(Unreadable{"mode 000", false}, Unreadable{"another user's", true}),
                         CaseName());

} // namespace
} // namespace spoke
