#pragma once

#include <memory>
#include <utility>

#include "core/CncBase.h"

namespace nelvo::core::test {

// Builds a T at the end of an owning list and returns it, still owned by the
// list, so a test can compare what a node finds with what it was given.
template <class T, class... Args>
T* Append(TCncObjectList& list, Args&&... args) {
  auto object = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = object.get();
  list.push_back(std::move(object));
  return raw;
}

}  // namespace nelvo::core::test
