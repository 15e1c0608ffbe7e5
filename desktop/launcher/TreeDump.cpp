/*
 * Writes a node and everything below it as JSON text. One depth-first walk appends to a single
 * string, each node closing its braces only after its children are written.
 */
#include "launcher/TreeDump.h"

#include "base/ClassicNumbers.h"
#include "base/Trace.h"
#include "launcher/NodeLookup.h"
#include "scene/Label.h"

#include <cmath>
#include <cstdio>

namespace launcher {
namespace {

// Positions are floats: seven significant digits show them as they were set (0.1, not
// 0.100000001).
void appendNumber(std::string& out, float value) {
    // JSON has no form for NaN or infinity, and a bare "nan" would make the whole dump unreadable.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Ample room: the longest results, such as -1.234567e-38, take 13 characters.
    char buf[32];
    const spoke::ClassicNumbers classic;
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
    out += buf;
}

void appendNode(std::string& out, const spoke::Node& node) {
    const spoke::Rect box = worldBox(node);
    out += "{\"class\":" + spoke::trace::quote(node.className());
    out += ",\"tag\":" + std::to_string(node.tag());
    out += ",\"z\":" + std::to_string(node.zOrder());
    out += ",\"box\":[";
    const float parts[] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    for (std::size_t i = 0; i < 4; ++i) {
        if (i) out += ',';
        appendNumber(out, parts[i]);
    }
    out += "],\"visible\":";
    out += node.isVisible() ? "true" : "false";
    out += ",\"opacity\":" + std::to_string(node.opacity());
    // The cast also matches classes derived from Label; other nodes get no "text" key at all, not
    // an empty one.
    if (auto* label = dynamic_cast<const spoke::Label*>(&node))
        out += ",\"text\":" + spoke::trace::quote(label->text());
    out += ",\"children\":[";
    bool first = true;
    for (const spoke::Node* child : node.children()) {
        if (!first) out += ',';
        first = false;
        appendNode(out, *child);
    }
    out += "]}";
}

} // namespace

std::string dumpTree(const spoke::Node& node) {
    std::string out;
    appendNode(out, node);
    return out;
}

} // namespace launcher
