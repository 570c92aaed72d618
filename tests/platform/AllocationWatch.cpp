#include "tests/platform/AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gWatching{false};
std::atomic<size_t> gLargest{0};
}  // namespace

void* operator new(size_t size) {
  if (gWatching.load(std::memory_order_relaxed)) {
    size_t seen = gLargest.load(std::memory_order_relaxed);
    while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
    }
  }
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
// The library's temporary buffers (std::stable_sort) come from the nothrow
// form; it must take memory where the replaced delete gives it back.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace nelvo::test {

AllocationWatch::AllocationWatch() {
  gLargest = 0;
  gWatching = true;
}

AllocationWatch::~AllocationWatch() {
  gWatching = false;
}

size_t AllocationWatch::Largest() const {
  return gLargest.load();
}

}  // namespace nelvo::test
