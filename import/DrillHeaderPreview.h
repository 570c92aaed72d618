#pragma once

#include <cstdint>
#include <string>

#include "import/DrillHeaderParser.h"

namespace nelvo::import {

// What the "New tool definition" window holds apart from its controls: the
// header read into the grid and the memo, and the operator's answer. Its
// caller shows it only when OpenTools gave kHeaderRead, and copies the rows
// only when the answer is "accept".
class TDrillHeaderPreview {
public:
  // The result text "accept" leaves after the accept button.
  static constexpr const char* kAccept = "accept";

  // Reads the header of fileName afresh; never raises.
  int32_t OpenTools(const std::string& fileName);

  const TToolHeaderGrid& Grid() const { return mParser.Grid(); }
  // The operator may edit cells before accepting.
  TToolHeaderGrid& Grid() { return mParser.Grid(); }
  const std::string& MemoText() const { return mParser.MemoText(); }

  void Accept() { mResult = kAccept; }
  // Empty until accepted; a reject leaves it so.
  const std::string& Result() const { return mResult; }
  bool Accepted() const { return mResult == kAccept; }

private:
  TDrillHeaderParser mParser;
  std::string mResult;
};

}  // namespace nelvo::import
