#pragma once

#include <cstddef>

namespace nelvo::test {

// Records the largest single allocation made while it lives, so a test can
// show that damaged input is refused before memory is asked for it. The
// platform test program replaces the global operator new for this.
class AllocationWatch {
public:
  AllocationWatch();
  ~AllocationWatch();
  AllocationWatch(const AllocationWatch&) = delete;
  AllocationWatch& operator=(const AllocationWatch&) = delete;

  size_t Largest() const;
};

}  // namespace nelvo::test
