#include "Utils/CommonFunction.h"

#include <ctime>

int CommonFunction::getEntryReleaseDate() {
    std::tm release{};
    release.tm_year = 2013 - 1900;
    release.tm_mon = 8; // September, counted from January = 0
    release.tm_mday = 9;
    release.tm_isdst = -1; // whether summer time applies is the C library's call
    return static_cast<int>(std::mktime(&release));
}
