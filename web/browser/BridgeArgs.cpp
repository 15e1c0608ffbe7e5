/*
 * Turns the arguments of a JNI call into JSON text. bridgeArgsJson walks the letters between the
 * signature's parentheses, takes one value from the va_list for each supported kind and appends
 * it, using floatText for floats and quotedText for strings. quotedText decodes bytes above ASCII
 * to code points, which appendCodePoint writes as UTF-16 escapes. No state is kept between calls.
 */
#include "browser/BridgeArgs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace web {
namespace {

void appendEscaped(std::string& out, unsigned unit) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
    out += escaped;
}

// Code points of UTF-8 text, as Java holds them: UTF-16 units, escaped one by one.
void appendCodePoint(std::string& out, unsigned point) {
    if (point < 0x10000) return appendEscaped(out, point);
    point -= 0x10000;
    // U+1F6B2 leaves 0xf6b2 here: its upper bits, 0x3d, give d83d and its lower ten, 0x2b2, give
    // deb2.
    appendEscaped(out, 0xd800 + (point >> 10));
    appendEscaped(out, 0xdc00 + (point & 0x3ff));
}

// The length of the UTF-8 sequence that starts with `lead`, 1 for a stray byte.
int sequenceLength(unsigned char lead) {
    if (lead >= 0xf0 && lead < 0xf8) return 4;
    if (lead >= 0xe0) return 3;
    if (lead >= 0xc0) return 2;
    return 1;
}

} // namespace

std::string floatText(float value) {
    // JSON has no NaN or infinity.
    if (!std::isfinite(value)) return "null";
    char text[48];
    int digits = 1;
    // 320 stops at two digits, since 3.2e+02 reads back as 320. Without a match up to eight,
    // digits ends at 9, which is enough for any float.
    for (; digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    // Between a thousandth and ten million Java writes plain decimals, at least one after the point.
    const float magnitude = std::fabs(value);
    if (value == 0 || (magnitude >= 1e-3f && magnitude < 1e7f)) {
        // Zero has no finite logarithm, so its exponent is set to 0. A third has exponent -1 and
        // eight digits, so 8 - 1 + 1 = 8 decimals; 320 would get 2 - 1 - 2 = -1, raised to 1.
        const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
        const int decimals = std::max(1, digits - 1 - exponent);
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    }
    return text;
}

std::string quotedText(const char* text) {
    if (!text) return "null";
    std::string out = "\"";
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; bytes[i];) {
        const unsigned char c = bytes[i];
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c <= 0x7e) {
                out += static_cast<char>(c);
            } else if (c < 0x80) {
                appendEscaped(out, c);
            } else {
                const int length = sequenceLength(c);
                // The mask drops the lead byte's length bits: c3 a9 gives 0x03, then 0x03 << 6 |
                // 0x29 = 0xe9.
                unsigned point = length == 1 ? c : c & (0x7f >> length);
                int taken = 1;
                // The terminator is no continuation byte, so a sequence cut short ends the loop
                // before it reads past the text.
                while (taken < length && (bytes[i + taken] & 0xc0) == 0x80)
                    point = (point << 6) | (bytes[i + taken++] & 0x3f);
                appendCodePoint(out, taken == length ? point : c);
                i += taken;
                continue;
            }
        }
        ++i;
    }
    return out + "\"";
}

bool bridgeArgsJson(const std::string& signature, va_list args, StringText textOf, std::string& json) {
    const std::size_t close = signature.find(')');
    if (signature.empty() || signature[0] != '(' || close == std::string::npos) return false;
    std::string out = "[";
    for (std::size_t i = 1; i < close; ++i) {
        if (out.size() > 1) out += ',';
        switch (signature[i]) {
        case 'I': out += std::to_string(va_arg(args, int)); break;
        case 'J': out += std::to_string(va_arg(args, long long)); break;
        // C passes a float on as a double.
        case 'F': out += floatText(static_cast<float>(va_arg(args, double))); break;
        case 'Z': out += va_arg(args, int) ? "true" : "false"; break;
        case 'L': {
            // The class must be java.lang.String exactly; for another one the call fails before
            // its value is read.
            const std::size_t end = signature.find(';', i);
            if (end == std::string::npos || signature.compare(i, end - i + 1, "Ljava/lang/String;") != 0)
                return false;
            const void* string = va_arg(args, const void*);
            out += quotedText(string ? textOf(string) : nullptr);
            // The loop's own step then passes the semicolon.
            i = end;
            break;
        }
        default: return false;
        }
    }
    json = out + "]";
    return true;
}

} // namespace web
