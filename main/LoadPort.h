#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CVector.h"

namespace nelvo::main {

// What the progress window shows of a running load.
struct TLoadProgress {
  int32_t LineBar = 0;       // percent
  int32_t PathBar = 0;       // percent
  int32_t LookAheadBar = 0;  // percent
  int32_t State = 0;         // pass state, 3 once the planner runs
  int32_t Warnings = 0;
  int32_t Errors = 0;
};

// The screen side of a program load: the progress and result windows, the
// message boxes, the caption and status bar, the preview and the listing.
// Every operation of the base does nothing, so a test overrides only what
// it watches.
class LoadPort {
public:
  virtual ~LoadPort() = default;

  virtual void SetCaption(const std::string& /*caption*/) {}
  // Status bar panel index (0-based), text.
  virtual void SetStatusPanel(int /*index*/, const std::string& /*text*/) {}
  // Stops and resets the job stopwatch; returns its elapsed-time text.
  virtual std::string ResetStopwatch() { return "0.0"; }

  virtual void ShowProgress(bool /*closeAfterProcessing*/) {}
  virtual void UpdateProgress(const TLoadProgress& /*progress*/) {}
  // The operator pressed Cancel.
  virtual bool ProgressCancelled() { return false; }
  // The state of "Close dialog after processing".
  virtual bool ProgressCloseAfter() const { return false; }
  virtual void CloseProgress() {}

  // The result window, modal.
  virtual void ShowResult(const std::vector<std::string>& /*lines*/) {}
  // A plain message box, modal.
  virtual void ShowMessage(const std::string& /*text*/) {}
  // frmMessage filled with lines, shown without waiting.
  virtual void ShowInformation(const std::vector<std::string>& /*lines*/) {}

  // Draws the interpreter's command list into the preview.
  virtual void ShowCncFile() {}
  // Loads the program text into the listing.
  virtual void LoadListing() {}
  virtual void MoveSpindleModel(const core::TCVector& /*position*/) {}
  virtual void RepaintView() {}
};

}  // namespace nelvo::main
