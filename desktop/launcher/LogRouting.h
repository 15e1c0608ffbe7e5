#pragma once
#include <cstdio>
#include <string>

namespace launcher {

// Where the game's log lines go for one run: the console (stderr) shows warnings and errors, or
// every line when verbose; a log file, when one is named, gets every line. Restores the engine's
// own routing (every line to stderr) when it goes.
class LogRouting {
  public:
    LogRouting() = default;
    ~LogRouting();
    LogRouting(const LogRouting&) = delete;
    LogRouting& operator=(const LogRouting&) = delete;

    // Routes the lines; false when the log file cannot be opened for writing (nothing routed).
    bool route(bool verbose, const std::string& logFile);

  private:
    std::FILE* file_ = nullptr;
};

} // namespace launcher
