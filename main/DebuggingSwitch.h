#pragma once

#include <string>

#include "platform/MemoSink.h"

namespace nelvo::main {

// The menu item "Enable debugging": its check state is the program's
// debugging switch; each toggle re-captions the item and tells the memo.
class TDebuggingSwitch {
public:
  bool Checked() const { return checked_; }
  const std::string& Caption() const { return caption_; }

  // mnuEnableDebuggingClick.
  void Toggle(platform::TMemoSink& memo);
  // The first read: checked opposite to the stored value and toggled back,
  // so every start logs one of the two lines.
  void ApplyStored(bool stored, platform::TMemoSink& memo);

private:
  bool checked_ = false;
  std::string caption_ = "Enable debugging";
};

}  // namespace nelvo::main
