#pragma once

#include <cstddef>
#include <memory>

#include "core/CVector.h"

namespace nelvo::core {

// A point owned by its program object and held inside it: present or absent
// like an owning pointer, and used like one, but without a heap object of
// its own. A program of a million moves would otherwise spend two
// allocations per move on its points. The object is never moved in memory
// (program objects live on the heap), so the address of a present point
// stays valid as long as its owner and the point's presence last.
class TOwnedPoint {
public:
  TOwnedPoint() = default;
  // A copy of the point, or absent without one.
  explicit TOwnedPoint(const TCVector* point) { assign(point); }
  // Taking over another's point leaves the other absent, as with an owning
  // pointer.
  TOwnedPoint(TOwnedPoint&& other) noexcept { take(other); }
  TOwnedPoint& operator=(TOwnedPoint&& other) noexcept {
    if (this != &other) {
      take(other);
    }
    return *this;
  }
  TOwnedPoint(const TOwnedPoint&) = delete;
  TOwnedPoint& operator=(const TOwnedPoint&) = delete;

  TOwnedPoint& operator=(const TCVector& point) {
    mPoint = point;
    mPresent = true;
    return *this;
  }
  // A point made elsewhere: its value is kept, the heap object goes.
  TOwnedPoint& operator=(const std::unique_ptr<TCVector>& point) {
    assign(point.get());
    return *this;
  }
  TOwnedPoint& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  void reset() {
    mPoint = TCVector();
    mPresent = false;
  }

  TCVector* get() { return mPresent ? &mPoint : nullptr; }
  const TCVector* get() const { return mPresent ? &mPoint : nullptr; }
  TCVector* operator->() { return &mPoint; }
  const TCVector* operator->() const { return &mPoint; }
  TCVector& operator*() { return mPoint; }
  const TCVector& operator*() const { return mPoint; }
  explicit operator bool() const { return mPresent; }
  bool operator==(std::nullptr_t) const { return !mPresent; }

private:
  void assign(const TCVector* point) {
    if (point != nullptr) {
      *this = *point;
    } else {
      reset();
    }
  }
  void take(TOwnedPoint& other) {
    mPoint = other.mPoint;
    mPresent = other.mPresent;
    other.reset();
  }

  TCVector mPoint;
  bool mPresent = false;
};

}  // namespace nelvo::core
