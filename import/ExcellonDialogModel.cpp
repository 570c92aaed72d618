/*
 * Carries the Excellon dialog's values between the stored settings, the reader and a conversion.
 * The constructor loads the settings into the reader and copies them into mOptions; from then on
 * the two are separate, and an edited option has no effect until it is handed over. HandOver
 * passes the options clamped to their ranges, while the snippets and the line increment travel by
 * their own calls. Convert does all of these before it lets mFlow run the reader, and the
 * destructor stores what the reader then holds.
 */
#include "import/ExcellonDialogModel.h"

#include <exception>
#include <filesystem>

#include "import/ExcellonSettings.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace fs = std::filesystem;

std::string ToolListFileName(const std::string& outFileName) {
  // Just the last extension goes and the folder stays: "jobs/a.b.nc" gives
  // "jobs/a.b_ToolList.txt".
  return fs::path(outFileName).replace_extension().string() + "_ToolList.txt";
}

TExcellonDialogModel::TExcellonDialogModel(TWrittenOutputs* outputs)
    : mReader(std::make_unique<TExcellonFileReader>()),
      mFlow([this](const std::string& line) { mInfo.addLine(line); }, outputs) {
  // The settings must be loaded before fillFromReader copies them. The reader keeps a pointer to
  // mInfo, which is declared before mReader and so outlives it.
  mReader->LoadSettings();
  fillFromReader();
  mReader->SetDebug(&mInfo);
  mOptions.loadToolFileAfterConversion = ReadLoadToolFileAfterConversion();
  mFlow.ShowLastInput(mReader->InfileName());
}

TExcellonDialogModel::~TExcellonDialogModel() {
  // Nothing may leave a destructor; the settings report their own failures.
  try {
    TExcellonFileReader& r = *mReader;
    // Null tells SaveCodeSnippets to leave a snippet alone, so an empty memo does not wipe the
    // stored text here.
    const auto keep = [](const std::vector<std::string>& memo) {
      return memo.empty() ? nullptr : &memo;
    };
    r.SaveCodeSnippets(keep(mOptions.txtStartup), keep(mOptions.txtBeforeToolChange),
                       keep(mOptions.txtAfterToolChange), keep(mOptions.txtEnd));
    r.SetLineNumberIncrement(Clamped(mOptions.lineNumberIncrement, kExcellonLineIncrementRange));
    r.StoreSettings();
    WriteLoadToolFileAfterConversion(mOptions.loadToolFileAfterConversion);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

void TExcellonDialogModel::fillFromReader() {
  const TExcellonFileReader& r = *mReader;
  TExcellonOptions& o = mOptions;
  o.offsettX = r.XOffsett();
  o.offsettY = r.YOffsett();
  o.offsettZ = r.ZOffsett();
  o.drillFeed = r.DrillFeed();
  o.zUp = r.zUp();
  o.zDown = r.zDown();
  o.scale = r.Scale();
  o.addLineNumber = r.AddLineNumber();
  o.lineNumberIncrement = r.LineNumberIncrement();
  o.enableG81 = r.G81Enabled();
  o.mirrorX = r.MirrorX();
  o.mirrorY = r.MirrorY();
  o.hitCount = r.HitCount();
  o.dataFormat = r.DataFormat();
  o.leftDigits = r.LeftDigits();
  o.rightDigits = r.RightDigits();
  o.txtStartup = r.TxtStartup();
  o.txtBeforeToolChange = r.TxtBeforeToolChange();
  o.txtAfterToolChange = r.TxtAfterToolChange();
  o.txtEnd = r.TxtEnd();
}

std::vector<std::string> TExcellonDialogModel::DecimalPoints() const {
  std::vector<std::string> points;
  for (int32_t i = 0; i < mReader->DecimalPointCnt(); ++i) {
    // Makes a string of one character.
    points.emplace_back(1, mReader->DecimalPointAt(i));
  }
  return points;
}

void TExcellonDialogModel::SetDecimalPointIdx(int32_t index) {
  // The check comes before the narrowing: cast first, 256 would become 0 and select the first
  // separator.
  if (index >= 0 && index < mReader->DecimalPointCnt()) {
    mReader->SetDecimalPointIdx(static_cast<uint8_t>(index));
  }
}

void TExcellonDialogModel::HandOver() {
  const TExcellonOptions& o = mOptions;
  TExcellonFileReader& r = *mReader;
  r.SetXOffsett(o.offsettX);
  r.SetYOffsett(o.offsettY);
  r.SetZOffsett(o.offsettZ);
  // The levels go over before the hit count and the drill feed, because SetzUp and SetzDown do not
  // rebuild the G81 line but the later two setters do.
  r.SetzUp(Clamped(o.zUp, kExcellonLevelRange));
  r.SetzDown(Clamped(o.zDown, kExcellonLevelRange));
  r.SetScale(Clamped(o.scale, kExcellonScaleRange));
  r.SetLeftDigits(Clamped(o.leftDigits, kExcellonDigitsRange));
  r.SetRightDigits(Clamped(o.rightDigits, kExcellonDigitsRange));
  r.SetDataFormat(o.dataFormat);
  r.SetAddLineNumber(o.addLineNumber);
  r.SetG81Enabled(o.enableG81);
  // Clamping before the cast turns 300 into 10; the cast alone would give 44.
  r.SetHitCount(static_cast<uint8_t>(Clamped(o.hitCount, kExcellonHitCountRange)));
  r.SetMirrorX(o.mirrorX);
  r.SetMirrorY(o.mirrorY);
  r.SetDrillFeed(Clamped(o.drillFeed, kExcellonDrillFeedRange));
}

void TExcellonDialogModel::ChooseInput(FileChooser& chooser) {
  try {
    if (mFlow.ChooseInput(chooser, kDrillOpenFilter, platform::tr("specify file to convert"))) {
      nameToolList();
    }
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
  }
}

bool TExcellonDialogModel::TypeInput(const std::string& name) {
  try {
    if (mFlow.TakeTypedInput(name)) {
      nameToolList();
    }
    // True also when TakeTypedInput returned false; an exception is what gives false.
    return true;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return false;
  }
}

void TExcellonDialogModel::nameToolList() {
  // "data/board.drl" gives "data/board_Tool.ini"; a bare name gets no leading slash. A later
  // conversion replaces this name in saveToolList.
  const fs::path input(mFlow.InFileName());
  const std::string folder = input.has_parent_path() ? input.parent_path().string() + "/" : "";
  mToolListFilename = folder + input.stem().string() + "_Tool" + ".ini";
}

void TExcellonDialogModel::ChooseOutput(FileChooser& chooser) {
  mFlow.ChooseOutput(chooser, kDrillSaveFilter);
}

void TExcellonDialogModel::replaceSnippets() {
  // Passes the memos by address even when empty, so an emptied memo clears its snippet, unlike in
  // the destructor.
  mReader->SaveCodeSnippets(&mOptions.txtStartup, &mOptions.txtBeforeToolChange,
                            &mOptions.txtAfterToolChange, &mOptions.txtEnd);
}

void TExcellonDialogModel::saveToolList() {
  const std::string name = ToolListFileName(mFlow.OutFileName());
  // The name is kept before writing, so it stands even if the write throws; the memo line then
  // does not appear.
  mToolListFilename = name;
  mReader->SaveToolsToFile(name);
  mInfo.addLine(platform::tr("Save tools to file ") + name);
}

TRunResult TExcellonDialogModel::Convert() {
  // A value typed into a field that still has the focus counts too.
  HandOver();
  // Snippets and increment must be in the reader before the run, since LoadFromFile writes and
  // numbers its output while it reads.
  replaceSnippets();
  mReader->SetLineNumberIncrement(
      Clamped(mOptions.lineNumberIncrement, kExcellonLineIncrementRange));
  mInfo.addLine("");
  mInfo.addLine(platform::tr("Start conversion, please wait.."));
  try {
    return mFlow.Run([this] { return mReader->LoadFromFile(mFlow.InFileName()); },
                     mReader->Outfile(), [this] { saveToolList(); });
  } catch (const std::exception& e) {
    // The tool table could not be written: no success line.
    platform::ReportError(e.what());
    return TRunResult::SaveFailed;
  }
}

const std::string& TExcellonDialogModel::CloseAndOpen() {
  // Done here so that emptied memos count too; the destructor alone would keep the old snippets.
  replaceSnippets();
  return mFlow.OutFileName();
}

}  // namespace nelvo::import
