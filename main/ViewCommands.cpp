/*
 * Turns menu clicks into calls on the 3D view and reaches the window's own dialogs and debug
 * output through hooks. A hook left empty is skipped, so the commands also run without it. Axis
 * and ruler toggles start from the view's own state, while list toggles start from the menu check
 * the caller passes in. Breakpoint events go from a listing row to a flag in the processor's
 * program.
 */
#include "main/ViewCommands.h"

#include <typeinfo>
#include <utility>

#include "core/CncBase.h"
#include "interpreter/CncProcessor.h"
#include "machine/arm7/LPCController.h"
#include "machine/vesko/VeskoController.h"
#include "panels/ProgramText.h"
#include "platform/Translate.h"
#include "view/View3DCore.h"
#include "view/View3DList.h"

namespace nelvo::main {

TViewCommands::TViewCommands(view::TView3DCore& view, Hooks hooks)
    : mView(view), mHooks(std::move(hooks)) {}

void TViewCommands::mnuViewPreviousClick() {
  mView.ViewBack();
}
void TViewCommands::mnuViewNextClick() {
  mView.ViewForward();
}
void TViewCommands::mnuViewGridClick() {
  mView.SelNextGridPlane();
}

bool TViewCommands::mnuViewAxisClick() {
  mView.SetAxis(!mView.Axis());
  // Read back from the view, so the menu check follows what the view holds rather than what was
  // asked for.
  return mView.Axis();
}

bool TViewCommands::mnuViewRulerClick() {
  mView.SetRuler(!mView.Ruler());
  return mView.Ruler();
}

void TViewCommands::mnuZoomPanClick() {
  // A click while the mode is already on must not enable it again; the other mouse modes below
  // follow the same pattern.
  if (!mView.GetPan()) {
    mView.PanEnable();
  }
}

void TViewCommands::mnuZoomResizeClick() {
  if (!mView.GetZoom()) {
    mView.ZoomEnable();
  }
}

void TViewCommands::mnuZoomWindowClick() {
  if (!mView.GetZoomWindow()) {
    mView.ZoomWindowEnable();
  }
}

void TViewCommands::mnuZoomRotateClick() {
  if (!mView.GetRotate()) {
    mView.RotateEnable();
  }
}

void TViewCommands::mnuObjectInfoClick() {
  if (!mView.GetInfo()) {
    mView.InfoEnable();
  }
}

void TViewCommands::mnuZoomAllClick() {
  mView.ZoomAll();
}
void TViewCommands::mnuViewISOClick() {
  mView.ViewISO();
}
void TViewCommands::mnuViewTopClick() {
  mView.ViewTop();
}
void TViewCommands::mnuViewRightClick() {
  mView.ViewRight();
}
void TViewCommands::mnuViewLeftClick() {
  mView.ViewLeft();
}
void TViewCommands::mnuViewGroundClick() {
  mView.ViewGround();
}
void TViewCommands::mnuViewFrontClick() {
  mView.ViewFront();
}
void TViewCommands::mnuViewBackClick() {
  mView.ViewRevers();
}

bool TViewCommands::ToggleList(view::TView3DList& list, bool checked) {
  // checked is the state before the click: true hides the list and returns false, false shows it
  // and returns true.
  const bool shown = !checked;
  list.SetVisible(shown);
  list.SetActive(shown);
  // The flags are all set before the view is invalidated, so the repaint finds them together.
  list.SetChanged(true);
  mView.Invalidate();
  return shown;
}

void TViewCommands::mnuMonitorClick(machine::TNelvoController* controller) {
  // Exact classes: a derived board speaks another protocol.
  if (controller != nullptr && typeid(*controller) == typeid(machine::VeskoController)) {
    if (mHooks.showVeskoMonitor) {
      // The exact type was compared above, which is what makes this unchecked downcast valid.
      mHooks.showVeskoMonitor(static_cast<machine::VeskoController&>(*controller));
    }
  } else if (controller != nullptr && typeid(*controller) == typeid(machine::TLPCController)) {
    if (mHooks.showLpcMonitor) {
      mHooks.showLpcMonitor(static_cast<machine::TLPCController&>(*controller));
    }
  } else if (mHooks.messageBox) {
    // Reached without a controller as well as with one of another class.
    mHooks.messageBox(platform::tr("Error"), platform::tr("Monitor not available for this device"));
  }
}

void TViewCommands::FormShow(bool tipsOnStartup) {
  mView.Invalidate();
  if (tipsOnStartup && mHooks.showTipOfTheDay) {
    mHooks.showTipOfTheDay();
  }
}

void TViewCommands::CncProgramList1BreakpointEvent(interp::TCncProcessor* proc, int32_t ItemIndex,
                                                   const panels::TProgramLineInfo* Info) {
  if (Info == nullptr) {
    return;
  }
  // The row's flag is taken as the new state, so it must already be toggled when this event
  // arrives.
  const bool set = Info->Breakpoint();
  const std::string text = platform::tr(set ? "Set break poinet at " : "Delete break point at ") +
                           std::to_string(ItemIndex);
  if (mHooks.debugText) {
    mHooks.debugText(text);
  }
  // Without a processor the change is only reported to the debug output.
  if (proc != nullptr) {
    proc->SetProgramLineFlag(ItemIndex, core::sfBreakpoint, set);
  }
}

}  // namespace nelvo::main
