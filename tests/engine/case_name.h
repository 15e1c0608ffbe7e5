#pragma once
#include <cctype>
#include <string>

namespace spoke {

// A test case name from a regression file's name: "index_key_differs.sqlite" gives
// "IndexKeyDiffers".
inline std::string caseNameOf(const std::string& file) {
    std::string name;
    bool upper = true;
    for (char c : file.substr(0, file.find('.'))) {
        if (c != '_') name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = c == '_';
    }
    return name;
}

} // namespace spoke
