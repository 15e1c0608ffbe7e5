#include "base/Trace.h"

#include "base/ClassicNumbers.h"

#include <cmath>
#include <cstdio>

namespace spoke::trace {
namespace {

Sink& sink() {
    static Sink s;
    return s;
}

// The replacement character, for a byte that does not belong to valid UTF-8.
constexpr const char* kReplacement = "\\ufffd";

bool inRange(std::string_view text, std::size_t at, unsigned char lowest, unsigned char highest) {
    if (at >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= lowest && c <= highest;
}

// The length of the UTF-8 sequence that starts at a byte of 0x80 or above; 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, cut
// short).
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The range of the second byte, which rules out the overlong forms, the surrogates and what
    // lies beyond U+10FFFF; any later byte is a plain continuation byte.
    unsigned char lowest = 0x80, highest = 0xbf;
    std::size_t length = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) lowest = 0xa0;
        if (lead == 0xed) highest = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) lowest = 0x90;
        if (lead == 0xf4) highest = 0x8f;
    } else {
        return 0;
    }
    if (!inRange(text, at + 1, lowest, highest)) return 0;
    for (std::size_t next = at + 2; next < at + length; ++next)
        if (!inRange(text, next, 0x80, 0xbf)) return 0;
    return length;
}

} // namespace

void setSink(Sink s) {
    sink() = std::move(s);
}
bool enabled() {
    return static_cast<bool>(sink());
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) {
            // Text is written as it is when it is UTF-8; a byte that is not is replaced, so every
            // line stays valid JSON.
            const std::size_t length = sequenceLength(text, at);
            if (length == 0) {
                out += kReplacement;
            } else {
                out.append(text.substr(at, length));
                at += length - 1;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

Event::Event(std::string_view name) : on_(enabled()) {
    if (on_) name_ = name;
}

Event& Event::add(std::string_view key, std::string_view value) {
    if (on_) addRaw(key, quote(value));
    return *this;
}

Event& Event::add(std::string_view key, bool value) {
    if (on_) addRaw(key, value ? "true" : "false");
    return *this;
}

Event& Event::add(std::string_view key, long long value) {
    if (on_) addRaw(key, std::to_string(value));
    return *this;
}

Event& Event::add(std::string_view key, double value) {
    if (!on_) return *this;
    if (!std::isfinite(value)) return addRaw(key, "null");
    char buf[32];
    const ClassicNumbers classic;
    std::snprintf(buf, sizeof buf, "%.9g", value);
    return addRaw(key, buf);
}

Event& Event::addRaw(std::string_view key, std::string_view json) {
    if (!on_) return *this;
    // Each field brings its own leading comma, the form the sink expects.
    fields_ += ',';
    fields_ += quote(key);
    fields_ += ':';
    fields_ += json;
    return *this;
}

void Event::emit() {
    // The sink may have been removed since construction, and calling an empty std::function
    // throws.
    if (on_ && sink()) sink()(name_, fields_);
}

} // namespace spoke::trace
