/*
 * Passes each change from a status report straight on to the preview, the listing or the panel,
 * and keeps no machine state of its own. The spindle calls do nothing while core_.scene is null,
 * and contour animation does nothing until SetAnimation has supplied an object, so reports may
 * arrive before the start-up is done.
 */
#include "main/ui/QtStatusView.h"


#include "main/CoreObjects.h"
#include "main/PreviewAnimation.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/MachineControlDisplay.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

void QtStatusView::SetSpindleDiameter(double diameter) {
  if (core_.scene) {
    core_.scene->ToolSim().SetToolDiameter(diameter, &view_.canvas());
  }
}

void QtStatusView::SetSpindleHeight(double height) {
  if (core_.scene) {
    core_.scene->ToolSim().SetToolHeight(height, &view_.canvas());
  }
}

void QtStatusView::RedrawSpindle() {
  if (core_.scene) {
    core_.scene->ToolSim().UpdatePos(view_.canvas());
  }
}

void QtStatusView::MoveSpindleModel(const core::TCVector& position) {
  if (core_.scene) {
    core_.scene->ToolSim().MoveTo(position.x(), position.y(), position.z(), view_.canvas());
  }
}

void QtStatusView::RepaintView() { view_.requestRepaint(); }

void QtStatusView::AnimateContour(int32_t commandIndex) {
  if (animation_ != nullptr) {
    // Proc is fetched afresh for each call and lent as a raw pointer; ownership stays with core_.
    animation_->AnimateContour(core_.Proc.get(), commandIndex);
  }
}

void QtStatusView::AnimateCodeLine(int32_t line) { listing_.AnimateCodeLine(line); }

void QtStatusView::SetJogCaption(const std::string& caption) { panel_.SetJogModeCaption(caption); }

void QtStatusView::UpdateCurrentTool() {
  // One label, one writer: the main window's own command.
  Invoke(core_.actions.UpdateCurrentTool);
}

}  // namespace nelvo::main
