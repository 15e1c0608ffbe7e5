// The sprite-sheet reader: any bytes as a sheet's description. A sheet either loads or is
// refused; removing it takes away every frame it brought.
#include "Assets.h"
#include "Harness.h"

#include "scene/SpriteFrame.h"

#include <string>

namespace {

const std::string& sheetPath() {
    static const std::string path = [] {
        fuzz::captureLog();
        fuzz::useGameAssets();
        return fuzz::scratchFolder() + "/fuzz_sheet.plist";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startInput();
    const std::string& path = sheetPath();
    fuzz::writeFile(path, data, size);
    spoke::SpriteFrameCache& cache = spoke::SpriteFrameCache::shared();
    if (cache.addSheet(path) != cache.hasSheet(path)) fuzz::fail("a sheet is kept though it was refused");
    cache.removeSheet(path);
    if (cache.frameCount() != 0) fuzz::fail("frames stay after their sheet is removed");
    fuzz::endInput();
    return 0;
}
