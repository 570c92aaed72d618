#pragma once

#include <string>

namespace nelvo::modeller {

class TTemplateCommandBase;

// A template line is checked when it is read, so that the export never
// meets a line it cannot write. Which values a command is given follows
// its first item, as its reference in the command list does: moves take
// X, Y and Z in items 1 to 3, arcs also I and J in items 4 and 5, feed,
// speed and tool commands and the line number one integer in item 0;
// words such as M30 take none.

// What keeps the filter from writing the command read from a line named
// name; empty when nothing does.
std::string TemplateCommandFault(const std::string& name, const TTemplateCommandBase& command);

// Whether format writes one value of the kind: text around one conversion
// "%" ["-"] [width] ["." precision] "d" or "f"; an integer value may also
// take "f", a real value only "f".
bool FormatSuits(const std::string& format, bool integer);

}  // namespace nelvo::modeller
