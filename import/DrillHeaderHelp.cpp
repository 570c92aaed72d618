/*
 * Holds one fixed text, line by line, and hands out a reference to it; nothing is computed and
 * nothing is read from disk.
 */
#include "import/DrillHeaderHelp.h"

namespace nelvo::import {

const std::vector<std::string>& DrillHeaderHelpLines() {
  // A function-local static is built on the first call, so start-up code elsewhere cannot meet it
  // unbuilt. The reference stays valid until the program's statics are destroyed, and callers
  // share the one const vector.
  static const std::vector<std::string> lines = {
      "Format for Gerber tool definition:",
      "M72   ; eigther M72 = diameter as inch-value, M71 diameter as metric value",
      "M48   ; start of tool definition ",
      "T1 F00 S00 C0.024 N\"Bohrer 3 mm\" H1000",
      "T2 F00 S00 C0.028",
      "T3 F00 S00 C0.032",
      "T4 F00 S00 C0.034",
      "T5 F00 S00 C0.035",
      "T6 F00 S00 C0.036",
      "T7 F00 S00 C0.038",
      "T8 F00 S00 C0.040",
      "T9 F00 S00C 0.043",
      "T1 0F00 S00 C0.044",
      "T11 F00 S00 C0.110",
      "T12 F00 S00 C0.125",
      "%",
      "T01",
      "X08001Y0519",
      "X08051",
      " X08101",
      "X08192Y0596",
      " ...",
      "T   tool number",
      "N   name of the tool",
      "C   diameter of the tool",
      "H   height of the tool in mm",
      "S   spindle speed of tool",
      "F    feed",
      "%   end of tool definition",
      ";    comment ",
      "",
      "Comments are allowed, all characters after \";\"-characters are ignored",
      "optional parametes for tool definition",
  };
  return lines;
}

}  // namespace nelvo::import
