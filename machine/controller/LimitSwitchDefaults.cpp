/*
 * Moves limit-switch defaults between a plain value struct and the switch objects of the axes.
 * Read and Store copy the stored defaults; Apply stores them, copies them into the values in force
 * and then has the controller send them. The enable flags go through the live Enabled value: Read
 * takes them from there, Store leaves them out and Apply writes them.
 */
#include "machine/controller/LimitSwitchDefaults.h"

#include "platform/FormatFloat.h"

namespace nelvo::machine {

TLimitSwitchDefaults ReadLimitSwitchDefaults(const TAxisIOGroup& group) {
  TLimitSwitchDefaults d;
  for (int i = 0; i < TAxisIOGroup::AxisCount; ++i) {
    const TAxisIO& axis = group.GetAxis(i);
    d.invertMin[i] = axis.LimitMin().InvertDef();
    d.invertMax[i] = axis.LimitMax().InvertDef();
    // One lock per switch, against moving further towards it: negative at Min, positive at Max.
    d.lockNegMin[i] = axis.LimitMin().AxisLockNegDef();
    d.lockPosMax[i] = axis.LimitMax().AxisLockPosDef();
    d.enableMin[i] = axis.LimitMin().Enabled();
    d.enableMax[i] = axis.LimitMax().Enabled();
  }
  return d;
}

void StoreLimitSwitchDefaults(TAxisIOGroup& group, const TLimitSwitchDefaults& d) {
  for (int i = 0; i < TAxisIOGroup::AxisCount; ++i) {
    TAxisIO& axis = group.GetAxis(i);
    axis.LimitMin().SetInvertDef(d.invertMin[i]);
    axis.LimitMax().SetInvertDef(d.invertMax[i]);
    axis.LimitMin().SetAxisLockNegDef(d.lockNegMin[i]);
    axis.LimitMax().SetAxisLockPosDef(d.lockPosMax[i]);
  }
}

void ApplyLimitSwitchDefaults(TNelvoController& controller, const TLimitSwitchDefaults& d) {
  TAxisIOGroup& group = controller.ControllerInfo().AxisIOGroup();
  StoreLimitSwitchDefaults(group, d);
  for (int i = 0; i < TAxisIOGroup::AxisCount; ++i) {
    TAxisIO& axis = group.GetAxis(i);
    axis.LimitMin().SetEnabled(d.enableMin[i]);
    axis.LimitMax().SetEnabled(d.enableMax[i]);
  }
  for (int i = 0; i < TAxisIOGroup::AxisCount; ++i) {
    TAxisIO& axis = group.GetAxis(i);
    // Read back from the defaults stored above, so the store has to come first; otherwise the
    // previous defaults would be put in force.
    axis.LimitMin().SetInvert(axis.LimitMin().InvertDef());
    axis.LimitMax().SetInvert(axis.LimitMax().InvertDef());
    axis.LimitMin().SetAxisLockNeg(axis.LimitMin().AxisLockNegDef());
    axis.LimitMax().SetAxisLockPos(axis.LimitMax().AxisLockPosDef());
  }
  // Sent once, after the loops, so the board gets the new values of every axis together. Without a
  // connection they stay in the switch objects.
  if (controller.Connected()) {
    controller.SetLimitSwitchConfig();
  }
}

std::string CapturePositionText(double mm) {
  // Three decimals and at least one digit before the point: 0.5 gives "0.500 mm".
  return platform::FormatFloat("0.000", mm) + " mm";
}

}  // namespace nelvo::machine
