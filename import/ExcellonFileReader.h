#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "import/ExcellonToolFile.h"

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::import {

// Turns an Excellon drill file (a header with the unit and the tools, then
// tool selections and holes as digit strings of a fixed digit format) into
// a G-code drilling program. Each hole becomes a rapid move over it, a
// plunge and a retract, or one call G79 of a cycle G81 written at the start
// of the body. Four operator snippets go in at the start, around every tool
// change and at the end.
//
// Every conversion starts in inch and absolute coordinates, as a drill file
// that names neither means; nothing of a previous file carries over.
class TExcellonFileReader {
public:
  static constexpr int32_t MaxDecimalPointCnt = 2;
  static constexpr uint8_t sfINCH = 0;
  static constexpr uint8_t sfMETRIC = 1;
  static constexpr uint32_t erDataFormat = 1;

  enum TZeroDataFormat : uint8_t {
    tzKeepLeadingAndTrailingZeroes = 0,
    tzLeadingZeroesSupressed = 1,
    tzTrailingZeroesSupressed = 2,
  };
  enum TCoordinateType : uint8_t { ctAbsoluteCoordinate = 0, ctRelativeCoordinate = 1 };

  TExcellonFileReader();

  // The whole conversion into Outfile: 0 success, 1 failure (file unreadable
  // or empty, a header line in error, a line the splitter refuses, nothing
  // after the header). The cause goes to Debug.
  int32_t LoadFromFile(const std::string& FileName);

  // The tools of the last conversion's header as a tool-table file. Raises
  // EIniFileError when it cannot be written.
  void SaveToolsToFile(const std::string& aFileName) const;

  // "DOZConverter.ini" and the four snippet files in the data folder. A
  // settings file that cannot be opened is reported and nothing is read or
  // written.
  void LoadSettings();
  void StoreSettings() const;
  // Each given list replaces its snippet, an empty one too.
  void SaveCodeSnippets(const std::vector<std::string>* AtStart,
                        const std::vector<std::string>* BeforeToolChange,
                        const std::vector<std::string>* AfterToolChange,
                        const std::vector<std::string>* AtEnd);

  // One coordinate digit string in the file's unit before scaling; 0 when it
  // is no number.
  double FormatZeroString(int32_t LineNo, std::string_view s);

  const std::vector<std::string>& Outfile() const { return mOutfile; }
  const std::vector<std::string>& EFile() const { return mEFile; }
  const std::vector<std::string>& Header() const { return mHeader; }
  const TToolType& Tool(int32_t number) const { return mTool.at(static_cast<size_t>(number)); }
  int32_t MaxToolNumber() const { return mMaxToolNumber; }
  int32_t ToolCount() const { return mToolCount; }
  int8_t HeaderFound() const { return mHeaderFound; }
  uint8_t Measure() const { return mMeasure; }
  const std::string& InfileName() const { return mFileName; }
  void SetInfileName(std::string value) { mFileName = std::move(value); }
  const std::string& G81Str() const { return mG81Str; }

  double zUp() const { return mZUp; }
  void SetzUp(double value);
  double zDown() const { return mZDown; }
  void SetzDown(double value);
  double ZOffsett() const { return mZOffsett; }
  void SetZOffsett(double value);
  double XOffsett() const { return mXOffsett; }
  void SetXOffsett(double value) { mXOffsett = value; }
  double YOffsett() const { return mYOffsett; }
  void SetYOffsett(double value) { mYOffsett = value; }
  double Scale() const { return mScale; }
  void SetScale(double value) { mScale = value; }
  int32_t DrillFeed() const { return mDrillFeed; }
  void SetDrillFeed(int32_t value);
  uint8_t HitCount() const { return mHitCount; }
  void SetHitCount(uint8_t value);
  // Digits of the digit format, 0..6 each.
  int32_t LeftDigits() const { return mLeftDigits; }
  void SetLeftDigits(int32_t value);
  int32_t RightDigits() const { return mRightDigits; }
  void SetRightDigits(int32_t value);
  bool MirrorX() const { return mMirrorX; }
  void SetMirrorX(bool value);
  bool MirrorY() const { return mMirrorY; }
  void SetMirrorY(bool value);
  TZeroDataFormat DataFormat() const { return mZeroDataFormat; }
  void SetDataFormat(TZeroDataFormat value) { mZeroDataFormat = value; }
  TCoordinateType CoordinateType() const { return mCoordinateType; }
  void SetCoordinateType(TCoordinateType value) { mCoordinateType = value; }
  bool AddLineNumber() const { return mAddLineNumber; }
  void SetAddLineNumber(bool value) { mAddLineNumber = value; }
  int32_t LineNumberIncrement() const { return mLineNumberIncrement; }
  void SetLineNumberIncrement(int32_t value) { mLineNumberIncrement = value; }
  bool G81Enabled() const { return mG81Enabled; }
  void SetG81Enabled(bool value) { mG81Enabled = value; }

  // "," at 0, "." at 1; setting an index also sets the program's separator.
  uint8_t DecimalPointIdx() const { return mDecimalPointIdx; }
  void SetDecimalPointIdx(uint8_t value);
  char DecimalPoint();
  char DecimalPointAt(int32_t index) const;
  int32_t DecimalPointCnt() const { return MaxDecimalPointCnt; }

  const std::vector<std::string>& TxtStartup() const { return mTxtStartup; }
  void SetTxtStartup(const std::vector<std::string>& value) { mTxtStartup = value; }
  const std::vector<std::string>& TxtBeforeToolChange() const { return mTxtBeforeToolChange; }
  void SetTxtBeforeToolChange(const std::vector<std::string>& value) {
    mTxtBeforeToolChange = value;
  }
  const std::vector<std::string>& TxtAfterToolChange() const { return mTxtAfterToolChange; }
  void SetTxtAfterToolChange(const std::vector<std::string>& value) { mTxtAfterToolChange = value; }
  const std::vector<std::string>& TxtEnd() const { return mTxtEnd; }
  void SetTxtEnd(const std::vector<std::string>& value) { mTxtEnd = value; }

  // Not owned; null drops the diagnostic lines.
  platform::TMemoSink* Debug() const { return mDebug; }
  void SetDebug(platform::TMemoSink* sink) { mDebug = sink; }

  // The operator's two boxes for an error inside a word or a settings file.
  static void ShowException(const std::exception& e);

private:
  // What a line pass makes of a line the splitter refuses.
  static constexpr int32_t cLineRefused = -2;

  void WriteHeader(const std::string& FileName);
  bool ProcessHeader(int32_t& firstBodyLine);
  int32_t ProcessHeaderLine(int32_t LineNo, const std::string& Line);
  void ProcessToolDefinition(const std::vector<std::string>& words, size_t at);
  bool ProcessGeometry(int32_t StartIdx);
  int32_t ProcessGeometryLine(int32_t LineNo, const std::string& Line);
  // A coordinate word's digits; false when they are no number.
  bool ReadCoordinate(int32_t LineNo, std::string_view s, double& value);
  void WriteSnippet(const std::vector<std::string>& snippet);
  void UpdateG81Code();
  std::string Ln();
  void AddDbg(const std::string& line) const;

  std::vector<std::string> mEFile;
  std::vector<std::string> mOutfile;
  std::vector<std::string> mHeader;
  std::vector<std::string> mTxtStartup;
  std::vector<std::string> mTxtBeforeToolChange;
  std::vector<std::string> mTxtAfterToolChange;
  std::vector<std::string> mTxtEnd;
  uint8_t mMeasure = sfINCH;
  int8_t mHeaderFound = -1;
  std::string mZUpStr;
  std::string mZDownStr;
  std::string mzOffsettStr;
  TExcellonTools mTool{};
  int32_t mToolCount = 0;
  double mScale = 1.0;
  double mXOffsett = 0;  // mm
  double mYOffsett = 0;  // mm
  double mZOffsett = 0;  // mm
  std::string mG81Str;
  uint8_t mHitCount = 1;
  platform::TMemoSink* mDebug = nullptr;
  TZeroDataFormat mZeroDataFormat = tzKeepLeadingAndTrailingZeroes;
  TCoordinateType mCoordinateType = ctAbsoluteCoordinate;
  bool mMirrorX = false;
  bool mMirrorY = false;
  double mMirrorXFactor = 1.0;
  double mMirrorYFactor = 1.0;
  int32_t mDrillFeed = 0;  // mm/min
  std::string mFileName;
  double mZUp = 3.0;     // mm
  double mZDown = -1.0;  // mm
  bool mAddLineNumber = true;
  int32_t mLineNumberIncrement = 10;
  int32_t mCurrentLineNumber = 0;
  bool mG81Enabled = false;
  int32_t mMaxToolNumber = 0;
  int32_t mLeftDigits = 2;
  int32_t mRightDigits = 3;
  int32_t mDigitCount = 5;
  double mMultiplier = 0.001;
  double mCurrentX = 0;  // mm, before scale and offset
  double mCurrentY = 0;  // mm
  bool mPositioned = false;  // a hole of this conversion was written
  uint8_t mDecimalPointIdx = 0;
  uint32_t mError = 0;
  bool mStartHeader = false;
};

}  // namespace nelvo::import
