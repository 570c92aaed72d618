/*
 * Keeps plain option values, the input's lines and the pen rows in step with one HPGL converter.
 * The converter's stored settings fill the options at construction, and updateMacros and handOver
 * pass them back when a conversion starts. A new input, chosen or typed, has its lines loaded and
 * its pens scanned, and mShownInput remembers which file those belong to. Convert saves edited
 * lines to the input file, lets the flow run the converter through a callback, and adds the
 * outcome to the progress memo.
 */
#include "import/HpglDialogModel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "core/TextFile.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::import {

THpglDialogModel::THpglDialogModel(TWrittenOutputs* outputs)
    : mReader(std::make_unique<THpglFileReader>()),
      mFlow([this](const std::string& line) { mInfo.addLine(line); }, outputs) {
  mReader->LoadSettings();
  fillFromReader();
  mReader->SetDebug(&mInfo);
  const std::string last = mReader->InfileName();
  try {
    if (mFlow.ShowLastInput(last)) {
      mInFile = mFlow.InFile();
      mShownInput = last;
      // The stored pens, with their stored states, replace the scanned ones.
      mReader->SearchForTools(last);
      mReader->LoadSettings();
      fillPenRows();
    }
  } catch (const std::exception&) {
    platform::ReportError(platform::tr("Error on loading ") + last);
  }
}

// The counterpart of handOver and updateMacros: an option added here has to be passed back there,
// or the operator's change does not reach the converter.
void THpglDialogModel::fillFromReader() {
  const THpglSettings& s = mReader->Settings();
  mOptions.offsettX = s.XOffsett;
  mOptions.offsettY = s.YOffsett;
  mOptions.offsettZ = s.ZOffsett;
  mOptions.zUp = s.zUp;
  mOptions.zDown = s.zDown;
  mOptions.scale = s.Scale;
  mOptions.feedXY = s.FeedXY;
  mOptions.feedzDown = s.FeedDown;
  mOptions.deviceUnits = s.Factor;
  mOptions.addLineNumber = s.AddLineNumber;
  mOptions.lineNumberIncrement = s.LineNumberIncrement;
  mOptions.createToolCommand = s.CreateToolCommand;
  mOptions.userFeed = s.CreateUserFeed;
  mOptions.mirrorX = s.MirrorX;
  mOptions.mirrorY = s.MirrorY;
  mOptions.txtStartup = s.TxtStartup;
  mOptions.txtBeforeToolChange = s.TxtBeforeToolChange;
  mOptions.txtAfterToolChange = s.TxtAfterToolChange;
  mOptions.txtEnd = s.TxtEnd;
  mOptions.createOptimizedPathVersion = s.CreateOptimizedVersion;
}

void THpglDialogModel::fillPenRows() {
  // Rows point at pens by index, so a pen list that lost its pens must not
  // leave rows behind.
  mPenRows = mReader->FillPenTree();
}

void THpglDialogModel::ChooseInput(FileChooser& chooser) {
  try {
    if (!mFlow.ChooseInput(chooser, kHpglOpenFilter, platform::tr("specify File to Convert"))) {
      return;
    }
    mInFile = mFlow.InFile();
    // Marks the file as shown, so that Convert does not load it again and drop edits made
    // meanwhile.
    mShownInput = mFlow.InFileName();
    mChanged = false;
    mReader->SearchForTools(mFlow.InFileName());
    fillPenRows();
  } catch (const std::exception& e) {
    platform::ReportError(platform::tr("NELVO detected an error  = ") + e.what());
    mInfo.addLine(platform::tr("Can not open file, file is used by other process"));
  }
}

bool THpglDialogModel::TypeInput(const std::string& name) {
  try {
    // The flow takes the name first, because takeTypedInput compares the flow's input name with
    // the shown one. An unchanged name reloads nothing and still gives true.
    mFlow.TakeTypedInput(name);
    takeTypedInput();
    return true;
  } catch (const std::exception& e) {
    platform::ReportError(platform::tr("NELVO detected an error  = ") + e.what());
    mInfo.addLine(platform::tr("Can not open file, file is used by other process"));
    return false;
  }
}

void THpglDialogModel::ChooseOutput(FileChooser& chooser) {
  mFlow.ChooseOutput(chooser, kDrillSaveFilter);
}

// Rows run opposite to the pen list, with row 0 of three standing for pen index 2, so the pen is
// found through penIndex. The images 2 and 1 match those FillPenTree sets.
void THpglDialogModel::TogglePen(size_t row) {
  if (row >= mPenRows.size() || mPenRows[row].penIndex >= mReader->LayerList().size()) {
    return;
  }
  THpglLayer& pen = *mReader->LayerList()[mPenRows[row].penIndex];
  pen.SetEnabled(!pen.Enabled());
  mPenRows[row].image = pen.Enabled() ? 2 : 1;
}

void THpglDialogModel::SetUserFeed(bool on) {
  mOptions.userFeed = on;
  mReader->SetCreateUserFeed(on);
}

void THpglDialogModel::SetCreateToolCommand(bool on) {
  mOptions.createToolCommand = on;
  mReader->SetCreateToolCommand(on);
}

void THpglDialogModel::EditInput(std::vector<std::string> lines) {
  mInFile = std::move(lines);
  mChanged = true;
}

void THpglDialogModel::updateMacros() {
  // An empty memo keeps the converter's text.
  if (!mOptions.txtStartup.empty())
    mReader->SetTxtStartup(mOptions.txtStartup);
  if (!mOptions.txtBeforeToolChange.empty())
    mReader->SetTxtBeforeToolChange(mOptions.txtBeforeToolChange);
  if (!mOptions.txtAfterToolChange.empty())
    mReader->SetTxtAfterToolChange(mOptions.txtAfterToolChange);
  if (!mOptions.txtEnd.empty())
    mReader->SetTxtEnd(mOptions.txtEnd);
}

// Clamps only what is handed over, so a feed of 60000 reaches the converter as 50000 while the
// option keeps 60000. Offsets, levels and scale go over as they are.
void THpglDialogModel::handOver() {
  const THpglOptions& o = mOptions;
  THpglFileReader& r = *mReader;
  const int32_t increment = Clamped(o.lineNumberIncrement, kLineIncrementRange);
  r.SetFeedDown(Clamped(o.feedzDown, kFeedRange));
  r.SetXOffsett(o.offsettX);
  r.SetYOffsett(o.offsettY);
  r.mSetzOffsett(o.offsettZ);
  r.SetCreateToolCommand(o.createToolCommand);
  r.mSetzDown(o.zDown);
  r.mSetzUp(o.zUp);
  r.SetCreateUserFeed(o.userFeed);
  r.SetFeedDown(Clamped(o.feedzDown, kFeedRange));
  r.SetFeedxy(Clamped(o.feedXY, kFeedRange));
  r.mSetMirrorX(o.mirrorX);
  r.mSetMirrorY(o.mirrorY);
  r.SetAddLineNumber(o.addLineNumber);
  r.SetLineNumberIncrement(increment);
  r.mSetFactor(Clamped(o.deviceUnits, kDeviceUnitsRange));
  r.SetScale(o.scale);
  r.mSetCreateOptimizedVersion(o.createOptimizedPathVersion);
  r.SetLineNumberIncrement(increment);
}

void THpglDialogModel::takeTypedInput() {
  const std::string& name = mFlow.InFileName();
  if (name == mShownInput) {
    return;
  }
  // A name typed into the field is converted as a chosen one is: its lines
  // shown and its pens scanned. Edits of the memo belonged to the other file.
  mShownInput = name;
  mChanged = false;
  mInFile.clear();
  core::LoadTextLines(name, mInFile);
  mReader->SearchForTools(name);
  fillPenRows();
}

// The order matters: the options must be in the converter and the edited lines in the file before
// the run, because the run reads the file from disk.
TRunResult THpglDialogModel::Convert() {
  updateMacros();
  handOver();
  if (!mInfo.lines.empty()) {
    mInfo.addLine("");
  }
  mInfo.addLine(platform::tr("Start conversion, please wait.."));
  // Comes before the save, since a newly typed name clears mChanged; otherwise edits of the old
  // file would be written over the new one.
  takeTypedInput();
  if (mChanged) {
    // Writing the memo back is best effort; the run reads what is there.
    core::SaveTextLines(mFlow.InFileName(), mInFile);
    mChanged = false;
  }
  // A plot that holds no move converts to nothing worth writing.
  bool noMove = false;
  const TRunResult result = mFlow.Run(
      [this, &noMove] {
        const int32_t read = mReader->LoadFromFile(mFlow.InFileName());
        // The move count is asked only after a successful read, so that an unreadable file and a
        // plot without moves get different messages. The 1 returned for the latter makes the flow
        // treat it as a failure.
        noMove = read == 0 && mReader->MoveCount() == 0;
        return noMove ? 1 : read;
      },
      mReader->OutFile());
  if (result == TRunResult::ConverterFailed) {
    mInfo.addLine(noMove ? platform::tr("No move in file ") + mFlow.InFileName() +
                               platform::tr(", nothing written")
                         : platform::tr("Error on reading import file ") + mFlow.InFileName());
  }
  // Before a point is checked the bounds are inverted, 999999 down to -999999, and would give a
  // width of 1999998.
  if (result == TRunResult::Saved && mReader->HasExtent()) {
    const std::string width =
        platform::FormatFloat("#0.###", std::fabs(mReader->XMax() - mReader->XMin()), '.');
    const std::string height =
        platform::FormatFloat("#0.###", std::fabs(mReader->YMax() - mReader->YMin()), '.');
    mInfo.addLine(platform::tr("Work piece lenght: ") + width + platform::tr(" [mm], height: ") +
                  height + " [mm]");
  }
  return result;
}

const std::string& THpglDialogModel::CloseAndOpen() {
  mReader->StoreSettings();
  return mFlow.OutFileName();
}

// Hands over only the macros and the increment. Other edits are stored only if Convert passed them
// on or, for user feed and tool command, their setters did.
void THpglDialogModel::Finish() {
  updateMacros();
  mReader->SetLineNumberIncrement(Clamped(mOptions.lineNumberIncrement, kLineIncrementRange));
  mReader->StoreSettings();
}

}  // namespace nelvo::import
