/*
 * Holds the check marks behind a debug menu and returns, for each click, the switch events to
 * raise.
 */
#include "panels/DebugSources.h"

#include "platform/Translate.h"

namespace nelvo::panels {

std::vector<TDebugSwitch> TDebugSources::Activation() const {
  return {{TDebugSource::Driver, Checked(TDebugSource::Driver)},
          {TDebugSource::OutputGen, Checked(TDebugSource::OutputGen)},
          {TDebugSource::Main, Checked(TDebugSource::Main)}};
}

TDebugSwitch TDebugSources::Toggle(TDebugSource source) {
  bool& checked = mChecked[static_cast<size_t>(source)];
  checked = !checked;
  return {source, checked};
}

// mAll is a state of its own, not derived from the three checks: they start checked while it
// starts false, so the first call switches all three on. Toggle does not touch mAll.
std::vector<TDebugSwitch> TDebugSources::ToggleAll() {
  mAll = !mAll;
  for (bool& checked : mChecked) {
    checked = mAll;
  }
  return {{TDebugSource::Main, mAll}, {TDebugSource::OutputGen, mAll}, {TDebugSource::Driver, mAll}};
}

std::string TDebugSources::EnableItemCaption() const {
  return platform::tr(mDebugEnabled ? "Disable mDebugEnabled" : "DebugEnabled");
}

std::string TDebugSources::EnableLine() const {
  return platform::tr(mDebugEnabled ? "mDebugEnabled running.." : "mDebugEnabled stopped...");
}

}  // namespace nelvo::panels
