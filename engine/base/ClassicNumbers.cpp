#include "base/ClassicNumbers.h"

namespace spoke {
namespace {

// Made once and never freed: threads may still be using it while the process ends.
locale_t classicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

} // namespace

ClassicNumbers::ClassicNumbers() : previous_(uselocale(classicLocale())) {}

ClassicNumbers::~ClassicNumbers() {
    uselocale(previous_);
}

} // namespace spoke
