/*
 * Checks how the launcher finds its installed data by building small folder trees in a scratch
 * folder and asking for the data folder above an executable's folder. A second test checks that
 * the default asset and host jar paths derive from the installed data folder.
 */
#include "launcher/InstallLayout.h"

#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

TEST(InstallLayoutTest, TheDataFolderIsTheNearestShareUnicycleAboveTheExecutable) {
    struct Case {
        const char* name;
        const char* dataFolder; // made under the scratch folder; empty for none
        const char* fartherOne; // another, farther up; empty for none
        const char* executableFolder;
        const char* found;
    };
    for (const Case& c : {
             // In the last case nothing is found, and the answer is a path that does not exist:
             // share/unicycle beside the executable's own folder, so prefix/bin gives
             // prefix/share/unicycle.
             Case{"installed in games", "prefix/share/unicycle", "", "prefix/games", "prefix/share/unicycle"},
             Case{"installed in bin", "prefix/share/unicycle", "", "prefix/bin", "prefix/share/unicycle"},
             Case{"the build tree's launcher", "build/share/unicycle", "", "build/desktop",
                  "build/share/unicycle"},
             Case{"a test deeper in the build", "build/share/unicycle", "", "build/tests/host",
                  "build/share/unicycle"},
             Case{"the nearest of two", "outer/inner/share/unicycle", "outer/share/unicycle",
                  "outer/inner/bin", "outer/inner/share/unicycle"},
             Case{"none: where an install would have it", "", "", "prefix/bin", "prefix/share/unicycle"},
         }) {
        SCOPED_TRACE(c.name);
        // A new folder for each case; in a shared one, a share folder made for an earlier case
        // could be found by a later one.
        const scratch::ScratchFolder folder;
        for (const char* made : {c.dataFolder, c.fartherOne})
            if (*made) fs::create_directories(folder.path() / made);
        fs::create_directories(folder.path() / c.executableFolder);
        EXPECT_EQ(launcher::dataFolderAbove(folder.path() / c.executableFolder), folder.path() / c.found);
    }
}

TEST(InstallLayoutTest, TheAssetsAndTheHostJarAreInTheDataFolder) {
    EXPECT_EQ(launcher::defaultAssetsFolder(), launcher::installedDataFolder() / "assets");
    EXPECT_EQ(launcher::defaultHostClassPath(), launcher::installedDataFolder() / "unicycle-host.jar");
}

} // namespace
