#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "core/CVector.h"

namespace nelvo::machine {

inline constexpr int MAX_OUT_PORTS = 2;
inline constexpr int MAX_IN_PORTS = 2;

// The last status the board reported. The drivers fill it from their status
// reads, the ARM7 keep-alive thread among them, while the user-interface
// thread reads it; so it travels as one value.
struct TControllerStatus {
  uint32_t ProcessingState = 0;   // the board's state bits, bytes 0..2 joined
  int32_t ProgramNo = 0;          // program number being executed
  core::TCVector M0;              // machine position, mm
  core::TCVector Velocity;        // axis velocities (FPGA board only)
  double SpindleSpeedValue = 0;   // 1/min
  double SpindleSpeedFactor = 0;  // spindle override
  double FeedFactor = 0;          // feed override
  double Feed = 0;                // mm/min
  uint32_t FreeBuf = 0;           // free bytes of the board's sequence buffer
  int32_t CurrentTool = 0;        // tool the board reports
  uint16_t ToolNo = 0;            // tool number (FPGA board only)
  std::array<uint32_t, MAX_OUT_PORTS> DigitalOut{};
  std::array<uint32_t, MAX_IN_PORTS> DigitalIn{};
};

// Which fields an update takes over; the drivers fill only the first word
// of each digital port pair.
using TStatusFields = uint32_t;
inline constexpr TStatusFields csProcessingState = 1u << 0;
inline constexpr TStatusFields csProgramNo = 1u << 1;
inline constexpr TStatusFields csM0 = 1u << 2;
inline constexpr TStatusFields csVelocity = 1u << 3;
inline constexpr TStatusFields csSpindleSpeedValue = 1u << 4;
inline constexpr TStatusFields csSpindleSpeedFactor = 1u << 5;
inline constexpr TStatusFields csFeedFactor = 1u << 6;
inline constexpr TStatusFields csFeed = 1u << 7;
inline constexpr TStatusFields csFreeBuf = 1u << 8;
inline constexpr TStatusFields csCurrentTool = 1u << 9;
inline constexpr TStatusFields csToolNo = 1u << 10;
inline constexpr TStatusFields csDigitalOut0 = 1u << 11;
inline constexpr TStatusFields csDigitalOut1 = 1u << 12;
inline constexpr TStatusFields csDigitalIn0 = 1u << 13;
inline constexpr TStatusFields csDigitalIn1 = 1u << 14;
inline constexpr TStatusFields csAllStatus = (1u << 15) - 1;
// What a full status read of the ARM7 board brings.
inline constexpr TStatusFields csStatusRead =
    csProcessingState | csProgramNo | csM0 | csSpindleSpeedValue | csSpindleSpeedFactor |
    csFeedFactor | csFeed | csFreeBuf | csCurrentTool | csDigitalOut0 | csDigitalIn0;
// The keep-alive query of the ARM7 board: the same without the position.
inline constexpr TStatusFields csKeepAliveQuery = csStatusRead & ~csM0;

// Copies the chosen fields of from into to.
void CopyStatusFields(const TControllerStatus& from, TControllerStatus& to, TStatusFields fields);

// A copy of the status with the counts of the reports that made it, taken
// at once: a report that lands between two getters is never counted apart
// from its values.
struct TCountedStatus {
  TControllerStatus Status;
  uint64_t Reports = 0;          // updates that carried the state bits
  uint64_t PositionReports = 0;  // those that also carried the position
};

// The status behind a lock: every read is a copy and every write a whole set
// of fields at once, so no reader sees half of one report and half of another.
class TGuardedStatus {
public:
  TControllerStatus Get() const {
    std::lock_guard lock(mutex_);
    return status_;
  }
  TCountedStatus GetCounted() const {
    std::lock_guard lock(mutex_);
    return {status_, reports_, positionReports_};
  }
  template <typename T>
  T Get(T TControllerStatus::*field) const {
    std::lock_guard lock(mutex_);
    return status_.*field;
  }
  template <typename T, typename V>
  void Set(T TControllerStatus::*field, V value) {
    std::lock_guard lock(mutex_);
    status_.*field = value;
  }
  void Update(const TControllerStatus& from, TStatusFields fields) {
    std::lock_guard lock(mutex_);
    CopyStatusFields(from, status_, fields);
  }
  // An update that is a report of the board: counted with its values.
  void UpdateReport(const TControllerStatus& from, TStatusFields fields) {
    std::lock_guard lock(mutex_);
    CopyStatusFields(from, status_, fields);
    if ((fields & csProcessingState) != 0) {
      ++reports_;
      if ((fields & csM0) != 0) {
        ++positionReports_;
      }
    }
  }

private:
  mutable std::mutex mutex_;
  TControllerStatus status_;
  uint64_t reports_ = 0;
  uint64_t positionReports_ = 0;
};

}  // namespace nelvo::machine
