#include "launcher/TraceFile.h"

#include "base/Trace.h"
#include "runtime/SceneRunner.h"

namespace launcher {

std::string traceLine(uint64_t frame, const std::string& event, const std::string& fields) {
    return "{\"frame\":" + std::to_string(frame) + ",\"event\":" + spoke::trace::quote(event) + fields +
           "}\n";
}

TraceFile::~TraceFile() {
    close();
}

bool TraceFile::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    std::FILE* file = file_;
    spoke::trace::setSink([file](const std::string& event, const std::string& fields) {
        const std::string line = traceLine(spoke::SceneRunner::shared().frameNumber(), event, fields);
        std::fwrite(line.data(), 1, line.size(), file);
        std::fflush(file);
    });
    return true;
}

void TraceFile::close() {
    if (!file_) return;
    spoke::trace::setSink(nullptr);
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace launcher
