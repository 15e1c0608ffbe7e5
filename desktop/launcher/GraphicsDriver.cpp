#include "launcher/GraphicsDriver.h"

#include <dlfcn.h>
#include <link.h>
#include <string>
#include <vector>

namespace launcher {
namespace {

// Mesa's drivers: swrast_dri.so, iris_dri.so, radeonsi_dri.so, ...
constexpr const char* kDriverSuffix = "_dri.so";

bool isGraphicsDriver(const std::string& path) {
    const std::string suffix = kDriverSuffix;
    return path.size() > suffix.size() &&
           path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int collectDriver(dl_phdr_info* info, size_t, void* found) {
    if (info->dlpi_name && isGraphicsDriver(info->dlpi_name))
        static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
    return 0;
}

} // namespace

void keepGraphicsDriverLoaded() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(collectDriver, &drivers);
    // The handle is never closed: it is what keeps the driver in memory.
    for (const std::string& driver : drivers)
        dlopen(driver.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace launcher
