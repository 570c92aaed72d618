#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "view/Colors.h"

namespace nelvo::panels {

// What one control of a panel shows. Picture -1 is "no picture"; it indexes
// the image list of its control.
struct TControlLook {
  bool enabled = true;
  int picture = -1;
  std::string hint;
  int group = 0;
  bool down = false;
  std::string text;
  view::TColor textColor = view::clBlack;
  view::TColor bkColor = view::clBtnFace;
  int position = 0;  // sliders only, 0..1000

  bool operator==(const TControlLook&) const = default;
};

// The looks of all controls of a panel, indexed by the panel's control
// enumeration. Change applies an edit and tells whether anything changed,
// so a panel can tell its window once per real change.
template <typename E, size_t N>
class TControlLooks {
public:
  const TControlLook& operator[](E control) const { return mLooks[static_cast<size_t>(control)]; }
  TControlLook& Design(E control) { return mLooks[static_cast<size_t>(control)]; }

  template <typename F>
  bool Change(E control, F&& edit) {
    TControlLook& look = mLooks[static_cast<size_t>(control)];
    TControlLook changed = look;
    edit(changed);
    if (changed == look) {
      return false;
    }
    look = std::move(changed);
    return true;
  }

private:
  std::array<TControlLook, N> mLooks;
};

}  // namespace nelvo::panels
