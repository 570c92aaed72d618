#pragma once

#include "main/StatusViewPort.h"

namespace nelvo::view {
class TView3D;
}
namespace nelvo::panels {
class TMachineControlDisplay;
class TCncProgramList;
}  // namespace nelvo::panels

namespace nelvo::main {

struct CoreObjects;
class TPreviewAnimation;

// What a status report changes in the window's preview, listing and panel.
// The preview's objects are read at each call: they stand only once the
// start-up has run.
class QtStatusView final : public StatusViewPort {
public:
  QtStatusView(CoreObjects& core, view::TView3D& view, panels::TMachineControlDisplay& panel,
               panels::TCncProgramList& listing)
      : core_(core), view_(view), panel_(panel), listing_(listing) {}

  void SetSpindleDiameter(double diameter) override;
  void SetSpindleHeight(double height) override;
  void RedrawSpindle() override;
  void MoveSpindleModel(const core::TCVector& position) override;
  void RepaintView() override;
  void AnimateContour(int32_t commandIndex) override;
  void AnimateCodeLine(int32_t line) override;
  void SetJogCaption(const std::string& caption) override;
  void UpdateCurrentTool() override;

  // The preview's animation, made after this view; null recolours nothing.
  void SetAnimation(TPreviewAnimation* animation) { animation_ = animation; }

private:
  CoreObjects& core_;
  view::TView3D& view_;
  panels::TMachineControlDisplay& panel_;
  panels::TCncProgramList& listing_;
  TPreviewAnimation* animation_ = nullptr;
};

}  // namespace nelvo::main
