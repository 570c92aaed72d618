/*
 * Presents the three state bytes as one joined value and copies the registers into the status
 * record. Set and Clear read the joined value, change it and write all three bytes back, so they
 * rely on calls being serialised.
 */
#include "simulator/BoardState.h"

#include "machine/protocol/StateBits.h"

namespace nelvo::sim {

std::uint32_t TBoardState::Joined() const {
  return machine::protocol::JoinProcessingState(ProcessingState, ProcessingState1,
                                                ProcessingState2);
}

// The casts keep eight bits each, so bits 24 to 31 are dropped; kSequenceHold, 0x008000, lands in
// ProcessingState1 as 0x80.
void TBoardState::Store(std::uint32_t joined) {
  ProcessingState = static_cast<std::uint8_t>(joined);
  ProcessingState1 = static_cast<std::uint8_t>(joined >> 8);
  ProcessingState2 = static_cast<std::uint8_t>(joined >> 16);
}

machine::protocol::TControllerDataRec TBoardState::StatusRecord(std::uint16_t freeBytes) const {
  machine::protocol::TControllerDataRec rec;
  rec.ProcessingState = ProcessingState;
  rec.ProcessingState1 = ProcessingState1;
  rec.ProcessingState2 = ProcessingState2;
  rec.CurrentTool = CurrentTool;
  rec.M0 = M0;
  rec.Feed = Feed;
  rec.SpindleSpeed = SpindleSpeed;
  rec.CurrentProgramNo = CurrentProgramNo;
  rec.FeedFactor = FeedFactor;
  rec.SpeedFactor = SpeedFactor;
  rec.DOutPort = DOutPort;
  rec.DInPort = DInPort;
  rec.BufCount = freeBytes;
  return rec;
}

}  // namespace nelvo::sim
