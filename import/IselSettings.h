#pragma once

#include <string>

// Where the isel reader keeps its settings.
namespace nelvo::import {

inline constexpr const char* cIselSettingsSection = "ISELFILEREADER";

// "IselFileReader.ini" in the data folder.
std::string IselSettingsFile();

}  // namespace nelvo::import
