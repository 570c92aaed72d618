#pragma once

#include <cstddef>
#include <vector>

namespace nelvo::core {
class TCncExG01;
}

namespace nelvo::interp {

// The planner's window of moves, oldest first; the moves are not owned.
// The oldest leaves at every step of a load, so leaving only moves a start
// index: erasing the front of a vector would copy the whole window once per
// move. The storage drops the part before the start once that part is as
// long as the window, which keeps a step's cost independent of the depth.
class TMoveWindow {
public:
  using const_iterator = std::vector<core::TCncExG01*>::const_iterator;

  size_t size() const { return mMoves.size() - mFirst; }
  bool empty() const { return size() == 0; }
  core::TCncExG01* operator[](size_t index) const { return mMoves[mFirst + index]; }
  core::TCncExG01* front() const { return mMoves[mFirst]; }
  core::TCncExG01* back() const { return mMoves.back(); }
  const_iterator begin() const { return mMoves.begin() + static_cast<std::ptrdiff_t>(mFirst); }
  const_iterator end() const { return mMoves.end(); }

  void push_back(core::TCncExG01* move) {
    if (mFirst > 0 && mFirst >= size()) {
      mMoves.erase(mMoves.begin(), mMoves.begin() + static_cast<std::ptrdiff_t>(mFirst));
      mFirst = 0;
    }
    mMoves.push_back(move);
  }
  void pop_front() { ++mFirst; }
  void clear() {
    mMoves.clear();
    mFirst = 0;
  }

private:
  std::vector<core::TCncExG01*> mMoves;
  size_t mFirst = 0;  // moves before it have left the window
};

}  // namespace nelvo::interp
