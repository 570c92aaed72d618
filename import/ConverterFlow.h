#pragma once

#include <array>
#include <string>
#include <vector>

namespace nelvo::import {

// The two header lines of every converted program that name its maker.
inline constexpr std::array<const char*, 2> kMakerLines = {
    "; Made with NelvoDesk, the NELVO machine-control suite",
    "; (c) the NELVO developers, all rights reserved",
};

// The comment lines a converted program of the HPGL and Excellon converters
// opens with, the input named as given.
std::vector<std::string> ConverterHeader(const std::string& inFileName);

}  // namespace nelvo::import
