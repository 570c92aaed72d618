// nelvo-write-r0-default: writes the default reference procedure, the one
// the reference move creates as "R0.txt", into FILE; the build places it
// beside NelvoDesk as "R0_Default.txt", so every path to a first "R0.txt"
// gives the same procedure.
//
//   nelvo-write-r0-default FILE
//
// Exit status: 0 when written, 1 when the file could not be written, 2 on a
// wrong command line.

#include <cstring>
#include <iostream>

#include "core/CR0MoveProc.h"
#include "core/TextFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nelvo-write-r0-default FILE\n";
    return 2;
  }
  if (const int error = nelvo::core::SaveTextLines(argv[1], nelvo::core::DefaultR0Lines())) {
    std::cerr << "nelvo-write-r0-default: " << argv[1] << ": " << std::strerror(error) << '\n';
    return 1;
  }
  return 0;
}
