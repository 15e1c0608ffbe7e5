#include "base/Log.h"
#include "storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 300;
constexpr int kLongestLifeMicroseconds = 12000; // long enough for the writer to open and commit a few
constexpr size_t kTextBytes = 6000;             // spans several pages, so a torn write would show
constexpr const char* kCounter = "counter";
constexpr const char* kText = "text";
constexpr int kWriterLogged = 3;

std::string textFor(int value) {
    return std::string(kTextBytes, static_cast<char>('a' + value % 26));
}

// The writer: counts up from the stored value and reports each value once its set has returned.
// Any log line means a write did not reach the disk, and ends the writer with a failure.
[[noreturn]] void runWriter(int reportFd) {
    setLogSink([](const std::string&, LogPriority, const std::string&) { _exit(kWriterLogged); });
    SettingsStore& store = SettingsStore::shared();
    for (int value = store.getInt(kCounter, 0) + 1;; ++value) {
        store.setString(kText, textFor(value));
        store.setInt(kCounter, value);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(1);
    }
}

// The highest value the writer reported before it died; 0 when it reported none.
int lastReported(int readFd) {
    int value = 0, highest = 0;
    while (read(readFd, &value, sizeof value) == sizeof value)
        highest = std::max(highest, value);
    return highest;
}

TEST(StoreKillTest, AWriterKilledAtAnyInstantLosesNoCommittedValue) {
    const fs::path folder = fs::path(::testing::TempDir()) / "store_kill_test";
    fs::remove_all(folder);
    SettingsStore& store = SettingsStore::shared();
    store.setDataFolder(folder.string());
    std::vector<std::string> logged;
    setLogSink(
        [&logged](const std::string&, LogPriority, const std::string& text) { logged.push_back(text); });

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> lifetime(0, kLongestLifeMicroseconds);
    int committed = 0;
    int roundsThatWrote = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        store.close(); // an open SQLite connection must not cross a fork
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runWriter(fds[1]);
        }
        close(fds[1]);
        usleep(lifetime(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": the writer ended with " << WEXITSTATUS(status);
        const int reported = lastReported(fds[0]);
        close(fds[0]);

        const int stored = store.getInt(kCounter, 0);
        ASSERT_GE(stored, std::max(committed, reported)) << "round " << round << " lost a committed value";
        const std::string text = store.getString(kText, "");
        // The text is written just before the counter: it matches the counter or the one after.
        const std::string before = stored == 0 ? std::string() : textFor(stored);
        ASSERT_TRUE(text == before || text == textFor(stored + 1)) << "round " << round;
        roundsThatWrote += reported > committed;
        committed = stored;
    }
    EXPECT_GT(roundsThatWrote, kRounds / 4);
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    store.close();
    setLogSink(nullptr);
    fs::remove_all(folder);
}

} // namespace
} // namespace spoke
