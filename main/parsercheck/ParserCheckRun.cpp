/*
 * Runs the whole parser check: copies the inputs to a work folder, has each one interpreted,
 * compares the dumps with the expected ones and saves a report. Run calls PrepareWorkFolder,
 * ProcessInputs, TDirectoryCompare and SaveReport in that order, and each stage can end the run
 * with its own outcome. The stages hand over their results through files in the work folder, so
 * the order matters.
 */
#include "main/parsercheck/ParserCheckRun.h"

#include <ctime>
#include <filesystem>

#include "main/parsercheck/TextLines.h"

namespace nelvo::main {

namespace fs = std::filesystem;

namespace {

std::string Formatted(const std::tm& when, const char* format) {
  char text[64];
  // strftime returns 0 when the text does not fit, which gives an empty string.
  const size_t length = std::strftime(text, sizeof text, format, &when);
  return std::string(text, length);
}

}  // namespace

TReportTime TReportTime::Now() {
  // The clock is read once, so title and file name describe the same moment.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {Formatted(local, "%x"), Formatted(local, "%X"), Formatted(local, "%Y%m%d_%H%M%S")};
}

TParserCheckRun::TParserCheckRun(TCompareSession& session, ParserCheckProcessor& processor,
                                 THooks hooks)
    : mSession(session), mProcessor(processor), mHooks(std::move(hooks)) {
  // Both write into the same memo unless told otherwise.
  if (!mHooks.compare.info) {
    mHooks.compare.info = mHooks.info;
  }
}

void TParserCheckRun::Info(const std::string& line) const {
  if (mHooks.info) {
    mHooks.info(line);
  }
}

bool TParserCheckRun::PrepareWorkFolder(const std::string& verificationFolder,
                                        const std::string& workFolder,
                                        const std::function<void(const std::string&)>& info) {
  std::error_code error;
  // Creates the work folder too, as the parent of IstOutput.
  fs::create_directories(fs::path(workFolder) / "IstOutput", error);
  std::vector<std::string> inputs;
  if (!error) {
    ListFileDir(verificationFolder, inputs);
  }
  for (const std::string& input : inputs) {
    // A successful copy_file clears error, so going on after a failure would lose it and report
    // success.
    if (error) {
      break;
    }
    fs::copy_file(input, fs::path(workFolder) / fs::path(input).filename(),
                  fs::copy_options::overwrite_existing, error);
  }
  if (error && info) {
    info("Can not prepare the verification folder " + workFolder + ": " + error.message());
  }
  return !error;
}

std::vector<std::string> TParserCheckRun::ProcessInputs(const std::string& workFolder,
                                                        ParserCheckProcessor& processor) {
  std::vector<std::string> inputs;
  // IstOutput lies inside this folder but is not listed as an input, because ListFileDir leaves
  // folders out.
  ListFileDir(workFolder, inputs);
  for (const std::string& input : inputs) {
    std::error_code error;
    // For input "a.nc" this is IstOutput/ParserCmd_a.nc. The expected file needs that same
    // prefixed name, because the comparison checks names. A dump that does not exist yet is no
    // error.
    fs::remove(
        fs::path(workFolder) / "IstOutput" / ("ParserCmd_" + fs::path(input).filename().string()),
        error);
    processor.ProcessInput(input);
  }
  return inputs;
}

bool TParserCheckRun::SaveReport(const std::string& programFolder, const std::string& stamp,
                                 const std::vector<std::string>& report) {
  // Both results are stored before they are combined, so a failure of the first file does not keep
  // the second from being written.
  const bool stamped = SaveTextLines(programFolder + "Parser" + stamp + ".txt", report);
  const bool latest = SaveTextLines(programFolder + "Parser.txt", report);
  return stamped && latest;
}

TParserCheckRun::TOutcome TParserCheckRun::Run(const std::string& programFolder,
                                               const std::string& appDataFolder,
                                               const TReportTime& when) {
  const std::string verification = programFolder + "Examples/Verification/";
  std::error_code error;
  // The expected outputs and the inputs both come from this folder, so nothing is created or shown
  // before it is found.
  if (!fs::is_directory(verification, error)) {
    if (mHooks.showMessage) {
      mHooks.showMessage("Parser test is an internal function and can not be called from user.");
    }
    return TOutcome::NotAllowed;
  }
  const std::string work = appDataFolder + "Examples/Verification/";
  if (!PrepareWorkFolder(verification, work, mHooks.info)) {
    return TOutcome::NotPrepared;
  }
  if (ProcessInputs(work, mProcessor).empty()) {
    return TOutcome::NoInputs;
  }
  if (mHooks.showCompareWindow) {
    mHooks.showCompareWindow();
  }
  TDirectoryCompare compare(mSession, mHooks.compare);
  const TDirectoryCompare::TResult result =
      compare.Run(work + "IstOutput/", verification + "SollOutput/", when.date, when.time);
  // Returns before the close hook, so the window stays open with the message that says what
  // differs.
  if (result.outcome != TDirectoryCompare::TOutcome::Compared) {
    return TOutcome::FoldersDiffer;
  }
  // A report that cannot be saved is only mentioned in the memo; the outcome still follows from
  // the comparison.
  if (!SaveReport(programFolder, when.stamp, result.report)) {
    Info("can not create info file about parser compare");
  }
  if (mHooks.closeCompareWindow) {
    mHooks.closeCompareWindow();
  }
  return result.mismatches == 0 ? TOutcome::Success : TOutcome::Mismatch;
}

}  // namespace nelvo::main
