#pragma once
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace utils {

constexpr float kFrameSeconds = 1.0f / 60;

// A phone of the given frame with the game's design: 320 points wide, fixed width, content
// scale 2.
inline void setUpView(spoke::Size framePixels) {
    auto view = std::make_unique<spoke::View>("test", framePixels);
    view->setDesignResolution(spoke::Size(320, 480), spoke::ResolutionPolicy::FixedWidth);
    view->setContentScale(2);
    spoke::SceneRunner::shared().setView(std::move(view));
}

// A folder of the test's own under the temporary folder, empty at the start and removed at
// the end.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& purpose)
        : path_(std::filesystem::temp_directory_path() /
                (purpose + "-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Every test starts on a fresh install: an empty settings store in a folder of its own.
class FreshStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store().setDataFolder(folder_.path().string()); }
    void TearDown() override { store().close(); }

    static spoke::SettingsStore& store() { return spoke::SettingsStore::shared(); }
    // Closes the store file, as quitting the app does; the next access opens it again.
    static void reopenStore() { store().close(); }

  private:
    ScratchFolder folder_{"utils-store"};
};

} // namespace utils
