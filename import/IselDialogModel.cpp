/*
 * Links the isel import dialog to its reader and to the converter flow. Construction loads the
 * stored settings into the reader and shows the last input. A chosen or typed input goes through
 * mFlow first, and the name it accepted is then handed to the reader, which stores it with the
 * settings. The line number increment is kept here and reaches the reader only before a conversion
 * or a write of the settings.
 */
#include "import/IselDialogModel.h"

#include <exception>

#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::import {

TIselDialogModel::TIselDialogModel(TWrittenOutputs* outputs)
    : mReader(std::make_unique<TIselReader>()),
      mFlow([this](const std::string& line) { mInfo.addLine(line); }, outputs) {
  mReader->ReadIni();
  mLineNumberIncrement = static_cast<int32_t>(mReader->LineNumberIncrement());
  // The reader keeps a plain pointer to mInfo, which is declared before mReader and so is
  // destroyed after it.
  mReader->SetDebug(&mInfo);
  mFlow.ShowLastInput(mReader->InFilename());
}

TIselDialogModel::~TIselDialogModel() {
  // Nothing may leave a destructor; WriteIni reports its own failures.
  try {
    handOverIncrement();
    mReader->WriteIni();
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

std::vector<std::string> TIselDialogModel::DecimalPoints() const {
  std::vector<std::string> points;
  for (int32_t i = 0; i < TIselReader::DecimalPointCnt; ++i) {
    points.emplace_back(1, mReader->DecimalPoint(i));
  }
  return points;
}

void TIselDialogModel::handOverIncrement() {
  // Clamping comes before the cast: a typed -3 becomes 0 and 5000 becomes 1000, so no negative
  // value can turn into a huge unsigned step.
  mReader->SetLineNumberIncrement(
      static_cast<uint32_t>(Clamped(mLineNumberIncrement, kIselLineIncrementRange)));
}

void TIselDialogModel::ChooseInput(FileChooser& chooser) {
  try {
    if (mFlow.ChooseInput(chooser, kDrillOpenFilter, platform::tr("specify file to convert"))) {
      mReader->SetInFilename(mFlow.InFileName());
    }
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

bool TIselDialogModel::TypeInput(const std::string& name) {
  try {
    if (mFlow.TakeTypedInput(name)) {
      mReader->SetInFilename(mFlow.InFileName());
    }
    return true;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return false;
  }
}

void TIselDialogModel::ChooseOutput(FileChooser& chooser) {
  mFlow.ChooseOutput(chooser, kDrillSaveFilter);
}

TRunResult TIselDialogModel::Convert() {
  handOverIncrement();
  mInfo.addLine("");
  mInfo.addLine(platform::tr("Start conversion, please wait.."));
  return mFlow.Run([this] { return mReader->LoadFromFile(mFlow.InFileName()); },
                   mReader->OutFile());
}

const std::string& TIselDialogModel::CloseAndOpen() {
  handOverIncrement();
  mReader->WriteIni();
  return mFlow.OutFileName();
}

}  // namespace nelvo::import
