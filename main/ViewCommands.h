#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace nelvo::interp {
class TCncProcessor;
}  // namespace nelvo::interp

namespace nelvo::machine {
class TLPCController;
class TNelvoController;
class VeskoController;
}  // namespace nelvo::machine

namespace nelvo::panels {
struct TProgramLineInfo;
}  // namespace nelvo::panels

namespace nelvo::view {
class TView3DCore;
class TView3DList;
}  // namespace nelvo::view

namespace nelvo::main {

// The main window's view, display-list, monitor and breakpoint commands,
// without the window: it hands in the view and the few things only it can
// show.
class TViewCommands {
public:
  struct Hooks {
    // Appends a line to the debug window.
    std::function<void(const std::string&)> debugText;
    // A message box with caption and text.
    std::function<void(const std::string&, const std::string&)> messageBox;
    // The boards' test panels, given the controller to show.
    std::function<void(machine::TLPCController&)> showLpcMonitor;
    std::function<void(machine::VeskoController&)> showVeskoMonitor;
    std::function<void()> showTipOfTheDay;
  };

  TViewCommands(view::TView3DCore& view, Hooks hooks);

  void mnuViewPreviousClick();
  void mnuViewNextClick();
  void mnuViewGridClick();
  // Toggle the display; the new state is the menu's check.
  bool mnuViewAxisClick();
  bool mnuViewRulerClick();
  // The mouse modes only switch on; the view switches them off.
  void mnuZoomPanClick();
  void mnuZoomResizeClick();
  void mnuZoomWindowClick();
  void mnuZoomRotateClick();
  void mnuObjectInfoClick();
  void mnuZoomAllClick();
  void mnuViewISOClick();
  void mnuViewTopClick();
  void mnuViewRightClick();
  void mnuViewLeftClick();
  void mnuViewGroundClick();
  void mnuViewFrontClick();
  void mnuViewBackClick();

  // "Show contour" and "Show milling path": flips checked and shows or
  // hides the list accordingly; returns the new check.
  bool ToggleList(view::TView3DList& list, bool checked);
  // The test panel of an exactly known board, else the error box.
  void mnuMonitorClick(machine::TNelvoController* controller);
  void FormShow(bool tipsOnStartup);
  // Sets or clears the breakpoint flag of the first command of program
  // line ItemIndex as the listing's row says.
  void CncProgramList1BreakpointEvent(interp::TCncProcessor* proc, int32_t ItemIndex,
                                      const panels::TProgramLineInfo* Info);

private:
  view::TView3DCore& mView;
  Hooks mHooks;
};

}  // namespace nelvo::main
