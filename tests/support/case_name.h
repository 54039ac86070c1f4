#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// Names of parametrized cases, made from each case's readable name so that every build lists the
// same test names: the words in CamelCase, letters and digits only ("empty line ends the file" gives
// "EmptyLineEndsTheFile"). Other characters separate words. GoogleTest refuses an empty or repeated
// name when the suite is instantiated, so two cases cannot end up under one name.
inline std::string CaseTestName(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!lower && !upper && !digit) {
            wordStart = true;
            continue;
        }
        name += wordStart && lower ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over a table of cases with a `name` field.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return CaseTestName(info.param.name);
    }
};
