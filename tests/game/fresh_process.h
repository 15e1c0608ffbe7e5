#pragma once
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Runs the checks in a process of their own: the view helpers keep the first window's scale
// factors for the life of a process, so a test at another window than the 640 x 960 one every
// in-process game test uses needs a fresh one, and leaves this process's factors alone. The
// child's failed checks go to its stderr, which the parent shows. The child is the test binary
// started again, which user-mode emulation cannot do: name each test that uses this in
// REEXECUTING_GAME_TESTS (tests/CMakeLists.txt), so the emulated builds leave it out.
template <class Checks> void inFreshProcess(Checks checks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::testing::TestPartResultArray results;
            {
                ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                checks();
            }
            for (int i = 0; i < results.size(); ++i) {
                const ::testing::TestPartResult& r = results.GetTestPartResult(i);
                std::fprintf(stderr, "%s:%d: %s\n", r.file_name(), r.line_number(), r.message());
            }
            std::exit(results.size() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
