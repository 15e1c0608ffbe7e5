#pragma once
#include "AppDelegate.h"
#include "runtime/SceneRunner.h"
#include "runtime/View.h"
#include "storage/SettingsStore.h"

#include "FrameRate.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace utils {

constexpr float kFrameSeconds = kFrameStep;

// A phone of the given frame with the view the game configures at launch.
inline void setUpView(spoke::Size framePixels) {
    auto view = std::make_unique<spoke::View>("test", framePixels);
    AppDelegate::configureView(*view);
    AppDelegate::nameScreens();
    spoke::SceneRunner::shared().setView(std::move(view));
}

// Every test starts on a fresh install: an empty settings store in a folder of its own.
class FreshStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { store().setDataFolder(folder_.path().string()); }
    void TearDown() override { store().close(); }

    static spoke::SettingsStore& store() { return spoke::SettingsStore::shared(); }
    // Closes the store file, as quitting the app does; the next access opens it again.
    static void reopenStore() { store().close(); }

  private:
    scratch::ScratchFolder folder_{"store"};
};

} // namespace utils
