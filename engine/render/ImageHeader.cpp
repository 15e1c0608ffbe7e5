/*
 * Screens a PNG by its first 24 bytes, before anything is decoded. The checks run in order: enough
 * bytes, the right signature and chunk type, then the declared sides; the first to fail logs its
 * reason and ends the test.
 */
#include "render/ImageHeader.h"

#include "base/Log.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace spoke {
namespace {

// The signature, then the first chunk, which must be IHDR: its length, its type, then the width
// and the height as big-endian 32-bit numbers.
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// 8 signature bytes and 4 length bytes come first, so the type starts at 12.
constexpr std::size_t kTypeAt = 12;
constexpr std::size_t kWidthAt = 16;
constexpr std::size_t kHeightAt = 20;
constexpr std::size_t kHeaderBytes = 24;

// Widening the shifted bytes first keeps the shift by 24 out of signed int; 00 00 20 00 gives
// 8192.
uint32_t bigEndian(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

} // namespace

bool pngHeaderFits(const std::string& path, const std::string& name) {
    unsigned char header[kHeaderBytes] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A short read sets the fail state, as does a file that did not open.
    if (!in) {
        log("texture %s cannot be read: %s is shorter than a PNG header or unreadable", name.c_str(),
            path.c_str());
        return false;
    }
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0 ||
        std::memcmp(header + kTypeAt, "IHDR", 4) != 0) {
        log("texture %s cannot be read: %s is not a PNG file", name.c_str(), path.c_str());
        return false;
    }
    const uint32_t width = bigEndian(header + kWidthAt);
    const uint32_t height = bigEndian(header + kHeightAt);
    if (width > kLargestImageSide || height > kLargestImageSide) {
        log("texture %s refused: %s declares %u x %u pixels, more than %u on a side", name.c_str(),
            path.c_str(), static_cast<unsigned>(width), static_cast<unsigned>(height), kLargestImageSide);
        return false;
    }
    return true;
}

} // namespace spoke
