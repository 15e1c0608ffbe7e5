/*
 * Writes trace events to a file as one JSON object a line, stamped with the current frame number.
 * An open file and an installed sink go together: open sets both, close undoes both.
 */
#include "launcher/TraceFile.h"

#include "base/Log.h"
#include "base/Trace.h"
#include "runtime/SceneRunner.h"

namespace launcher {

std::string traceLine(uint64_t frame, const std::string& event, const std::string& fields) {
    // fields has to be empty or start with a comma, as in ,"file":"a.png", since nothing is put
    // between it and the event.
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
    path_ = path;
    shortWriteLogged_ = false;
    spoke::trace::setSink([this](const std::string& event, const std::string& fields) {
        write(traceLine(spoke::SceneRunner::shared().frameNumber(), event, fields));
    });
    return true;
}

void TraceFile::write(const std::string& line) {
    const bool whole = std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    const bool flushed = std::fflush(file_) == 0;
    if ((whole && flushed) || shortWriteLogged_) return;
    shortWriteLogged_ = true;
    spoke::log("trace: a line could not be written to %s; the trace is incomplete", path_.c_str());
}

void TraceFile::close() {
    if (!file_) return;
    // The sink goes first, so no later event can reach write with a closed file.
    spoke::trace::setSink(nullptr);
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace launcher
