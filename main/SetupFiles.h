#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nelvo::main {

// The small G-code programs behind the machine-setup commands, kept in the
// application-data folder: the manual tool change and the reference run.
// Each is loaded like any program, so the operator may edit them; only the
// tool word on line 2 of the tool-change program is ours.
namespace setupfiles {

inline constexpr const char* kToolChange = "TcChange.txt";
inline constexpr const char* kR0Move = "R0Move.txt";
inline constexpr const char* kR0 = "R0.txt";

// The tool-change program written when none can be read; line 2 is the
// placeholder of the tool word.
std::vector<std::string> DefaultToolChangeLines();
std::vector<std::string> DefaultR0MoveLines();

}  // namespace setupfiles

// Puts "T" + newTool on line 2 of the tool-change program fileName, keeping
// every other line; a file that cannot be read becomes the default program,
// and one of fewer than two lines is padded with empty lines. True on
// failure, after the two error boxes.
bool WriteToolChangeFile(const std::string& fileName, int32_t newTool);

// Writes each reference file of dir (with its trailing "/") that is missing,
// independently of the other. A failed write raises platform::EStreamError.
void EnsureReferenceFiles(const std::string& dir);

}  // namespace nelvo::main
