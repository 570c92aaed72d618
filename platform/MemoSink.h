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
  // Continues the last line with text (progress dots, a closing "success"),
  // or makes text the first line of an empty sink. A sink that cannot edit
  // its lines shows text as a line of its own.
  virtual void appendToLastLine(const std::string& text) { addLine(text); }
};

}  // namespace nelvo::platform
