#pragma once

#include <string>
#include <utility>
#include <vector>

namespace nelvo::panels {

enum class TDebugSource { Main, OutputGen, Driver };

// One event the debug window raises: which source, switched on or off.
using TDebugSwitch = std::pair<TDebugSource, bool>;

// The debug window's menu without the window: the three source switches,
// "All debug sources" and the debugging flag, and the events each click
// raises, in the order they are raised.
class TDebugSources {
public:
  bool Checked(TDebugSource source) const { return mChecked[static_cast<size_t>(source)]; }
  bool AllChecked() const { return mAll; }
  bool DebugEnabled() const { return mDebugEnabled; }

  // Each activation of the window tells every source its state.
  std::vector<TDebugSwitch> Activation() const;
  // One source item clicked: its check inverts.
  TDebugSwitch Toggle(TDebugSource source);
  // "All debug sources" clicked: it inverts and gives all three its state.
  std::vector<TDebugSwitch> ToggleAll();

  // "Enable debug" clicked: the flag inverts. The item's new caption and
  // the line the window shows follow from the new state.
  void ToggleDebugEnabled() { mDebugEnabled = !mDebugEnabled; }
  std::string EnableItemCaption() const;
  std::string EnableLine() const;

private:
  bool mChecked[3] = {true, true, true};
  bool mAll = false;
  bool mDebugEnabled = false;
};

}  // namespace nelvo::panels
