#include "import/TransformDialogModel.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

bool FileExists(const std::string& name) {
  std::error_code error;
  return !name.empty() && std::filesystem::is_regular_file(name, error);
}

}  // namespace

std::string TTransformDialogModel::SettingsFileName() {
  return core::AppDataDir() + "GCodeConverter.ini";
}

TTransformDialogModel::TTransformDialogModel(TWrittenOutputs* outputs)
    : mFlow([this](const std::string& line) { info(line); }, outputs) {
  mFlow.SetInFileName(platform::tr("specify input file"));
  mFlow.SetOutFileName(platform::tr("specify name for output file"));
  mT.SetOnLinePos([this](double position) {
    info(platform::tr("Position ") + platform::FormatFloat("0.0", position) + "%");
  });
  try {
    mT.ReadIni(platform::OpenIniFile(SettingsFileName()));
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
  SetOffsets(mT.Shift());
  mRotation = mT.Rotation();
  // Nothing is loaded or reported before there is an input to show: a
  // stored input that is gone is named once in the memo.
  const std::string stored = mT.InFileName();
  mFlow.SetInFileName("");
  mFlow.SetOutFileName("");
  if (FileExists(stored)) {
    SetInFileName(stored);
    SetOutFileName(mT.OutFileName());
  } else if (!stored.empty()) {
    info(platform::tr("Error on loading ") + stored);
  }
}

void TTransformDialogModel::info(const std::string& line) {
  mInfo.push_back(line);
  if (mInfoListener) {
    mInfoListener(line);
  }
}

bool TTransformDialogModel::SetInFileName(const std::string& name) {
  if (name == mFlow.InFileName()) {
    return true;
  }
  mFlow.SetInFileName(name);
  return loadInput(name);
}

bool TTransformDialogModel::loadInput(const std::string& name) {
  mInFile.clear();
  mOutFile.clear();
  // A cleared field names no file: there is nothing to report.
  if (name.empty()) {
    return true;
  }
  if (!core::LoadTextLines(name, mInFile)) {
    platform::ReportError(platform::tr("Error on loading ") + name);
    return false;
  }
  return true;
}

void TTransformDialogModel::SetOffsets(const core::TCVector& offsets) {
  mOffsets = offsets;
  mOffsets.a() = std::clamp(offsets.a(), kOffsetAMin, kOffsetAMax);
}

void TTransformDialogModel::PickRotation(TRotation rotation) {
  mRotation = rotation;
  info(platform::tr("selected: ") + RotationName(rotation));
}

void TTransformDialogModel::ChooseInput(FileChooser& chooser) {
  std::string failure;
  try {
    mFlow.ChooseInput(chooser, kCncFileFilter, platform::tr("specify file to convert"));
  } catch (const std::exception& e) {
    failure = e.what();
  }
  // The memos follow the chosen name as for a typed one, read afresh even
  // when the same file is chosen again; this also reports an input that
  // cannot be read.
  if (loadInput(mFlow.InFileName()) && !failure.empty()) {
    platform::ReportError(failure);
  }
}

void TTransformDialogModel::transformRun() {
  // The run turns what the input memo shows: the file on disk may be this
  // dialog's own output by now.
  mT.GCode() = mInFile;
  mT.SetShift(mOffsets);
  mT.SetRotation(mRotation);
  info(platform::tr("Count ") + std::to_string(kRotationCount));
  mT.Transform();
  // Lines too big to rewrite are copied; each move among them is named.
  for (const TUnturnedMove& move : mT.Unturned()) {
    info(platform::tr("Warning in line ") + std::to_string(move.index + 1) +
         platform::tr(": move left unturned, ") + platform::tr(UnturnedReasonText(move.reason)));
  }
}

TRunResult TTransformDialogModel::Transform() {
  transformRun();
  if (!mT.OutList().empty()) {
    info(platform::tr("update output code, please wait"));
    mOutFile = mT.OutList();
  }
  const size_t unturned = mT.Unturned().size();
  const std::string closing =
      unturned == 0
          ? std::string()
          : platform::tr("Conversion done, moves left unturned: ") + std::to_string(unturned);
  return mFlow.Run([] { return 0; }, mT.OutList(), {}, closing);
}

bool TTransformDialogModel::TransformAndClose() {
  const TRunResult result = Transform();
  if (result == TRunResult::Empty || result == TRunResult::SaveFailed) {
    return false;
  }
  writeSettings();
  return true;
}

const std::string& TTransformDialogModel::CloseAndOpen() {
  writeSettings();
  return mFlow.OutFileName();
}

void TTransformDialogModel::writeSettings() {
  mT.SetShift(mOffsets);
  mT.SetRotation(mRotation);
  mT.SetInFileName(mFlow.InFileName());
  mT.SetOutFileName(mFlow.OutFileName());
  try {
    platform::IniFile ini = platform::OpenIniFile(SettingsFileName());
    mT.WriteIni(ini);
    ini.UpdateFile();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

bool TTransformDialogModel::SaveOutputFile() {
  // An empty memo is nothing to save, least of all over a program.
  const bool hasText = std::any_of(mOutFile.begin(), mOutFile.end(), [](const std::string& line) {
    return line.find_first_not_of(" \t") != std::string::npos;
  });
  if (!hasText) {
    info(platform::tr("Output file empty..."));
    info(platform::tr("no data saved.."));
    return false;
  }
  try {
    mFlow.ProposeOutput();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return false;
  }
  if (!mFlow.WriteOutput(mOutFile)) {
    platform::ReportError(platform::tr("Error on saving ") + mFlow.OutFileName());
    return false;
  }
  return true;
}

}  // namespace nelvo::import
