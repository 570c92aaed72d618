/*
 * Copies selected fields from one status record to another, one mask bit per field. No lock is
 * taken here: TGuardedStatus calls it with its mutex held, and another caller must guard the
 * target itself.
 */
#include "machine/settings/ControllerStatus.h"

namespace nelvo::machine {

namespace {

template <typename T>
void Take(const T& from, T& to, TStatusFields fields, TStatusFields field) {
  if ((fields & field) != 0)
    to = from;
}

}  // namespace

void CopyStatusFields(const TControllerStatus& from, TControllerStatus& to, TStatusFields fields) {
  Take(from.ProcessingState, to.ProcessingState, fields, csProcessingState);
  Take(from.ProgramNo, to.ProgramNo, fields, csProgramNo);
  Take(from.M0, to.M0, fields, csM0);
  Take(from.Velocity, to.Velocity, fields, csVelocity);
  Take(from.SpindleSpeedValue, to.SpindleSpeedValue, fields, csSpindleSpeedValue);
  Take(from.SpindleSpeedFactor, to.SpindleSpeedFactor, fields, csSpindleSpeedFactor);
  Take(from.FeedFactor, to.FeedFactor, fields, csFeedFactor);
  Take(from.Feed, to.Feed, fields, csFeed);
  Take(from.FreeBuf, to.FreeBuf, fields, csFreeBuf);
  Take(from.CurrentTool, to.CurrentTool, fields, csCurrentTool);
  Take(from.ToolNo, to.ToolNo, fields, csToolNo);
  // Each port word has its own bit. Copying the whole array would let an update that fills only
  // word 0 overwrite word 1 as well.
  Take(from.DigitalOut[0], to.DigitalOut[0], fields, csDigitalOut0);
  Take(from.DigitalOut[1], to.DigitalOut[1], fields, csDigitalOut1);
  Take(from.DigitalIn[0], to.DigitalIn[0], fields, csDigitalIn0);
  Take(from.DigitalIn[1], to.DigitalIn[1], fields, csDigitalIn1);
}

}  // namespace nelvo::machine
