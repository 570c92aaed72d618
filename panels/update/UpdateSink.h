#pragma once

#include <cstdint>
#include <string>

namespace nelvo::panels {

// The updater's log: lines are numbered so that a download line can be
// finished in place (", OK" or ", ERROR" instead of its dots).
class TUpdateLog {
public:
  virtual ~TUpdateLog() = default;
  // Returns the index of the new line.
  virtual int AddLine(const std::string& line) = 0;
  virtual void ReplaceLine(int index, const std::string& line) = 0;
};

enum class TUpdateButton { Check, Download, ShowReleaseNotes, Install, Abort };

// Everything the updater shows. Calls may come from the worker thread; the
// window marshals them onto its own thread.
class TUpdateSink : public TUpdateLog {
public:
  virtual void SetProgressRange(int64_t maximum) = 0;
  virtual void SetProgress(int64_t position) = 0;
  virtual void SetSpeedText(const std::string& text) = 0;
  virtual void SetButtonEnabled(TUpdateButton button, bool enabled) = 0;
  virtual void SetAbortCaption(const std::string& caption) = 0;
  // Brings the window up when a check starts or a setup file is missing.
  virtual void ShowWindow() {}
};

}  // namespace nelvo::panels
