/*
 * Checks that calls queued while holding is on wait for the release, which runs them in order and
 * then switches holding off.
 */
#include "jni/HeldCalls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HeldCallsTest, WaitingCallsRunInOrderOnReleaseAndCallsTheyMakeComeAfterThem) {
    std::vector<std::string> ran;
    spoke::jni::holdCalls();
    ASSERT_TRUE(spoke::jni::callsHeld());
    spoke::jni::holdCall([&ran] {
        ran.push_back("first");
        // A host method that makes another call while the waiting ones are handed over.
        ASSERT_TRUE(spoke::jni::callsHeld());
        // Queued in the middle of the hand-over, so it lands behind "second", which was already
        // waiting.
        spoke::jni::holdCall([&ran] { ran.push_back("made by first"); });
    });
    spoke::jni::holdCall([&ran] { ran.push_back("second"); });
    EXPECT_TRUE(ran.empty());

    spoke::jni::releaseCalls();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "made by first"}));
    EXPECT_FALSE(spoke::jni::callsHeld());
}

TEST(HeldCallsTest, ReleasingWithNothingHeldDoesNothing) {
    spoke::jni::releaseCalls();
    EXPECT_FALSE(spoke::jni::callsHeld());
}

} // namespace
