#pragma once

#include <filesystem>

namespace launcher {

// Where the launcher's own files are when no option names them: the folder "share/unicycle" in
// the nearest folder above the running executable that has one. An install puts the executable
// in PREFIX/bin and the rest in PREFIX/share/unicycle; the build tree lays out the same folder at
// its top (links to the project's assets and the compiled host), so every program built there
// finds them too, and no path of the build is compiled in. Found from /proc/self/exe at run time;
// when no folder above has one, the place an install would have (so a message can name it).
std::filesystem::path installedDataFolder();

// The same search from a given folder (the executable's): "share/unicycle" in the nearest folder
// from it upwards that has one, else folder/../share/unicycle.
std::filesystem::path dataFolderAbove(const std::filesystem::path& folder);

// The asset root: "assets" in that folder.
std::filesystem::path defaultAssetsFolder();

// The desktop host's class path: its jar, "unicycle-host.jar" in that folder.
std::filesystem::path defaultHostClassPath();

} // namespace launcher
