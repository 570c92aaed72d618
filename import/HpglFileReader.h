#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/HpglSettings.h"
#include "import/JoinNets.h"
#include "platform/MemoSink.h"

namespace nelvo::import {

// Pen states of a conversion.
inline constexpr uint8_t PenUnKnown = 0;
inline constexpr uint8_t PenUp = 1;
inline constexpr uint8_t PenDown = 2;

// One row of the dialog's pen tree.
struct THpglPenRow {
  std::string name;
  size_t penIndex = 0;  // into LayerList()
  int image = 2;        // 2 enabled, 1 disabled (also the selected image)
};

// Turns an HPGL plot into a G-code program of our dialect. Each pen is a
// layer the operator can switch off; a pen change becomes a tool-change
// block of macro texts; pen-up moves are rapids at the safe height and
// pen-down moves feed moves at the cutting depth. Beside the program the
// drawn segments of every pen are kept; on request those of the first pen
// are joined into contours, ordered as a short tour and written as a second,
// optimised program.
//
// Positions are millimetres after factor and mirroring; scale and offsets
// are applied only where program text is written.
class THpglFileReader {
public:
  THpglFileReader();
  ~THpglFileReader();
  THpglFileReader(const THpglFileReader&) = delete;
  THpglFileReader& operator=(const THpglFileReader&) = delete;

  void LoadSettings();
  void StoreSettings() const;

  // Rebuilds the pen list from every pen selection of the file; returns the
  // number of pens added. A missing file changes nothing.
  int SearchForTools(const std::string& fileName);
  // The rows of the pen tree, last pen first; no rows when there are no
  // pens (the tree is then left as it is).
  std::vector<THpglPenRow> FillPenTree() const;

  // A whole conversion into OutFile: 0 done, 1 input unreadable. A number
  // that does not read raises platform::EConvertError; the lines written up
  // to there stay in OutFile.
  int LoadFromFile(const std::string& fileName);
  const std::vector<std::string>& OutFile() const { return mOutFile; }
  const std::vector<std::string>& LogStack() const { return mLogStack; }

  bool LayerEnabled(std::string_view commandName) const;
  bool LayerExists(std::string_view commandName) const;
  void ClearLayerList() { mLayerList.clear(); }
  void ClearGeoList();

  // Settings. The level and offset setters rebuild the Z words.
  const THpglSettings& Settings() const { return mS; }
  void mSetzUp(double value);
  void mSetzDown(double value);
  void mSetzOffsett(double value);
  void mSetMirrorX(bool value) { mS.MirrorX = value; }
  void mSetMirrorY(bool value) { mS.MirrorY = value; }
  void mSetFactor(double value) { mS.Factor = value; }
  void mSetCreateOptimizedVersion(bool value) { mS.CreateOptimizedVersion = value; }
  void SetScale(double value) { mS.Scale = value; }
  void SetXOffsett(double value) { mS.XOffsett = value; }
  void SetYOffsett(double value) { mS.YOffsett = value; }
  void SetFeedDown(int32_t value) { mS.FeedDown = value; }
  void SetFeedxy(int32_t value) { mS.FeedXY = value; }
  void SetCreateUserFeed(bool value) { mS.CreateUserFeed = value; }
  void SetCreateToolCommand(bool value) { mS.CreateToolCommand = value; }
  void SetAddLineNumber(bool value) { mS.AddLineNumber = value; }
  void SetLineNumberIncrement(int32_t value) { mS.LineNumberIncrement = value; }
  void SetTxtStartup(std::vector<std::string> lines) { mS.TxtStartup = std::move(lines); }
  void SetTxtBeforeToolChange(std::vector<std::string> lines) {
    mS.TxtBeforeToolChange = std::move(lines);
  }
  void SetTxtAfterToolChange(std::vector<std::string> lines) {
    mS.TxtAfterToolChange = std::move(lines);
  }
  void SetTxtEnd(std::vector<std::string> lines) { mS.TxtEnd = std::move(lines); }
  const std::string& InfileName() const { return mS.LastInFile; }
  void SetInfileName(std::string name) { mS.LastInFile = std::move(name); }
  const std::string& ZUpStr() const { return mZUpStr; }
  const std::string& ZDownStr() const { return mZDownStr; }

  THpglLayerList& LayerList() { return mLayerList; }
  const THpglLayerList& LayerList() const { return mLayerList; }
  // Held, not owned; nullptr skips every diagnostic line.
  void SetDebug(platform::TMemoSink* memo) { meDebug = memo; }

  // Extents of the last drawing, mm before scale and offset.
  // Lines of the last conversion that move in the plane (rapid, feed or arc).
  int32_t MoveCount() const { return mMoveCount; }
  // Whether the last conversion widened the extents at all.
  bool HasExtent() const { return xMin <= xMax && yMin <= yMax; }
  double XMin() const { return xMin; }
  double XMax() const { return xMax; }
  double YMin() const { return yMin; }
  double YMax() const { return yMax; }
  // The segments recorded per pen selection of the last conversion.
  const std::vector<std::vector<std::unique_ptr<TEdge>>>& GeoList() const { return mGeolist; }

private:
  void debug(const std::string& line) const;
  std::string Ln();
  void write(const std::string& line);
  void writeMacro(const std::vector<std::string>& lines);
  void ResetMinMax();
  void CheckBounds(double x, double y);
  void resetConversion();
  size_t lastLineToConvert() const;
  void ProcessToken(int code, std::string_view token);

  // Handlers, in HpglCommands.cpp.
  void ProcessCMD_PU(std::string_view token);
  void ProcessCMD_PD(std::string_view token);
  void ProcessCMD_PA(std::string_view token);
  void ProcessCMD_PAPD(std::string_view token);
  void ProcessCMD_PDPR(std::string_view token);
  void ProcessCMD_AA(std::string_view token);
  void ProcessCMD_SP(std::string_view token);
  // The moves of every pair of a PD or PA: feed moves with segments when
  // the pen is down, rapids otherwise.
  void movePairs(std::string_view token, bool penDown);
  void readTarget(std::string_view px, std::string_view py);
  // Before the first XY line of a program every move counts as changed and
  // names both axes: the machine stands wherever the last job left it.
  bool xyChanged() const;
  std::string xyWords();
  // A rapid move to the pen's position, when no XY line has named it yet.
  void positionPen();
  std::string formatX(double x) const;
  std::string formatY(double y) const;
  void recordSegment();
  void takeTarget();
  void writeArc(const char* g, double endX, double endY, double i, double j);

  void Setz();
  // The optimised copy, in HpglOptimizedPath.cpp.
  void OptimizePath();
  std::vector<std::string> CreateGcode(const std::vector<TEdgeGeometry*>& contours) const;

  THpglSettings mS;
  std::string mZUpStr;
  std::string mZDownStr;
  THpglLayerList mLayerList;
  platform::TMemoSink* meDebug = nullptr;

  std::vector<std::string> mOutFile;
  std::vector<std::string> mInputList;
  std::vector<std::string> mLogStack;
  std::vector<std::string_view> mParams;  // of the command at hand
  double xNew = 0, yNew = 0, zNew = 0;
  double xOld = 0, yOld = 0, zOld = 0;
  uint8_t m_PenState = PenUnKnown;
  bool mCodeCreationEnabled = true;
  bool mPositioned = false;  // an XY line has been written
  int32_t mMoveCount = 0;
  std::string CurrentLayer;
  int64_t mCurrentLineNumber = 0;
  std::vector<std::vector<std::unique_ptr<TEdge>>> mGeolist;
  int mCurrentList = -1;  // index into mGeolist, -1 before the first pen
  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

}  // namespace nelvo::import
