#pragma once

#include <functional>
#include <string>
#include <vector>

#include "main/parsercheck/CompareSession.h"
#include "main/parsercheck/DirectoryCompare.h"

namespace nelvo::main {

// Interprets one input of the check and lets the interpreter write its dump
// to the input's folder + "IstOutput/ParserCmd_" + the input's name. The main
// window does it as a program load; the headless check runs nelvo-parse.
class ParserCheckProcessor {
public:
  virtual ~ParserCheckProcessor() = default;
  virtual void ProcessInput(const std::string& inputFile) = 0;
};

// The date and time a report is titled and named with.
struct TReportTime {
  std::string date;   // the short date, for the title
  std::string time;   // the short time, for the title
  std::string stamp;  // "yyyymmdd_hhmmss", for the file name
  static TReportTime Now();
};

// The parser regression check: the program folder's inputs are copied to
// the data folder's Examples/Verification/, each is interpreted there with
// its old dump deleted first, and the dumps written are compared with the
// program folder's reviewed ones. It writes below that work folder and the
// two reports only.
class TParserCheckRun {
public:
  struct THooks {
    std::function<void(const std::string&)> info;         // meInfo
    std::function<void(const std::string&)> showMessage;  // a message box
    TDirectoryCompare::THooks compare;                    // the compare window's
    std::function<void()> showCompareWindow;
    std::function<void()> closeCompareWindow;
  };

  enum class TOutcome {
    NotAllowed,    // no verification folder beside the program
    NotPrepared,   // the work folder could not be made
    NoInputs,      // nothing to interpret: no comparison, no report
    Success,       // report written (or tried): no mismatch
    Mismatch,      // report written (or tried): outputs differ
    FoldersDiffer  // the file lists differ: no report, window left open
  };

  TParserCheckRun(TCompareSession& session, ParserCheckProcessor& processor, THooks hooks);

  // programFolder and appDataFolder end with "/".
  TOutcome Run(const std::string& programFolder, const std::string& appDataFolder,
               const TReportTime& when);

  // Copies the regular files of verificationFolder into workFolder
  // (overwriting) and makes workFolder/IstOutput/; false after a message.
  static bool PrepareWorkFolder(const std::string& verificationFolder,
                                const std::string& workFolder,
                                const std::function<void(const std::string&)>& info);
  // Interprets every input of workFolder in name order, each input's old
  // dump deleted first so that a failed parse cannot leave a passing one;
  // returns the inputs.
  static std::vector<std::string> ProcessInputs(const std::string& workFolder,
                                                ParserCheckProcessor& processor);
  // The report as "Parser" + stamp + ".txt" and again as "Parser.txt".
  static bool SaveReport(const std::string& programFolder, const std::string& stamp,
                         const std::vector<std::string>& report);

private:
  void Info(const std::string& line) const;

  TCompareSession& mSession;
  ParserCheckProcessor& mProcessor;
  THooks mHooks;
};

}  // namespace nelvo::main
