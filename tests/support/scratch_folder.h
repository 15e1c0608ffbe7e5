#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace scratch {

// A folder of the running test's own under the temporary folder, empty at the start and removed
// at the end. Its name holds the process id, the suite and the test (or the suite alone, made
// before its first test) and a count, so copies of the suite run side by side, tests run side by
// side, and two folders of one test never meet.
class ScratchFolder {
  public:
    // The purpose, when given, tells a reader which folder is which in a listing.
    explicit ScratchFolder(const std::string& purpose = "")
        : path_(std::filesystem::temp_directory_path() / name(purpose)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        standing()[path_] = ::getpid();
    }
    ~ScratchFolder() {
        standing().erase(path_);
        remove(path_);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder, as text.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    static std::string name(const std::string& purpose) {
        static int made = 0;
        std::string owner = "process";
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        if (const ::testing::TestInfo* test = unit.current_test_info())
            owner = std::string(test->test_suite_name()) + "." + test->name();
        else if (const ::testing::TestSuite* suite = unit.current_test_suite())
            owner = suite->name();
        // A parameterised test's name holds slashes, which must not make folders of their own.
        std::replace(owner.begin(), owner.end(), '/', '_');
        std::string text = "unicycle-" + std::to_string(::getpid()) + "-" + owner;
        if (!purpose.empty()) text += "-" + purpose;
        return text + "-" + std::to_string(++made);
    }

    // The folders not yet removed, with the process that made each. A death test's child ends
    // with exit, which unwinds nothing but still ends this map: the folders it made go then, and
    // a forked child leaves its parent's alone.
    struct Standing : std::map<std::filesystem::path, pid_t> {
        ~Standing() {
            for (const auto& [path, maker] : *this)
                if (maker == ::getpid()) remove(path);
        }
    };
    static Standing& standing() {
        static Standing folders;
        return folders;
    }
    static void remove(const std::filesystem::path& path) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::filesystem::path path_;
};

} // namespace scratch
