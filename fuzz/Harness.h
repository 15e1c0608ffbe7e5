#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What every harness shares. A harness is one libFuzzer entry point; the fuzz build links it with
// libFuzzer, the ordinary builds with a driver that feeds it the files of a corpus folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// A finding: says what broke with the engine's last log line on this input (one line, the same
// for every finding of its kind), then the detail of this one, and aborts, so libFuzzer (or the
// test run) keeps the input.
[[noreturn]] void fail(const char* what, const std::string& detail = std::string());

// The bytes with everything outside printable ASCII written as \xNN.
std::string printable(const std::string& bytes);

// Each input starts with no log line said.
void startInput();

// Releases what the input handed to the release pool, as the end of a frame does: without it the
// pool keeps every object of every input until the fuzzer runs out of memory.
void endInput();

// A folder of this process's own under the temporary folder ($TMPDIR), made on first use and
// removed at exit; harnesses write their input there when the reader under test takes a file.
const std::string& scratchFolder();

// Writes the bytes to the file, replacing it.
void writeFile(const std::string& path, const uint8_t* data, size_t size);

// Keeps the engine's log lines off the console (a reader logs every malformed input, and the
// fuzzer feeds it millions) and remembers the last one for a finding's report.
// UNICYCLE_FUZZ_LOG set in the environment shows them, to see what a reader said of one input.
void captureLog();

} // namespace fuzz
