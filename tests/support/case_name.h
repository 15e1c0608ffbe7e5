#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>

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

// Names a parametrised case after its `name` field, with every character a test name may not
// hold ("wholly left", "child's anchor moved") written as '_'.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};
