#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace spoke::trace {

// One trace event under construction: a JSON object whose "event" field is set at creation;
// the desktop launcher's sink adds the frame number and writes the line. When no sink is
// installed (the game in a window, most tests) building and emitting an event costs nothing
// but the check.
class Event {
  public:
    explicit Event(std::string_view name);
    Event& add(std::string_view key, std::string_view value);
    Event& add(std::string_view key, const char* value) { return add(key, std::string_view(value)); }
    Event& add(std::string_view key, const std::string& value) { return add(key, std::string_view(value)); }
    Event& add(std::string_view key, bool value);
    Event& add(std::string_view key, int value) { return add(key, static_cast<long long>(value)); }
    Event& add(std::string_view key, unsigned value) { return add(key, static_cast<long long>(value)); }
    Event& add(std::string_view key, long long value);
    Event& add(std::string_view key, long value) { return add(key, static_cast<long long>(value)); }
    Event& add(std::string_view key, double value);
    Event& add(std::string_view key, float value) { return add(key, static_cast<double>(value)); }
    // A field whose value is already JSON text (an array, a nested object).
    Event& addRaw(std::string_view key, std::string_view json);
    // Hands the event to the sink.
    void emit();

  private:
    bool on_;
    std::string name_;
    std::string fields_; // ,"key":value pairs
};

// The sink receives the event name and the fields as JSON text starting with a comma
// (for example ,"op":"playMusic","file":"BGM_Title.mp3"), or nothing at all.
using Sink = std::function<void(const std::string& event, const std::string& fields)>;
void setSink(Sink sink);
bool enabled();

// JSON string literal of a text, quotes included.
std::string quote(std::string_view text);

} // namespace spoke::trace
