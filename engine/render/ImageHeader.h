#pragma once
#include <string>

namespace spoke {

// The longest side, in pixels, of an image the game decodes. A PNG of a few bytes may declare
// 100000 x 100000 pixels, and decoding it would take tens of gigabytes; the game's sheets are far
// smaller, and 8192 is the largest texture side common renderers take.
constexpr unsigned kLargestImageSide = 8192;

// Reads the size a PNG file declares in its header, without decoding it. True when the file is a
// PNG no side of which is over kLargestImageSide; false, with a log line naming the file (as
// `name`, and its path), when it cannot be read, is no PNG or is too large.
bool pngHeaderFits(const std::string& path, const std::string& name);

} // namespace spoke
