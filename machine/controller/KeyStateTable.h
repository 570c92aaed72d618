#pragma once

#include <array>
#include <atomic>

namespace nelvo::machine {

// Which keys are held down at this moment, by key code 0..255. The program's
// own key events fill it (the main window's key feeder), and the jog pollers
// read it from their thread or timer; so only keys typed into this program
// ever move the machine. Codes outside 0..255 are never down.
class TKeyStateTable {
public:
  static constexpr int KeyCount = 256;

  TKeyStateTable() = default;
  TKeyStateTable(const TKeyStateTable&) = delete;
  TKeyStateTable& operator=(const TKeyStateTable&) = delete;

  bool IsDown(int keyCode) const;
  // A code outside 0..255 is ignored.
  void SetDown(int keyCode, bool down);
  // Every key counts as released, as when the program loses the focus.
  void Clear();

private:
  std::array<std::atomic<bool>, KeyCount> mDown{};
};

}  // namespace nelvo::machine
