/*
 * Carries a converter dialog from the choice of an input file to the written program. Choosing or
 * typing an input loads its lines and proposes an output name; Run then calls the converter and
 * writes its list. The names and lines stay in the flow between these calls, so both names must be
 * set before Run. mOutputs records each successful write and is asked before an older output is
 * moved or an input overwritten, which tells a dialog's own output from an older file.
 */
#include "import/ConverterFlow.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace fs = std::filesystem;

std::vector<std::string> ConverterHeader(const std::string& inFileName) {
  return {
      "; NELVO CNC",
      "; Conversion of file: " + inFileName + " to CNC-code",
      "; Conversion done by NelvoDesk",
      "; The file can be executed on a CNC-Machine",
      kMakerLines[0],
      kMakerLines[1],
      "; " + std::string(46, '-'),
      ";",
  };
}

std::string ProposedOutput(const std::string& inFileName) {
  const fs::path input(inFileName);
  const std::string folder = input.has_parent_path() ? input.parent_path().string() + "/" : "";
  // stem() drops the last extension only: "/a/part.v2.plt" gives "/a/part.v2.CNC".
  return folder + input.stem().string() + ".CNC";
}

void ProposeOutput(const std::string& inFileName, std::string& outFileName) {
  const fs::path input(inFileName);
  const fs::path cnc = ProposedOutput(inFileName);
  const fs::path bak = fs::path(cnc).replace_extension(".BAK");
  // Set before any step that can fail, because the throw below skips the assignment of the full
  // name.
  outFileName = input.stem().string() + ".CNC";
  std::error_code error;
  // The chosen input is never removed or overwritten by its own backup, and
  // a backup goes only for an older output that takes its place.
  if (!SameFile(inFileName, bak.string()) && fs::exists(cnc, error)) {
    if (fs::exists(bak, error)) {
      fs::remove(bak, error);
    }
    // Drops what the tests and the removal left behind, so that only the copy or the rename
    // decides about the failure.
    error.clear();
    if (SameFile(inFileName, cnc.string())) {
      // A rename would take the chosen input away, so it is copied.
      fs::copy_file(cnc, bak, fs::copy_options::overwrite_existing, error);
    } else {
      fs::rename(cnc, bak, error);
    }
    if (error) {
      throw platform::Exception(
          platform::tr("Unable to create backup file. Specify also output file name"));
    }
  }
  outFileName = cnc.string();
}

TConverterFlow::TConverterFlow(InfoLine info, TWrittenOutputs* outputs)
    : mInfo(std::move(info)), mOutputs(outputs) {
  // A memory passed in stays the caller's and must outlive the flow; only the flow's own one is
  // freed with it.
  if (mOutputs == nullptr) {
    mOwnOutputs = std::make_unique<TWrittenOutputs>();
    mOutputs = mOwnOutputs.get();
  }
}

void TConverterFlow::info(const std::string& line) const {
  if (mInfo) {
    mInfo(line);
  }
}

bool TConverterFlow::ShowLastInput(const std::string& lastInFile) {
  mInFileName = lastInFile;
  // Only sets the name; unlike ProposeOutput this moves no older file.
  mOutFileName = fs::path(lastInFile).replace_extension(".CNC").string();
  std::error_code error;
  if (lastInFile.empty() || !fs::exists(lastInFile, error)) {
    mInFileName.clear();
    mOutFileName.clear();
    return false;
  }
  if (!core::LoadTextLines(lastInFile, mInFile)) {
    platform::ReportError(platform::tr("Error on loading ") + lastInFile);
  }
  return true;
}

bool TConverterFlow::ChooseInput(FileChooser& chooser, const std::string& filter,
                                 const std::string& cancelText) {
  const std::optional<std::string> chosen = chooser.ChooseOpen(filter);
  if (!chosen) {
    mInFileName = cancelText;
    return false;
  }
  mInFileName = *chosen;
  if (!core::LoadTextLines(mInFileName, mInFile)) {
    throw platform::EStreamError(platform::tr("Cannot open file ") + "\"" + mInFileName + "\"");
  }
  ProposeOutput();
  return true;
}

void TConverterFlow::ProposeOutput() {
  const std::string cnc = ProposedOutput(mInFileName);
  // A dialog's own output is no older output: the backup keeps what the
  // file held before the first write.
  if (Wrote(cnc)) {
    mOutFileName = cnc;
    return;
  }
  import::ProposeOutput(mInFileName, mOutFileName);
}

bool TConverterFlow::TakeTypedInput(const std::string& name) {
  if (name == mInFileName) {
    return false;
  }
  mInFileName = name;
  // A name that is no file proposes nothing and moves nothing: the run
  // reports it.
  if (!core::LoadTextLines(mInFileName, mInFile)) {
    // The true result says that the name was new, not that the file could be read.
    mInFile.clear();
    return true;
  }
  ProposeOutput();
  return true;
}

bool TConverterFlow::Wrote(const std::string& fileName) const {
  return mOutputs->HoldsOwnOutput(fileName);
}

bool TConverterFlow::keepInputBeforeWrite() {
  // An output that is not the input needs no copy here. For one that still holds a dialog's
  // output, a copy would put that output over the backup of the earlier text.
  if (!SameFile(mOutFileName, mInFileName) || Wrote(mOutFileName)) {
    return true;
  }
  const std::string bak = fs::path(ProposedOutput(mInFileName)).replace_extension(".BAK").string();
  // Base.BAK is the one place for the backup: an input that is Base.BAK
  // itself cannot be kept beside itself.
  if (SameFile(mInFileName, bak)) {
    return false;
  }
  std::vector<std::string> input;
  std::vector<std::string> kept;
  // ProposeOutput may have made this copy already; with equal lines neither the copy nor the
  // message is repeated.
  if (core::LoadTextLines(mInFileName, input) && core::LoadTextLines(bak, kept) && input == kept) {
    return true;
  }
  std::error_code error;
  fs::copy_file(mInFileName, bak, fs::copy_options::overwrite_existing, error);
  if (error) {
    return false;
  }
  info(platform::tr("Input file kept as ") + bak);
  return true;
}

bool TConverterFlow::WriteOutput(const std::vector<std::string>& lines) {
  // The order matters: the || stops before the save when the input could not be kept, so the input
  // stays untouched.
  if (!keepInputBeforeWrite() || core::SaveTextLines(mOutFileName, lines) != 0) {
    return false;
  }
  mOutputs->Record(mOutFileName);
  return true;
}

bool TConverterFlow::ChooseOutput(FileChooser& chooser, const std::string& filter) {
  const std::optional<std::string> chosen = chooser.ChooseSave(filter);
  if (!chosen) {
    return false;
  }
  mOutFileName = *chosen;
  return true;
}

TRunResult TConverterFlow::Run(const std::function<int()>& convert,
                               const std::vector<std::string>& output,
                               const std::function<void()>& ownLines,
                               const std::string& closingLine) {
  int result = 0;
  // A half-done conversion is never written: the old output stays.
  try {
    result = convert();
  } catch (...) {
    // The memo's last line says the run failed, as the box does.
    const std::string failure = platform::tr("Error on loading ") + mInFileName;
    platform::ReportError(failure);
    info(failure);
    return TRunResult::Exception;
  }
  if (result != 0) {
    info(platform::tr("Error on processing Excellon file"));
    return TRunResult::ConverterFailed;
  }
  if (output.empty()) {
    info(platform::tr("Output file empty..."));
    info(platform::tr("no data saved.."));
    return TRunResult::Empty;
  }
  // Copied before the save, so OutFile() shows the lines even when saving fails.
  mOutFile = output;
  // False also when the input's backup could not be made, so that case goes to the fallback folder
  // too.
  if (!WriteOutput(output)) {
    const std::string examples = core::AppDataDir() + "Examples";
    // Keeps the file name alone: "/a/part.CNC" becomes part.CNC in Examples. The member itself
    // changes, so the second WriteOutput, its record and the messages use the new name.
    mOutFileName = examples + "/" + fs::path(mOutFileName).filename().string();
    core::EnsureFolder(examples);
    if (!WriteOutput(output)) {
      const std::string failure = platform::tr("Error on saving ") + mOutFileName;
      platform::ReportError(failure);
      info(failure);
      return TRunResult::SaveFailed;
    }
  }
  info(platform::tr("Save output file to ") + mOutFileName);
  if (ownLines) {
    ownLines();
  }
  info(closingLine.empty() ? platform::tr("Conversion successfully done..") : closingLine);
  return TRunResult::Saved;
}

}  // namespace nelvo::import
