#pragma once
#include <string>
#include <vector>

namespace spoke {

// Finds resource files by bare name: each search path is tried in order under the resource
// root (the folder that holds "images", "fonts", "sounds" and the rest).
class ResourcePaths {
  public:
    static ResourcePaths& shared();

    // The folder the search paths are relative to, given by whoever starts the engine. Until
    // it is set, names are looked up from the working folder.
    void setRoot(const std::string& root);
    const std::string& root() const { return root_; }

    // Replaces the list of search paths.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const { return paths_; }

    // Full path of a resource: a name that exists as given (absolute or relative to the root)
    // is taken as it is, otherwise the first search path that holds it. Empty when not found.
    std::string resolve(const std::string& name) const;

    // Reads a whole resource file; false (and a log line naming it) when it cannot be read.
    bool readFile(const std::string& name, std::string& out) const;

  private:
    ResourcePaths() = default;
    std::string root_;
    std::vector<std::string> paths_;
};

} // namespace spoke
