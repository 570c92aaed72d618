/*
 * Keeps the Excellon reader's settings between runs, with the values in one ini file and the
 * operator's snippets in four text files. Loading and storing both begin with OpenSettings, and
 * when it gives nothing they stop before touching a value or a snippet. A write changes keys in
 * the file as just read and then updates it, so the reader's values and the dialog's flag can
 * share one section. A failed ini open or update is shown to the operator and not passed on to the
 * caller.
 */
#include "import/ExcellonSettings.h"

#include <array>
#include <exception>
#include <optional>

#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "import/ExcellonFileReader.h"
#include "platform/FloatText.h"
#include "platform/IniFile.h"

namespace nelvo::import {

namespace {

// Positions must match cSnippetDefaults and the indexes in LoadSettings and StoreSettings;
// reordering one alone would mix up the operator's snippets.
constexpr std::array<const char*, 4> cSnippetNames{"TxtStartup", "TxtBeforeT", "TxtAfterT",
                                                   "TxtEnd"};
constexpr std::array<const char*, 4> cSnippetDefaults{
    "; Insert G-code for startup here", "; Insert G-code before tool change here",
    "; Insert G-code after tool change here", "; Insert G-code for end of file here"};

std::vector<std::string> LoadSnippet(int index) {
  std::vector<std::string> lines;
  if (!core::LoadTextLines(ExcellonSnippetFile(index), lines)) {
    // ExcellonSnippetFile has already thrown for an index outside 0 to 3, so this unchecked access
    // stays in range.
    lines = {cSnippetDefaults[static_cast<size_t>(index)]};
  }
  return lines;
}

// The settings file as it is now, or nothing once the operator saw why not.
std::optional<platform::IniFile> OpenSettings() {
  try {
    return platform::OpenIniFile(ExcellonSettingsFile());
  } catch (const std::exception& e) {
    TExcellonFileReader::ShowException(e);
    return std::nullopt;
  }
}

void WriteSettings(const platform::IniFile& ini) {
  try {
    ini.UpdateFile();
  } catch (const std::exception& e) {
    TExcellonFileReader::ShowException(e);
  }
}

}  // namespace

std::string ExcellonSettingsFile() {
  return core::AppDataDir() + "DOZConverter.ini";
}

std::string ExcellonSnippetFile(int index) {
  // Index 1 gives DOZConverter_TxtBeforeT.txt. A negative index becomes a huge size_t, so at()
  // throws for it as well.
  return core::AppDataDir() + "DOZConverter_" + cSnippetNames.at(static_cast<size_t>(index)) +
         ".txt";
}

bool ReadLoadToolFileAfterConversion() {
  const std::optional<platform::IniFile> ini = OpenSettings();
  return ini && ini->ReadBool(cExcellonSettingsSection, "LoadToolFileAfterConversion", false);
}

void WriteLoadToolFileAfterConversion(bool value) {
  std::optional<platform::IniFile> ini = OpenSettings();
  if (ini) {
    ini->WriteBool(cExcellonSettingsSection, "LoadToolFileAfterConversion", value);
    WriteSettings(*ini);
  }
}

void TExcellonFileReader::LoadSettings() {
  const std::optional<platform::IniFile> opened = OpenSettings();
  if (!opened) {
    return;
  }
  const platform::IniFile& ini = *opened;
  const char* s = cExcellonSettingsSection;
  // The fallbacks from here on are not always the members' initial values: without a ZUp key the
  // setter gets 0, while the member is initialised to 3.0.
  SetXOffsett(ini.ReadFloat(s, "XOffsett", 0));
  SetYOffsett(ini.ReadFloat(s, "YOffsett", 0));
  SetZOffsett(ini.ReadFloat(s, "ZOffsett", 0));
  SetzUp(ini.ReadFloat(s, "ZUp", 0));
  SetzDown(ini.ReadFloat(s, "zDown", 0));
  SetMirrorX(ini.ReadBool(s, "MirrorX", false));
  SetMirrorY(ini.ReadBool(s, "MirrorY", false));
  SetLeftDigits(ini.ReadInteger(s, "LeftDigits", 2));
  SetRightDigits(ini.ReadInteger(s, "RightDigits", 2));
  SetDrillFeed(ini.ReadInteger(s, "DrillFeed", 50));
  const int32_t zeroes = ini.ReadInteger(s, "ZeroesDataFormat", 0);
  // Only 0 and 1 are matched, so 2 and any other number, such as 7 or -1, select suppressed
  // trailing zeroes.
  SetDataFormat(zeroes == 0   ? tzKeepLeadingAndTrailingZeroes
                : zeroes == 1 ? tzLeadingZeroesSupressed
                              : tzTrailingZeroesSupressed);
  SetG81Enabled(ini.ReadBool(s, "G81Enabled", false));
  SetScale(ini.ReadFloat(s, "Scale", 1.0));
  SetHitCount(static_cast<uint8_t>(ini.ReadInteger(s, "HitCount", 1)));
  SetAddLineNumber(ini.ReadBool(s, "AddLineNumber", true));
  SetLineNumberIncrement(ini.ReadInteger(s, "mLineNumberIncrement", 10));
  SetInfileName(ini.ReadString(s, "LastInFile", ""));
  // Stored directly, without SetDecimalPointIdx; the program's separator follows in the last
  // statement, once the new index is in place.
  mDecimalPointIdx = static_cast<uint8_t>(ini.ReadInteger(s, "DecimalPointIdx", 0));
  mTxtStartup = LoadSnippet(0);
  mTxtBeforeToolChange = LoadSnippet(1);
  mTxtAfterToolChange = LoadSnippet(2);
  mTxtEnd = LoadSnippet(3);
  platform::SetDecimalSeparator(DecimalPoint());
}

void TExcellonFileReader::StoreSettings() const {
  std::optional<platform::IniFile> opened = OpenSettings();
  if (!opened) {
    return;
  }
  platform::IniFile& ini = *opened;
  core::SaveTextLines(ExcellonSnippetFile(0), mTxtStartup);
  core::SaveTextLines(ExcellonSnippetFile(1), mTxtBeforeToolChange);
  core::SaveTextLines(ExcellonSnippetFile(2), mTxtAfterToolChange);
  core::SaveTextLines(ExcellonSnippetFile(3), mTxtEnd);
  const char* s = cExcellonSettingsSection;
  // The key names, mLineNumberIncrement included, must stay those LoadSettings reads, or saved
  // values give way to the fallbacks.
  ini.WriteFloat(s, "XOffsett", mXOffsett);
  ini.WriteFloat(s, "YOffsett", mYOffsett);
  ini.WriteFloat(s, "ZOffsett", mZOffsett);
  ini.WriteFloat(s, "ZUp", mZUp);
  ini.WriteFloat(s, "zDown", mZDown);
  ini.WriteBool(s, "MirrorX", mMirrorX);
  ini.WriteBool(s, "MirrorY", mMirrorY);
  ini.WriteInteger(s, "LeftDigits", mLeftDigits);
  ini.WriteInteger(s, "RightDigits", mRightDigits);
  // The enum's number goes out, so 0, 1 and 2 are part of the file format that LoadSettings
  // decodes.
  ini.WriteInteger(s, "ZeroesDataFormat", mZeroDataFormat);
  ini.WriteInteger(s, "DrillFeed", mDrillFeed);
  ini.WriteBool(s, "G81Enabled", mG81Enabled);
  ini.WriteFloat(s, "Scale", mScale);
  ini.WriteInteger(s, "HitCount", mHitCount);
  ini.WriteBool(s, "AddLineNumber", mAddLineNumber);
  ini.WriteInteger(s, "mLineNumberIncrement", mLineNumberIncrement);
  ini.WriteString(s, "LastInFile", mFileName);
  ini.WriteInteger(s, "DecimalPointIdx", mDecimalPointIdx);
  WriteSettings(ini);
}

}  // namespace nelvo::import
