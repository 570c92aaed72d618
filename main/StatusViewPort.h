#pragma once

#include <cstdint>
#include <string>

#include "core/CVector.h"

namespace nelvo::main {

// What a status report and the setup commands change in the preview, the
// listing and the panel's captions beside the modes' read-outs. Every operation of the base does
// nothing, so a test overrides only what it watches.
class StatusViewPort {
public:
  virtual ~StatusViewPort() = default;

  // The spindle model in the preview: the tool's diameter and length.
  virtual void SetSpindleDiameter(double /*diameter*/) {}
  virtual void SetSpindleHeight(double /*height*/) {}
  virtual void RedrawSpindle() {}
  virtual void MoveSpindleModel(const core::TCVector& /*position*/) {}
  virtual void RepaintView() {}
  // Recolours the milling path up to command-list entry commandIndex.
  virtual void AnimateContour(int32_t /*commandIndex*/) {}
  // Marks program line line in the listing.
  virtual void AnimateCodeLine(int32_t /*line*/) {}
  virtual void SetJogCaption(const std::string& /*caption*/) {}
  // The panel's current-tool caption, from the parameters' current tool.
  virtual void UpdateCurrentTool() {}
};

}  // namespace nelvo::main
