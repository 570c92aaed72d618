#pragma once

#include <cstddef>

namespace nelvo::core {

// Memory for program objects. A million-line load makes two million small
// objects on the processing thread; taken one by one from the general heap,
// a worker thread's arena grows a page at a time and every object pays a
// block header. Here each thread cuts its objects one after another out of
// a chunk of its own (2 MiB, aligned to its size, so an object finds its
// chunk by masking its address), and a chunk goes back to the system when
// its last object is freed, from whichever thread frees it. Objects larger
// than a small limit, and every object under the address sanitizer (so it
// still sees each object's lifetime), come from the general heap.
class TObjectArena {
public:
  static constexpr size_t ChunkSize = size_t{2} << 20;
  static constexpr size_t LargestObject = 4096;  // bytes; larger ones go to the heap
  static constexpr size_t Alignment = 8;         // enough for every program object

  static void* Allocate(size_t size);
  // Size as given to Allocate, or that of a base class: only an object's
  // side of LargestObject counts.
  static void Release(void* object, size_t size) noexcept;
};

}  // namespace nelvo::core
