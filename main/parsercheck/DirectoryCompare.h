#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/parsercheck/CompareSession.h"

namespace nelvo::main {

// Appends Path + name of every entry of Path that is not a folder, sorted by
// name so that two folders of the same files list alike. Path ends with "/".
void ListFileDir(const std::string& Path, std::vector<std::string>& FileList);

// The compare window's directory comparison: every output against the
// expected output of the same name, the report's lines, and the second pass
// that shows each mismatched file and waits for "Next".
class TDirectoryCompare {
public:
  struct THooks {
    std::function<void(const std::string&)> info;  // the window's meInfo
    std::function<void(bool)> nextEnabled;         // the "Next" button
    // Waits, pumping events, until "Next" is pressed; unset: no wait.
    std::function<void()> waitForNext;
  };

  enum class TOutcome {
    Compared,      // the report is made
    CountDiffers,  // the folders hold different numbers of files
    NameDiffers,   // a file name differs at the same position
  };

  struct TResult {
    TOutcome outcome = TOutcome::Compared;
    int32_t mismatches = 0;
    std::vector<std::string> report;  // empty unless compared
    std::vector<std::string> mismatchedFiles;
  };

  TDirectoryCompare(TCompareSession& session, THooks hooks);

  // istFolder and sollFolder end with "/"; date and time are the report
  // title's.
  TResult Run(const std::string& istFolder, const std::string& sollFolder, const std::string& date,
              const std::string& time);

private:
  void Info(const std::string& line) const;

  TCompareSession& mSession;
  THooks mHooks;
};

}  // namespace nelvo::main
