#pragma once
#include <locale.h>

namespace spoke {

// While one lives, the C library's number formatting and reading on this thread (printf, strtod,
// sscanf) is the "C" locale's: "0.5", never "0,5", whatever locale the process has. The embedded
// JVM sets the user's locale for the whole process as it starts, and the trace, scripts, dumps,
// recordings and log lines must read the same on every machine.
class ClassicNumbers {
  public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

  private:
    locale_t previous_;
};

} // namespace spoke
