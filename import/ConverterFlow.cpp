#include "import/ConverterFlow.h"

namespace nelvo::import {

std::vector<std::string> ConverterHeader(const std::string& inFileName) {
  return {
      "; NELVO CNC",
      "; Conversion of file: " + inFileName + " to CNC-code",
      "; Conversion done by NelvoDesk",
      "; The file can be executed on a CNC-Machine",
      kMakerLines[0],
      kMakerLines[1],
      "; " + std::string(46, '-'),
      ";",
  };
}

}  // namespace nelvo::import
