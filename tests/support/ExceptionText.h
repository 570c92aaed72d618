#pragma once

#include <exception>
#include <string>

namespace nelvo::test {

// The message of what f throws, or "no exception", so a test can compare
// the exact text the operator would see.
template <typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace nelvo::test
