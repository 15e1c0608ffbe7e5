/*
 * Builds trace events as JSON text and passes them to one process-wide sink. An event settles at
 * construction whether it records anything; the add overloads turn values into JSON and end in
 * addRaw, and emit hands over the name and the gathered fields.
 */
#include "base/Trace.h"

#include <cmath>
#include <cstdio>

namespace spoke::trace {
namespace {

Sink& sink() {
    static Sink s;
    return s;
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
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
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
    // JSON has no literal for infinity or NaN.
    if (!std::isfinite(value)) return addRaw(key, "null");
    char buf[32];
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
