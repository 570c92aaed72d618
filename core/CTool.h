#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CVector.h"
#include "core/MessageLogger.h"
#include "core/ToolChangeTemplates.h"

namespace nelvo::platform {
class IniFile;
}

namespace nelvo::core {

// Bit of a tool's Flags: measure the tool automatically after it is fetched.
inline constexpr uint16_t ttAutoMeasure = 1;

struct TToolParams {
  std::string Name;
  double Diameter = 0;  // mm
  int32_t Feed = 0;     // mm/min
  int32_t Speed = 0;    // spindle revolutions per minute
  TCVector Korr;        // offsets x, y, z, a; z is the tool height correction (mm)
  uint16_t Flags = 0;   // ttAutoMeasure
};

// One tool of the table: its parameters, kept in "Tools.ini", and the four
// tool-change sequence files the operator edits ("TT0_Tool5_Select.txt").
//
// The user-interface thread edits a tool while the processing thread reads
// it, so every field behind the mutex is handed out as a copy.
class TCTool {
public:
  TCTool(int32_t aTurretNumber, int32_t aToolNumber, TMessageLogger* LogStack,
         std::string_view aBaseName = "_Tool");
  virtual ~TCTool();
  TCTool(const TCTool&) = delete;
  TCTool& operator=(const TCTool&) = delete;

  int32_t ToolNumber() const { return mToolNumber; }
  int32_t TurretNumber() const { return mTurretNumber; }
  TMessageLogger* LogStack() const { return mLogStack; }
  // Full path of a sequence file (0..3); fixed at construction.
  const std::string& SequenceFile(int Sequence) const;

  // Loads the sequence file into Dest: 0 when loaded, 1 for a sequence outside
  // 0..3 or no Dest. A file that cannot be read raises
  // "tool definition error, can not create File reader".
  int GetSequenceCommands(int Sequence, std::vector<std::string>* Dest) const;
  // Saves Dest as the sequence file, results as above; a failed write raises
  // "Tool definition error, can not create File reader".
  int SetSequenceCommands(int Sequence, const std::vector<std::string>* Dest);

  // The nine keys of this tool in section "Tools"; results 0.
  int ReadToolParams(const platform::IniFile& Ini);
  int WriteToolParams(platform::IniFile& Ini) const;

  // Copies T's parameters and offsets; the numbers stay this tool's own.
  void Assign(const TCTool& T);

  TToolParams ToolParams() const;
  void SetToolParams(const TToolParams& params);
  std::string Name() const { return Get(&TToolParams::Name); }
  void SetName(std::string_view value) { Set(&TToolParams::Name, std::string(value)); }
  double Diameter() const { return Get(&TToolParams::Diameter); }
  void SetDiameter(double value) { Set(&TToolParams::Diameter, value); }
  int32_t Feed() const { return Get(&TToolParams::Feed); }
  void SetFeed(int32_t value) { Set(&TToolParams::Feed, value); }
  int32_t Speed() const { return Get(&TToolParams::Speed); }
  void SetSpeed(int32_t value) { Set(&TToolParams::Speed, value); }
  uint16_t Flags() const { return Get(&TToolParams::Flags); }
  void SetFlags(uint16_t value) { Set(&TToolParams::Flags, value); }
  double KorrX() const { return Korr(0); }
  double KorrY() const { return Korr(1); }
  double KorrZ() const { return Korr(2); }
  double KorrA() const { return Korr(3); }
  void SetKorrX(double value) { SetKorr(0, value); }
  void SetKorrY(double value) { SetKorr(1, value); }
  void SetKorrZ(double value) { SetKorr(2, value); }
  void SetKorrA(double value) { SetKorr(3, value); }
  // Offset of axis i (0..3); any other i raises
  // "Index of axis in TCTool out of bounds".
  double Korr(int i) const;

private:
  template <class T>
  T Get(T TToolParams::*field) const {
    const std::lock_guard lock(mMutex);
    return mToolParams.*field;
  }
  template <class T>
  void Set(T TToolParams::*field, T value) {
    const std::lock_guard lock(mMutex);
    mToolParams.*field = std::move(value);
  }
  void SetKorr(int i, double value);
  // Reads the file, or writes the template when it cannot be read. False
  // when it can be neither read nor written.
  bool EnsureSequenceFile(int Sequence) const;

  mutable std::mutex mMutex;
  std::array<std::string, tcSequenceCount> tcDefFileName;
  const int32_t mToolNumber;
  const int32_t mTurretNumber;
  TToolParams mToolParams;    // guarded by mMutex
  TMessageLogger* mLogStack;  // not owned
};

// The automatic tool-length measurement: a tool of its own files
// ("TT0_AutoToolMeasure0_Home.txt" ...) with the Z reference height that its
// owners set and store.
class TCAutoToolMeasurementProc : public TCTool {
public:
  TCAutoToolMeasurementProc(int32_t aTurretNumber, int32_t aToolNumber, TMessageLogger* LogStack,
                            std::string_view aBaseName = "_AutoToolMeasure")
      : TCTool(aTurretNumber, aToolNumber, LogStack, aBaseName) {}

  double V0Z() const { return mV0Z.load(); }
  void SetV0Z(double value) { mV0Z.store(value); }

private:
  std::atomic<double> mV0Z{0};  // mm
};

}  // namespace nelvo::core
