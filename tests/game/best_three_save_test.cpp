// The save at the end of a run: the best three and the play count, under a kill and with a
// second game on the same data folder.
#include "Utils/PrivateUserDefault.h"
#include "case_name.h"
#include "recording_host.h"
#include "ride_fixture.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using recording_host::RecordingHost;
using Table = std::array<float, 3>;

// Frames from the scoring until the result screen has come in and counted the play (its fade
// takes 0.3 s).
constexpr int kUntilTheResultScreen = 30;

class BestThreeSaveTest : public ride::PlayTest {
  protected:
    static void storeTable(const Table& table) {
        for (int place = 1; place <= 3; ++place)
            PrivateUserDefault::setNormalBestScore(place, table[place - 1]);
    }
    static Table storedTable() {
        spoke::SettingsStore::shared().close(); // as the next launch reads it
        Table table;
        for (int place = 1; place <= 3; ++place)
            table[place - 1] = PrivateUserDefault::getNormalBestScore(place);
        return table;
    }
    // One run that ends with the distance, scored and shown on the result screen.
    void ride(float distance) {
        GameScene* scene = startRun();
        runFrames(1);
        scene->setScore(distance);
        scene->gameClear();
        runFrames(kUntilTheResultScreen);
        spoke::SceneRunner::shared().shutdown();
    }

    RecordingHost host_;
};

// A kill that comes just before the n-th write into the store after the ride ends: the first
// three are the table's places, the fourth is the result screen's play count.
struct KillPoint {
    const char* name;
    int beforeWrite;
    Table stored;
};

std::ostream& operator<<(std::ostream& out, const KillPoint& point) {
    return out << point.name;
}

class KilledSaveTest : public BestThreeSaveTest, public ::testing::WithParamInterface<KillPoint> {};

TEST_P(KilledSaveTest, LeavesTheOldThreeOrTheNewThree) {
    storeTable({100, 50, 25});
    spoke::SettingsStore::shared().close(); // an open SQLite connection must not cross a fork
    const int killAt = GetParam().beforeWrite;
    EXPECT_EXIT(
        {
            int writes = 0;
            spoke::trace::setSink([killAt, &writes](const std::string& event, const std::string&) {
                if (event == "store" && ++writes == killAt) ::kill(::getpid(), SIGKILL);
            });
            ride(182.4f);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(storedTable(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledSaveTest,
                         ::testing::Values(KillPoint{"before the first place", 1, {100, 50, 25}},
                                           KillPoint{"right after the first place", 2, {100, 50, 25}},
                                           KillPoint{"right after the second place", 3, {100, 50, 25}},
                                           KillPoint{
                                               "after the table, at the play count", 4, {182.4f, 100, 50}}),
                         CaseName());

// Two games on one data folder at once, each riding its own distances: every ride reads the
// table and the count as the file holds them when it writes, so neither game's bests or plays
// are lost to the other.
TEST_F(BestThreeSaveTest, TwoGamesAtOnceOnOneFolderKeepTheBestThreeOfBothAndEveryPlay) {
    constexpr int kRides = 40;
    std::vector<float> distances[2];
    for (int game = 0; game < 2; ++game)
        for (int run = 0; run < kRides; ++run) // each game's bests come at times of their own
            distances[game].push_back(
                static_cast<float>(1000 + 10 * ((run * 17 + game * 11) % kRides) + 5 * game));
    spoke::SettingsStore::shared().close(); // an open SQLite connection must not cross a fork

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t games[2];
    for (int game = 0; game < 2; ++game) {
        games[game] = fork();
        ASSERT_GE(games[game], 0);
        if (games[game] == 0) {
            close(ready[1]);
            char go;
            if (read(ready[0], &go, 1) != 0) _exit(2); // both start when the pipe closes
            for (float distance : distances[game])
                ride(distance);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
    }
    close(ready[0]);
    close(ready[1]);
    for (pid_t game : games) {
        int status = 0;
        ASSERT_EQ(waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed (see above)";
    }

    std::vector<float> all(distances[0]);
    all.insert(all.end(), distances[1].begin(), distances[1].end());
    std::sort(all.begin(), all.end(), std::greater<float>());
    EXPECT_EQ(storedTable(), (Table{all[0], all[1], all[2]}));
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 2 * kRides);
}

} // namespace
