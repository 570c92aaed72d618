#include "core/ObjectArena.h"

#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace nelvo::core {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUseHeap = true;
#else
constexpr bool kUseHeap = false;
#endif
#else
constexpr bool kUseHeap = false;
#endif

// The start of every chunk. `live` counts the chunk's objects plus one while
// a thread still cuts from it; whoever brings it to 0 unmaps the chunk.
struct TChunk {
  std::atomic<size_t> live{1};
};
constexpr size_t kHeaderSize = 64;
static_assert(sizeof(TChunk) <= kHeaderSize);

TChunk* ChunkOf(void* object) {
  const auto address = reinterpret_cast<uintptr_t>(object);
  return reinterpret_cast<TChunk*>(address & ~(uintptr_t{TObjectArena::ChunkSize} - 1));
}

void Unmap(uintptr_t begin, uintptr_t end) {
  if (end > begin) {
    ::munmap(reinterpret_cast<void*>(begin), end - begin);
  }
}

TChunk* MapChunk() {
  constexpr size_t size = TObjectArena::ChunkSize;
  // Twice the size, then the aligned middle is kept.
  void* raw = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) {
    throw std::bad_alloc();
  }
  const auto begin = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (begin + size - 1) & ~(uintptr_t{size} - 1);
  Unmap(begin, aligned);
  Unmap(aligned + size, begin + 2 * size);
  // A chunk is filled from its start to its end, so all its pages are made
  // present in one call instead of one fault each as objects are cut: a
  // million-line load takes about half the time to get its memory. Only a
  // hint; where the kernel lacks it, the pages fault in as before.
  ::madvise(reinterpret_cast<void*>(aligned), size, MADV_POPULATE_WRITE);
  return new (reinterpret_cast<void*>(aligned)) TChunk;
}

void Drop(TChunk* chunk) noexcept {
  if (chunk->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    chunk->~TChunk();
    ::munmap(chunk, TObjectArena::ChunkSize);
  }
}

// The chunk a thread cuts from; dropped when the thread ends.
struct TCursor {
  TChunk* chunk = nullptr;
  char* next = nullptr;
  char* end = nullptr;

  TCursor() = default;
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;
  ~TCursor() {
    if (chunk != nullptr) {
      Drop(chunk);
    }
  }

  void* Cut(size_t size) {
    if (chunk == nullptr || static_cast<size_t>(end - next) < size) {
      TChunk* fresh = MapChunk();
      if (chunk != nullptr) {
        Drop(chunk);
      }
      chunk = fresh;
      next = reinterpret_cast<char*>(fresh) + kHeaderSize;
      end = reinterpret_cast<char*>(fresh) + TObjectArena::ChunkSize;
    }
    void* object = next;
    next += size;
    chunk->live.fetch_add(1, std::memory_order_relaxed);
    return object;
  }
};

thread_local TCursor tCursor;

size_t Rounded(size_t size) {
  return (size + TObjectArena::Alignment - 1) & ~(TObjectArena::Alignment - 1);
}

}  // namespace

void* TObjectArena::Allocate(size_t size) {
  if (kUseHeap || size > LargestObject) {
    return ::operator new(size);
  }
  return tCursor.Cut(Rounded(size));
}

void TObjectArena::Release(void* object, size_t size) noexcept {
  if (object == nullptr) {
    return;
  }
  if (kUseHeap || size > LargestObject) {
    // Unsized: a class derived without declaring its kind reports its
    // base's size, which still tells arena from heap but is not its own.
    ::operator delete(object);
    return;
  }
  Drop(ChunkOf(object));
}

}  // namespace nelvo::core
