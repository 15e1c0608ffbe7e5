#include "Harness.h"

#include "base/Log.h"
#include "base/ReleasePool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// The engine's last log line on this input, silenced or not: what a reader said often tells
// which fault a finding is.
std::string& lastLogLine() {
    static auto* line = new std::string;
    return *line;
}

// The scratch folder, once made.
std::string* scratch = nullptr;

void removeScratch() {
    std::error_code ec;
    if (scratch) fs::remove_all(*scratch, ec);
}

} // namespace

void fail(const char* what, const std::string& detail) {
    const std::string& said = lastLogLine();
    std::fprintf(stderr, "fuzz finding: %s (the engine's last log line: %s)\n", what,
                 said.empty() ? "none" : printable(said).c_str());
    if (!detail.empty()) std::fprintf(stderr, "fuzz detail: %s\n", printable(detail).c_str());
    // The input is what shows the finding; the reader's copy of it goes.
    removeScratch();
    std::abort();
}

std::string printable(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f) {
            text += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            text += escaped;
        }
    }
    return text;
}

const std::string& scratchFolder() {
    if (!scratch) {
        const fs::path path = fs::temp_directory_path() / ("unicycle-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path);
        // Never destroyed: the exit handler that removes the folder runs after static destructors.
        scratch = new std::string(path.string());
        std::atexit(removeScratch);
    }
    return *scratch;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) fail("cannot write the input file", path);
}

void captureLog() {
    const bool shown = std::getenv("UNICYCLE_FUZZ_LOG") != nullptr;
    spoke::setLogSink([shown](const std::string& tag, spoke::LogPriority, const std::string& text) {
        lastLogLine() = text;
        if (shown) std::fprintf(stderr, "%s%s%s\n", tag.c_str(), tag.empty() ? "" : ": ", text.c_str());
    });
}

void startInput() {
    lastLogLine().clear();
}

void endInput() {
    spoke::ReleasePool::shared().drain();
}

} // namespace fuzz
