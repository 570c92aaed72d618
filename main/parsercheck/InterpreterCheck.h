#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "main/parsercheck/ParserCheckRun.h"

namespace nelvo::interp {
class TCncProcessor;
class TLAHBuffer;
}  // namespace nelvo::interp

namespace nelvo::main {

// What the main window lends the check while it processes one input.
class ParserCheckHost {
public:
  virtual ~ParserCheckHost() = default;
  // Program loading's ProcessFile: 0 done (also after a reported exception),
  // 1 cancelled, 2 stopped after more than 20 errors. It must have stopped
  // and joined its worker before it returns.
  virtual int32_t ProcessFile(const std::string& file) = 0;
  // Keeps the window's events going while a worker runs.
  virtual void ProcessEvents() = 0;
  // The second run's progress window, its cancel and its closing.
  virtual void ShowSecondRun() {}
  virtual bool SecondRunCancelled() { return false; }
  virtual void CloseSecondRun() {}
  // Past 20 errors: progress hidden, isometric view, the memo line and the
  // result window.
  virtual void ShowErrorStop(const std::string& file) = 0;
};

// One input of the check on the main window's interpreter and planner:
// start values, program loading, the second run and the dump.
class TInterpreterCheck : public ParserCheckProcessor {
public:
  static constexpr int32_t MaxErrors = 20;

  TInterpreterCheck(interp::TCncProcessor& cnc, interp::TLAHBuffer& planner, ParserCheckHost& host,
                    std::function<void(const std::string&)> memo);

  void ProcessInput(const std::string& inputFile) override;

private:
  void RunSecondPass(const std::string& inputFile);

  interp::TCncProcessor& mCnc;
  interp::TLAHBuffer& mPlanner;
  ParserCheckHost& mHost;
  std::function<void(const std::string&)> mMemo;
};

}  // namespace nelvo::main
