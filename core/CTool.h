#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/CncFileReaderBase.h"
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
// tool-change sequence files the operator edits ("TT0_Tool5_Select.txt"),
// pre-parsed into program objects that the interpreter copies wherever the
// tool is changed.
//
// The sequences are parsed in the order Home, Store, Select, Get from a
// fully unset position, so every coordinate no line has set yet stays at or
// below InfinitValue and is filled in from the position of the moment when a
// copy is inserted (RepairC0). When any of the four files has changed since
// (an edit in the dialog or an outside editor), all four are parsed again
// before the next copy or position, so the machine never runs an old
// sequence; unchanged files are not read again.
//
// The user-interface thread edits a tool while the processing thread copies
// from it, so everything behind the mutex is handed out as a copy.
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

  // Parses the four sequences in order from C0 and C0Aux, which are carried
  // from one to the next. The log argument is not used: the readers write
  // to the tool's log. Result 0.
  int Process(TCVector& C0, TCVector& C0Aux, TMessageLogger* LogStack);
  // Appends copies of the objects of one sequence (0..3, else "Error in fill
  // pathlist"), each stamped with program line LineNumber and, when
  // LineNumber is 0 or more, with block ProgramNumber. A class a sequence
  // may not hold raises "Unknown class in tool change defintion " + its
  // name; the copies made before it stay in List. Result 0.
  int FillPathList(TCncObjectList& List, int SequenceNo, int32_t LineNumber, int32_t ProgramNumber);
  // End of the sequence's last rapid or feed move; none for an empty
  // sequence or one above 3; a negative one raises. C0 is not used.
  std::optional<TCVector> GetT0Position(int Sequence, const TCVector* C0 = nullptr);
  // End of the last rapid or feed move before the first M69.
  std::optional<TCVector> GetStorePosition(int Sequence, const TCVector* C0 = nullptr);
  // Copies are completed by the unit function RepairC0; this does nothing.
  int RepairC0(TCVector& /*C0*/, int /*SequenceNo*/) { return -1; }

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
  // Parses all four sequences from an unset position; the caller holds
  // mMutex.
  void ParseAll();
  // Parses again when a file changed, else brings the kept entries of
  // Sequence into the log again; the caller holds mMutex.
  void Refresh(int Sequence);
  const TCncObjectList& Parsed(int Sequence, const char* error);

  mutable std::mutex mMutex;
  std::array<std::string, tcSequenceCount> tcDefFileName;
  // One reader per sequence; guarded by mMutex.
  std::array<std::unique_ptr<TCncFileReaderBase>, tcSequenceCount> ToolChangeProcedure;
  bool mParseNeeded = false;  // set by SetSequenceCommands; guarded by mMutex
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
