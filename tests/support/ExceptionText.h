#pragma once

#include <exception>
#include <string>

namespace nelvo::test {

// The message of what f throws, or "no exception", so a test can compare
// the exact text the operator would see. An exception that is no E goes on
// to the test, which fails on it.
template <typename E = std::exception, typename F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  return "no exception";
}

}  // namespace nelvo::test
