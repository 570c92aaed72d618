/*
 * Keeps a short text in a 16-byte object, where the length in the last byte alone decides whether
 * the leading bytes are characters or an owning pointer. Init builds either form over storage that
 * it expects to own nothing, so assignment runs Free first, and View reads both forms back.
 */
#include "core/HintText.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

namespace nelvo::core {

static_assert(sizeof(THintText) == 16);

void THintText::Init(std::string_view text) {
  // Hints are cut to 30 characters before they get here; a longer text is
  // cut to what the length byte holds.
  const size_t size = std::min<size_t>(text.size(), std::numeric_limits<unsigned char>::max());
  mStorage[kSizeByte] = static_cast<unsigned char>(size);
  if (size <= InlineBytes) {
    std::memcpy(mStorage, text.data(), size);
    return;
  }
  auto* heap = new (mStorage) std::unique_ptr<char[]>(std::make_unique<char[]>(size));
  std::memcpy(heap->get(), text.data(), size);
}

void THintText::Free() {
  if (OnHeap()) {
    // The pointer was built by placement new inside mStorage, so its destructor has to be called
    // by hand to release the array.
    Heap().~unique_ptr();
  }
  mStorage[kSizeByte] = 0;
}

THintText& THintText::operator=(const THintText& other) {
  if (this != &other) {
    *this = other.View();
  }
  return *this;
}

THintText& THintText::operator=(std::string_view text) {
  const std::string_view own = View();
  // std::less orders pointers even into unrelated arrays, which the built-in comparison does not
  // promise.
  const std::less<const char*> before;
  if (!text.empty() && !before(text.data(), own.data()) &&
      before(text.data(), own.data() + own.size())) {
    // The text lies inside this hint: copy it out before freeing.
    const std::string copy(text);
    Free();
    Init(copy);
    return *this;
  }
  Free();
  Init(text);
  return *this;
}

std::string_view THintText::View() const {
  if (OnHeap()) {
    return std::string_view(Heap().get(), Size());
  }
  return std::string_view(reinterpret_cast<const char*>(mStorage), Size());
}

std::unique_ptr<char[]>& THintText::Heap() {
  return *std::launder(reinterpret_cast<std::unique_ptr<char[]>*>(mStorage));
}

const std::unique_ptr<char[]>& THintText::Heap() const {
  return *std::launder(reinterpret_cast<const std::unique_ptr<char[]>*>(mStorage));
}

}  // namespace nelvo::core
