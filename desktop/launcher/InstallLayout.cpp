/*
 * Finds the installed data folder by climbing from the executable's folder, and names the assets
 * and the host's jar inside it.
 */
#include "launcher/InstallLayout.h"

#include <system_error>

namespace launcher {
namespace {

constexpr const char* kDataFolderInPrefix = "share/unicycle";
constexpr const char* kAssetsName = "assets";
constexpr const char* kHostName = "unicycle-host.jar";

} // namespace

std::filesystem::path dataFolderAbove(const std::filesystem::path& folder) {
    std::error_code error;
    // From /opt/game/bin it tries /opt/game/bin/share/unicycle, then /opt/game/share/unicycle, and
    // so on up.
    for (std::filesystem::path above = folder;; above = above.parent_path()) {
        const std::filesystem::path candidate = above / kDataFolderInPrefix;
        if (std::filesystem::is_directory(candidate, error)) return candidate;
        // The root is its own parent, and a relative path ends up empty; either ends the climb.
        if (above == above.parent_path() || above.empty()) break;
    }
    // Nothing was found, so the answer is a path that may not exist.
    return folder.parent_path() / kDataFolderInPrefix;
}

std::filesystem::path installedDataFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return dataFolderAbove(error ? std::filesystem::path(".") : executable.parent_path());
}

std::filesystem::path defaultAssetsFolder() {
    return installedDataFolder() / kAssetsName;
}

std::filesystem::path defaultHostClassPath() {
    return installedDataFolder() / kHostName;
}

} // namespace launcher
