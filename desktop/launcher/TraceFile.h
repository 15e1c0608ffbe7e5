#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace launcher {

// One trace line: {"frame":N,"event":"name"<fields>} with the fields as the engine hands
// them over (JSON text starting with a comma, or nothing), and a newline.
std::string traceLine(uint64_t frame, const std::string& event, const std::string& fields);

// The trace file: while open it is the engine's trace sink, and every event becomes a line
// stamped with the scene runner's frame number. Each line is flushed as it is written, so a
// run that dies still leaves everything up to its last moment. A line that cannot be written
// whole (a full disk) is an output failure (OutputFailures.h), said once a file; the run goes on,
// and at the close the cut-short file is renamed to say it is incomplete.
class TraceFile {
  public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Creates (or truncates) the file and installs the sink; false when it cannot be written.
    bool open(const std::string& path);
    // Removes the sink and closes the file.
    void close();

  private:
    void write(const std::string& line);

    std::FILE* file_ = nullptr;
    std::string path_;
    bool cutShort_ = false;
};

} // namespace launcher
