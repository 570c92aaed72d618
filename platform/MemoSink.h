#pragma once

#include <string>

namespace nelvo::platform {

// Where a component writes its diagnostic lines: a window's memo, the debug
// window, a test's recorder. Components hold it without owning it; whoever
// binds a sink keeps it alive for as long as it is bound. Lines may arrive
// from worker threads, so a sink shared across threads guards itself.
class TMemoSink {
public:
  virtual ~TMemoSink() = default;
  virtual void addLine(const std::string& line) = 0;
};

}  // namespace nelvo::platform
