#pragma once

#include <string>

// Where the Excellon import keeps its settings: "DOZConverter.ini" and four
// snippet files in the data folder.
namespace nelvo::import {

inline constexpr const char* cExcellonSettingsSection = "Settings";

std::string ExcellonSettingsFile();
// "DOZConverter_TxtStartup.txt" and its siblings; index 0 start, 1 before
// and 2 after a tool change, 3 end.
std::string ExcellonSnippetFile(int index);

// The dialog's own key in the reader's file. Read failures give false,
// write failures are reported.
bool ReadLoadToolFileAfterConversion();
void WriteLoadToolFileAfterConversion(bool value);

}  // namespace nelvo::import
