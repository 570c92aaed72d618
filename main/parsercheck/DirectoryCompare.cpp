/*
 * Compares two folders file by file through one shared compare session and builds a text report.
 * ListFileDir gives both folders in the same order, so files are paired by position and their
 * names then checked. A first pass over all pairs only marks the mismatches; if there are some, a
 * second pass loads those pairs again, reports their statistics and pauses on each. The hooks
 * carry messages and button states out to the window, and unset ones are skipped.
 */
#include "main/parsercheck/DirectoryCompare.h"

#include <algorithm>
#include <filesystem>

namespace nelvo::main {

namespace {

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

const char* const CountDiffersText =
    "FEHLER: Sellen sie sicher, dass sich in den Verzeichnissen nur die gleichen Dateien befinden";
const char* const NameDiffersText =
    "FEHLER: Stellen sie sicher, dass sich in den Verzeichnissen nur die gleichen Dateien befinden";

}  // namespace

void ListFileDir(const std::string& Path, std::vector<std::string>& FileList) {
  std::error_code error;
  std::vector<std::string> names;
  for (std::filesystem::directory_iterator it(Path, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_directory(error)) {
      names.push_back(it->path().filename().string());
    }
  }
  // Directory iteration has no defined order, while Run pairs files by position. The order is by
  // characters, so "a10" comes before "a2".
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    FileList.push_back(Path + name);
  }
}

TDirectoryCompare::TDirectoryCompare(TCompareSession& session, THooks hooks)
    : mSession(session), mHooks(std::move(hooks)) {}

void TDirectoryCompare::Info(const std::string& line) const {
  // Calling an empty std::function throws, hence the test.
  if (mHooks.info) {
    mHooks.info(line);
  }
}

TDirectoryCompare::TResult TDirectoryCompare::Run(const std::string& istFolder,
                                                  const std::string& sollFolder,
                                                  const std::string& date,
                                                  const std::string& time) {
  TResult result;
  std::vector<std::string> ist;
  std::vector<std::string> soll;
  ListFileDir(istFolder, ist);
  ListFileDir(sollFolder, soll);
  if (mHooks.nextEnabled) {
    mHooks.nextEnabled(false);
  }
  // No outputs against expected ones is a failed run, not a clean one.
  if (ist.size() != soll.size()) {
    Info(CountDiffersText);
    result.outcome = TOutcome::CountDiffers;
    return result;
  }
  // The sizes are equal from here on, so one index serves both lists. The flags tell the second
  // pass which pairs to show.
  std::vector<bool> mismatched(ist.size(), false);
  for (size_t j = 0; j < ist.size(); ++j) {
    Info("Compare IstOutput: " + NameOf(ist[j]) + "  SollOutput: " + NameOf(soll[j]));
    // Only the names are compared, as the folders differ. Returning here leaves the report empty,
    // though mismatches may already count earlier pairs.
    if (NameOf(ist[j]) != NameOf(soll[j])) {
      Info(NameDiffersText);
      result.outcome = TOutcome::NameDiffers;
      return result;
    }
    mSession.OpenFile1(ist[j]);
    mSession.OpenFile2(soll[j]);
    // RunCompare also returns 1 when a side has no lines, so such a pair counts as a mismatch.
    if (mSession.RunCompare() > 0) {
      mismatched[j] = true;
      ++result.mismatches;
      Info("FEHLER: Unterschied in ile " + ist[j]);
    }
  }
  Info("");
  result.report.push_back("Result form Parser text " + date + " Time: " + time);
  if (result.mismatches == 0) {
    result.report.push_back("");
    result.report.push_back("SUCCESS: No parsing errors found...");
    return result;
  }
  if (mHooks.nextEnabled) {
    mHooks.nextEnabled(true);
  }
  for (size_t j = 0; j < ist.size(); ++j) {
    Info("Compare mismatched file IstOutput: " + NameOf(ist[j]));
    if (!mismatched[j]) {
      continue;
    }
    result.mismatchedFiles.push_back(ist[j]);
    // The session holds a single pair, so the first pass left only the last one in it. Comparing
    // again refills the grid and the statistics read below.
    mSession.OpenFile1(ist[j]);
    mSession.OpenFile2(soll[j]);
    if (mSession.RunCompare() > 0) {
      const platform::TDiffStats& stats = mSession.Diff().DiffStats();
      const std::string line = "Differences in file " + ist[j];
      Info(line);
      result.report.push_back(line);
      result.report.push_back(" Modifies: " + std::to_string(stats.modifies) +
                              "         Adds: " + std::to_string(stats.adds) +
                              "         Deletes: " + std::to_string(stats.deletes));
      result.report.insert(result.report.end(), 4, std::string());
      // Blocks while the session still holds this pair; the next mismatched pair replaces it.
      if (mHooks.waitForNext) {
        mHooks.waitForNext();
      }
    }
  }
  if (mHooks.nextEnabled) {
    mHooks.nextEnabled(false);
  }
  return result;
}

}  // namespace nelvo::main
