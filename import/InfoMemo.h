#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/MemoSink.h"

namespace nelvo::import {

// A converter dialog's progress memo: keeps its lines and passes each one
// on to the window showing them.
struct TInfoMemo : platform::TMemoSink {
  void addLine(const std::string& line) override {
    lines.push_back(line);
    if (listener) {
      listener(line);
    }
  }

  std::vector<std::string> lines;
  std::function<void(const std::string&)> listener;
};

}  // namespace nelvo::import
