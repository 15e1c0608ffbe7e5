/*
 * Checks the saved game entries through their getters and setters and, beside them, straight from
 * the settings store. Named entries get their key from a prefix and sometimes a place number,
 * while setValue and getValue use the key they are given. The tests cover defaults, keys, the loss
 * of high bits and of text after a NUL, and whether entries survive a reopened store or a process
 * that ends abruptly. They count on a store with no entries at the start, as the checks for
 * defaults show.
 */
#include "Utils/PrivateUserDefault.h"

#include "utils_fixture.h"

#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using PrivateUserDefaultTest = utils::FreshStoreTest;

TEST_F(PrivateUserDefaultTest, FreshInstallReadsEveryEntryAsItsDefault) {
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 0);
    EXPECT_EQ(PrivateUserDefault::getLastViewDateMoreApps(), 0);
    EXPECT_TRUE(PrivateUserDefault::getSound());
    // Places 0 and 4 are no screen's, but they read like any other place.
    for (int place = 0; place <= 4; ++place) {
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(place), 0.0f) << place;
        EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(place), 0.0f) << place;
    }
}

TEST_F(PrivateUserDefaultTest, ComposesKeysUnderTheProductPrefix) {
    // Entries are found again by these exact strings, so a changed prefix or format would leave
    // values already saved unread.
    EXPECT_EQ(PrivateUserDefault::getKeyName("playCount"), "Kestrelwing_playCount");
    EXPECT_EQ(PrivateUserDefault::getKeyName("BestScore_Point_%d", 1), "Kestrelwing_BestScore_Point_1");
    EXPECT_EQ(PrivateUserDefault::getKeyName("BestScore_Premium_Point_%d", 3),
              "Kestrelwing_BestScore_Premium_Point_3");
    EXPECT_EQ(PrivateUserDefault::getKeyName("BestScore_Point_%d", -12), "Kestrelwing_BestScore_Point_-12");
}

// Each entry lands under its own key with the value as it was given, in the slot of its kind.
TEST_F(PrivateUserDefaultTest, EachEntryIsStoredUnderItsKeyInItsSlot) {
    struct Case {
        std::function<void()> write;
        // Reads the store directly, because a setter and getter sharing a wrong key would agree
        // with each other.
        std::function<bool()> storedAsWritten;
    };
    // The fallback handed to the store differs from the value written in each case, so an entry
    // that was never stored fails: sound is written as false and read with true.
    const std::vector<Case> cases = {
        {[] { PrivateUserDefault::setPlayCount(7); },
         [] { return store().getInt("Kestrelwing_playCount", -1) == 7; }},
        {[] { PrivateUserDefault::setLastViewDateMoreApps(1700000000); },
         [] { return store().getInt("Kestrelwing_LastViewDateMoreApps", -1) == 1700000000; }},
        {[] { PrivateUserDefault::setSound(false); },
         [] { return store().getBool("Kestrelwing_Sound", true) == false; }},
        {[] { PrivateUserDefault::setNormalBestScore(2, 875.0f); },
         [] { return store().getFloat("Kestrelwing_BestScore_Point_2", -1) == 875.0f; }},
        {[] { PrivateUserDefault::setPremiumBestScore(1, 1234.5f); },
         [] { return store().getFloat("Kestrelwing_BestScore_Premium_Point_1", -1) == 1234.5f; }},
        {[] { PrivateUserDefault::setNormalBestScore(4, 12.0f); },
         [] { return store().getFloat("Kestrelwing_BestScore_Point_4", -1) == 12.0f; }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].write();
        EXPECT_TRUE(cases[i].storedAsWritten()) << "case " << i;
    }
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 7);
    EXPECT_FALSE(PrivateUserDefault::getSound());
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(2), 875.0f);
}

TEST_F(PrivateUserDefaultTest, NormalAndPremiumTablesNeverShareAKey) {
    // Each place gets its own value and the two tables lie 800 apart, such as 102 and 902 for
    // place 2, so a shared key would show up as a wrong number.
    for (int place = 0; place <= 4; ++place)
        PrivateUserDefault::setNormalBestScore(place, 100.0f + static_cast<float>(place));
    for (int place = 0; place <= 4; ++place)
        EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(place), 0.0f) << place;

    for (int place = 0; place <= 4; ++place)
        PrivateUserDefault::setPremiumBestScore(place, 900.0f + static_cast<float>(place));
    for (int place = 0; place <= 4; ++place) {
        EXPECT_EQ(PrivateUserDefault::getNormalBestScore(place), 100.0f + static_cast<float>(place));
        EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(place), 900.0f + static_cast<float>(place));
    }
}

TEST_F(PrivateUserDefaultTest, SixtyFourBitValuesKeepTheirLowThirtyTwoBits) {
    struct Case {
        int64_t written;
        int64_t read;
    };
    // The low 32 bits are read as a signed number: 2^32 + 5 leaves 5, 2^31 sets just the sign bit
    // and gives INT32_MIN, and -2^32 - 3 leaves -3.
    const Case cases[] = {
        {(int64_t{1} << 32) + 5, 5},   {-1, -1}, {int64_t{1} << 31, INT32_MIN}, {INT64_MIN + 7, 7},
        {-(int64_t{1} << 32) - 3, -3},
    };
    for (const Case& c : cases) {
        PrivateUserDefault::setValue("wide", c.written);
        EXPECT_EQ(PrivateUserDefault::getValue("wide", int64_t{0}), c.read) << c.written;
        // The store itself holds the cut value, under the bare key without a prefix.
        EXPECT_EQ(store().getInt("wide", 0), static_cast<int>(c.read)) << c.written;
    }
    // The default goes to the store cut to 32 bits too.
    EXPECT_EQ(PrivateUserDefault::getValue("absent", (int64_t{1} << 32) + 9), 9);
    EXPECT_EQ(PrivateUserDefault::getValue("absent", int64_t{-2}), -2);
}

TEST_F(PrivateUserDefaultTest, StringIsStoredUpToItsFirstNul) {
    // The length of 5 is needed: built from the literal alone, the string would end at the NUL and
    // hold just ab.
    PrivateUserDefault::setValue("text", std::string("ab\0cd", 5));
    EXPECT_EQ(PrivateUserDefault::getValue("text", "unset"), "ab");
    PrivateUserDefault::setValue("name", "rider");
    EXPECT_EQ(PrivateUserDefault::getValue("name", std::string()), "rider");
    // A literal default stays text (it must not turn into the bool overload).
    EXPECT_EQ(PrivateUserDefault::getValue("absent", "fallback"), "fallback");
}

TEST_F(PrivateUserDefaultTest, EntriesOutliveAReopenOfTheStore) {
    PrivateUserDefault::setPlayCount(3);
    PrivateUserDefault::setNormalBestScore(1, 875.0f);
    PrivateUserDefault::setPremiumBestScore(3, 42.25f);
    PrivateUserDefault::setSound(false);
    reopenStore();
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 3);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(1), 875.0f);
    EXPECT_EQ(PrivateUserDefault::getPremiumBestScore(3), 42.25f);
    EXPECT_FALSE(PrivateUserDefault::getSound());
}

// The writes are made in a child process that is killed right after them (no clean exit, no
// close of the store); a later launch reads them.
TEST_F(PrivateUserDefaultTest, EntriesOutliveAKilledProcess) {
    // The fast style forks and goes straight to the block below; the threadsafe style would run
    // the test program again from its start.
    GTEST_FLAG_SET(death_test_style, "fast");
    reopenStore();
    EXPECT_EXIT(
        {
            PrivateUserDefault::setPlayCount(11);
            PrivateUserDefault::setNormalBestScore(2, 512.5f);
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // The parent has not made these writes or reopened its store since the fork, so the values
    // must come from what the child left.
    EXPECT_EQ(PrivateUserDefault::getPlayCount(), 11);
    EXPECT_EQ(PrivateUserDefault::getNormalBestScore(2), 512.5f);
}

} // namespace
