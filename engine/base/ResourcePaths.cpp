/*
 * Finds resource files by name under a root directory and reads them whole. A relative name is
 * tried directly under the root first, then in each search path in order, and the first regular
 * file wins. An empty string means not found.
 */
#include "base/ResourcePaths.h"

#include "base/Log.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace spoke {
namespace {

bool isFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

} // namespace

ResourcePaths& ResourcePaths::shared() {
    static ResourcePaths paths;
    return paths;
}

void ResourcePaths::setRoot(const std::string& root) {
    root_ = root;
}

void ResourcePaths::setSearchPaths(const std::vector<std::string>& paths) {
    paths_ = paths;
}

std::string ResourcePaths::resolve(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name skips the root and the search paths.
    if (name.front() == '/') return isFile(name) ? name : std::string();
    std::string direct = join(root_, name);
    if (isFile(direct)) return direct;
    for (const std::string& dir : paths_) {
        // Root "/data", directory "sfx" and name "a.mp3" give "/data/sfx/a.mp3".
        std::string candidate = join(join(root_, dir), name);
        if (isFile(candidate)) return candidate;
    }
    return {};
}

bool ResourcePaths::readFile(const std::string& name, std::string& out) const {
    std::string path = resolve(name);
    if (path.empty()) {
        log("resource not found: %s", name.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("resource unreadable: %s", path.c_str());
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    // Assigned only once the file is open, so out keeps its old content when the file is not found
    // or cannot be opened.
    out = buf.str();
    return true;
}

} // namespace spoke
