#include "base/Log.h"
#include "storage/SettingsStore.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace spoke {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 200;
constexpr int kMostCommits = 6;                 // commits a writer is let make before its kill
constexpr int kLongestWriteMicroseconds = 3000; // about one write of the text and the counter here
constexpr size_t kTextBytes = 6000;             // spans several pages, so a torn write would show
constexpr const char* kCounter = "counter";
constexpr const char* kText = "text";
constexpr const char* kSeedVariable = "UNICYCLE_STORE_KILL_SEED";
constexpr int kWriterLogged = 3;

std::string textFor(int value) {
    return std::string(kTextBytes, static_cast<char>('a' + value % 26));
}

// The seed from the environment when it is set, so a failing run can be played again.
unsigned chooseSeed() {
    if (const char* given = std::getenv(kSeedVariable))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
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

// Waits for the writer's next report; false when the writer ended without one.
bool nextReport(int readFd, int& value) {
    return read(readFd, &value, sizeof value) == sizeof value;
}

// The highest value the writer reported, from the given one on, once the pipe is drained.
int lastReported(int readFd, int highest) {
    for (int value = 0; nextReport(readFd, value);)
        highest = std::max(highest, value);
    return highest;
}

// The best three as the play scene writes them: one commit of three places, each below the one
// above. A table read back is whole when its places are those of one value.
constexpr const char* kPlaces[] = {"Kestrelwing_BestScore_Point_1", "Kestrelwing_BestScore_Point_2",
                                   "Kestrelwing_BestScore_Point_3"};

float placeOf(int value, int place) {
    return static_cast<float>(value * 3 - place);
}

[[noreturn]] void runTableWriter(int reportFd) {
    setLogSink([](const std::string&, LogPriority, const std::string&) { _exit(kWriterLogged); });
    SettingsStore& store = SettingsStore::shared();
    for (int value = store.getInt(kCounter, 0) + 1;; ++value) {
        store.writeAsOne([&store, value] {
            for (int place = 0; place < 3; ++place)
                store.setFloat(kPlaces[place], placeOf(value, place));
            store.setInt(kCounter, value);
        });
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(1);
    }
}

// Each round lets a writer commit a chosen number of values, then kills it at a chosen moment
// within the next write. The writer's reports, not the clock, say what was committed, so the
// verdict is the same on a loaded machine. The check is given the stored counter after each
// round, and what the writer reported.
void killWritersAtRandom(void (*writer)(int reportFd), const std::function<void(int stored)>& checkRound) {
    const scratch::ScratchFolder folder;
    SettingsStore& store = SettingsStore::shared();
    store.setDataFolder(folder.path().string());
    std::vector<std::string> logged;
    setLogSink(
        [&logged](const std::string&, LogPriority, const std::string& text) { logged.push_back(text); });

    const unsigned seed = chooseSeed();
    std::cout << "store kill seed " << seed << " (set " << kSeedVariable << " to play it again)" << std::endl;
    SCOPED_TRACE(std::string(kSeedVariable) + "=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> commitsBeforeKill(0, kMostCommits);
    std::uniform_int_distribution<int> intoTheWrite(0, kLongestWriteMicroseconds);
    int committed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int commits = commitsBeforeKill(random);
        const auto delay = std::chrono::microseconds(intoTheWrite(random));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        store.close(); // an open SQLite connection must not cross a fork
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            writer(fds[1]);
        }
        close(fds[1]);
        int reported = committed;
        bool writing = true;
        for (int i = 0; i < commits && writing; ++i)
            writing = nextReport(fds[0], reported);
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(writing && WIFSIGNALED(status)) << "the writer ended with " << WEXITSTATUS(status);
        ASSERT_EQ(reported, committed + commits) << "the writer skipped a value";
        reported = lastReported(fds[0], reported);
        close(fds[0]);

        // Every reported value is on the disk; the one being written when the kill came may be too.
        const int stored = store.getInt(kCounter, 0);
        ASSERT_GE(stored, reported) << "a committed value is lost";
        ASSERT_LE(stored, reported + 1);
        checkRound(stored);
        if (::testing::Test::HasFatalFailure()) return;
        committed = stored;
    }
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    store.close();
    setLogSink(nullptr);
}

TEST(StoreKillTest, AWriterKilledAtAnyInstantLosesNoCommittedValue) {
    killWritersAtRandom(runWriter, [](int stored) {
        const std::string text = SettingsStore::shared().getString(kText, "");
        // The text is written just before the counter: it matches the counter or the one after.
        const std::string before = stored == 0 ? std::string() : textFor(stored);
        ASSERT_TRUE(text == before || text == textFor(stored + 1));
    });
}

TEST(StoreKillTest, ATableWrittenAsOneIsWholeAfterAKillAtAnyInstant) {
    killWritersAtRandom(runTableWriter, [](int stored) {
        for (int place = 0; place < 3; ++place)
            ASSERT_EQ(SettingsStore::shared().getFloat(kPlaces[place], 0),
                      stored ? placeOf(stored, place) : 0)
                << kPlaces[place] << " is not of the table of " << stored;
    });
}

} // namespace
} // namespace spoke
