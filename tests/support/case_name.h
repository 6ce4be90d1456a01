// Test names for a table of cases from each case's `name`, every character that may not
// stand in a test name made '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace selfdoc::testing {

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.name;
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

}  // namespace selfdoc::testing
