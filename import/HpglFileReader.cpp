/*
 * Turns an HPGL plot into numbered G-code lines. SearchForTools has to fill the pen list
 * beforehand, because selecting a pen that is disabled or not in the list stops code creation
 * until the next usable selection. LoadFromFile resets the run's state, splits each input line
 * into commands and passes them to ProcessToken, whose handlers share the old and new position,
 * the pen state and the output list. The settings hold the bare Z levels, while mZUpStr and
 * mZDownStr hold the finished words with the offset added; the setters keep the two in step.
 */
#include "import/HpglFileReader.h"

#include <filesystem>

#include "core/Convert.h"
#include "core/GCodeWords.h"
#include "core/TextFile.h"
#include "import/ConverterFlow.h"
#include "import/HpglTokenizer.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::import {

namespace {

std::string zWord(double level) {
  return "Z" + platform::FormatFloat("#0.####", level, '.');
}

}  // namespace

THpglFileReader::THpglFileReader() {
  mZUpStr = zWord(mS.zUp + mS.ZOffsett);
  mZDownStr = zWord(mS.zDown + mS.ZOffsett);
  ResetMinMax();
}

THpglFileReader::~THpglFileReader() = default;

void THpglFileReader::debug(const std::string& line) const {
  if (meDebug != nullptr) {
    meDebug->addLine(line);
  }
}

void THpglFileReader::LoadSettings() {
  // Read into a copy, so that a failed load leaves the settings in force untouched.
  THpglSettings loaded = mS;
  if (!LoadHpglSettings(loaded, mLayerList)) {
    return;
  }
  mS = std::move(loaded);
  // The Z words follow the levels just read, so a caller that does not set
  // the levels again still writes the stored ones.
  mSetzOffsett(mS.ZOffsett);
}

void THpglFileReader::StoreSettings() const {
  StoreHpglSettings(mS, mLayerList);
}

void THpglFileReader::mSetzUp(double value) {
  mS.zUp = value;
  mZUpStr = zWord(mS.zUp + mS.ZOffsett);
}

void THpglFileReader::mSetzDown(double value) {
  mS.zDown = value;
  mZDownStr = zWord(mS.zDown + mS.ZOffsett);
}

// The offset is part of both words, so both are rebuilt; a zDown of -2 with an offset of 0.5 gives
// Z-1.5.
void THpglFileReader::mSetzOffsett(double value) {
  mS.ZOffsett = value;
  mZUpStr = zWord(mS.zUp + mS.ZOffsett);
  mZDownStr = zWord(mS.zDown + mS.ZOffsett);
}

bool THpglFileReader::LayerExists(std::string_view commandName) const {
  for (const auto& pen : mLayerList) {
    if (pen->CommandName() == commandName) {
      return true;
    }
  }
  return false;
}

bool THpglFileReader::LayerEnabled(std::string_view commandName) const {
  for (const auto& pen : mLayerList) {
    if (pen->CommandName() == commandName) {
      return pen->Enabled();
    }
  }
  return false;
}

void THpglFileReader::ClearGeoList() {
  mGeolist.clear();
  mCurrentList = -1;
}

// The old pens are cleared only once the file has been read, so a missing or unreadable file keeps
// them and gives 0.
int THpglFileReader::SearchForTools(const std::string& fileName) {
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    return 0;
  }
  std::vector<std::string> lines;
  if (!core::LoadTextLines(fileName, lines)) {
    debug(platform::tr("Error on reading tool information in file ") + fileName);
    return 0;
  }
  mLayerList.clear();
  int added = 0;
  std::vector<std::string_view> params;
  try {
    // Every "SP" of a line counts: plots written on one line select all
    // their pens there.
    for (const std::string& line : lines) {
      const std::string_view text(line);
      for (size_t at = text.find("SP"); at != std::string_view::npos;) {
        const std::string_view command = GetToken(1, text.substr(at));
        // Without this stop an empty command would leave the search position where it is and the
        // loop would never end.
        if (command.empty()) {
          break;
        }
        if (GetParamList(command, 3, params) > 0) {
          const int32_t number = core::StrictStrToInt(params[0]);
          if (!LayerExists(command)) {
            mLayerList.push_back(std::make_unique<THpglLayer>(
                "Pen" + std::to_string(number), "solidLn", command, CreateColor(number), 1, 0.1));
            ++added;
          }
        }
        at = text.find("SP", at + command.size());
      }
    }
  } catch (const std::exception&) {
    // The try spans the whole scan: an exception ends it, but the pens found before stay in the
    // list and in the count.
    debug("Fehler");
  }
  return added;
}

std::vector<THpglPenRow> THpglFileReader::FillPenTree() const {
  std::vector<THpglPenRow> rows;
  for (size_t i = mLayerList.size(); i-- > 0;) {
    rows.push_back({mLayerList[i]->Name(), i, mLayerList[i]->Enabled() ? 2 : 1});
  }
  return rows;
}

// Each call advances the counter, so it must be asked for one prefix per line. With an increment
// of 10 the number after 99990 is shown as zero again.
std::string THpglFileReader::Ln() {
  if (!mS.AddLineNumber) {
    return {};
  }
  // Counted wide and shown by its last five digits, so no plot is long
  // enough to overflow the counter.
  const std::string prefix =
      "N" + core::FormatTo5(static_cast<int32_t>(mCurrentLineNumber % 100000)) + " ";
  mCurrentLineNumber += mS.LineNumberIncrement;
  return prefix;
}

void THpglFileReader::write(const std::string& line) {
  mOutFile.push_back(Ln() + line);
}

void THpglFileReader::writeMacro(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    write(line);
  }
}

void THpglFileReader::ResetMinMax() {
  xMin = 999999;
  yMin = 999999;
  xMax = -999999;
  yMax = -999999;
}

// These are separate tests, not else branches, because after a reset the first x, say 5, must
// become both xMin and xMax.
void THpglFileReader::CheckBounds(double x, double y) {
  if (x < xMin)
    xMin = x;
  if (x > xMax)
    xMax = x;
  if (y < yMin)
    yMin = y;
  if (y > yMax)
    yMax = y;
}

// Leaves mOutFile alone, as it already holds the header. Code creation starts enabled, so a plot
// that selects no pen is still converted.
void THpglFileReader::resetConversion() {
  ResetMinMax();
  CurrentLayer.clear();
  mInputList.clear();
  mLogStack.clear();
  mCurrentLineNumber = 0;
  ClearGeoList();
  xNew = yNew = zNew = 0;
  xOld = yOld = zOld = 0;
  m_PenState = PenUnKnown;
  mCodeCreationEnabled = true;
  mPositioned = false;
  mMoveCount = 0;
}

size_t THpglFileReader::lastLineToConvert() const {
  if (mInputList.empty()) {
    return 0;
  }
  // Only a closing pen selection on its own ("SP0;") is left out; a last
  // line that also draws is converted whole.
  const std::string& last = mInputList.back();
  if (last.size() > 2 && last.starts_with("SP") && GetTokenCount(last) <= 1) {
    return mInputList.size() - 1;
  }
  return mInputList.size();
}

// Gives 0 on success and 1 when the file cannot be read; the output then holds only the header.
// The error is logged after the reset, which would have cleared it.
int THpglFileReader::LoadFromFile(const std::string& fileName) {
  mS.LastInFile = fileName;
  mOutFile = ConverterHeader(fileName);
  resetConversion();
  if (!core::LoadTextLines(fileName, mInputList)) {
    mLogStack.push_back(platform::tr("Error on reading import file ") + fileName);
    return 1;
  }
  const size_t count = lastLineToConvert();
  writeMacro(mS.TxtStartup);
  for (size_t i = 0; i < count; ++i) {
    for (std::string_view token : SplitCommands(mInputList[i])) {
      ProcessToken(GetTokenCmd(token), token);
    }
  }
  writeMacro(mS.TxtEnd);
  // The edges were recorded with levels that lack the Z offset; this puts them at the cutting
  // depth with the offset before the path is optimized.
  Setz();
  if (mS.CreateOptimizedVersion) {
    OptimizePath();
  }
  return 0;
}

void THpglFileReader::ProcessToken(int code, std::string_view token) {
  // Pen selections are handled before the check, because during a run only they can switch code
  // creation on again.
  if (code == CMD_SP) {
    ProcessCMD_SP(token);
    return;
  }
  if (!mCodeCreationEnabled) {
    return;
  }
  switch (code) {
    case CMD_PD:
      ProcessCMD_PD(token);
      break;
    case CMD_PU:
      ProcessCMD_PU(token);
      break;
    case CMD_PA:
      ProcessCMD_PA(token);
      break;
    case CMD_PAPD:
      ProcessCMD_PAPD(token);
      break;
    case CMD_PDPR:
      ProcessCMD_PDPR(token);
      break;
    case CMD_AA:
      ProcessCMD_AA(token);
      break;
    default:
      break;
  }
}

void THpglFileReader::Setz() {
  const double z = mS.zDown + mS.ZOffsett;
  for (auto& list : mGeolist) {
    for (auto& edge : list) {
      edge->P1().SetZ(z);
      edge->P2().SetZ(z);
    }
  }
}

}  // namespace nelvo::import
