/*
 * Holds one process-wide platform value, Android until a caller sets another.
 */
#include "base/Platform.h"

namespace spoke {
namespace {
Platform current = Platform::Android;
}

Platform targetPlatform() {
    return current;
}
void setTargetPlatform(Platform platform) {
    current = platform;
}

} // namespace spoke
