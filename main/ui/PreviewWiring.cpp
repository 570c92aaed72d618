/*
 * Connects the loaded program to what the user sees of it: the drawn path and contour lists, the
 * listing, the running animation and the speed plot. The constructor hands callbacks to the
 * listing, the planner, the menus and a timer, and the destructor takes back the listing's, the
 * planner's and the window's event filter. Program data is read from the shared core objects at
 * the time of each call, so a new load needs no rewiring. The later-made windows are asked for
 * through a function and checked for null before use.
 */
#include "main/ui/PreviewWiring.h"

#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>

#include <optional>

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/ui/LpcMonitor.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/ui/VeskoMonitor.h"
#include "main/CoreObjects.h"
#include "main/SpeedProfilePlot.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TimingMonitorFeedSeries.h"
#include "main/ui/WindowSet.h"
#include "panels/Tips.h"
#include "panels/ui/CncProgramList.h"
#include "panels/ui/FrmDebug.h"
#include "view/ui/View3D.h"

namespace nelvo::main {

// The members are built in the order the class declares them, links_ first, because the others
// read links_ and the parameter has already been moved from. The lambdas only store this here;
// commandHooks() too just builds callbacks, so calling it before the object is complete touches no
// unbuilt member.
PreviewWiring::PreviewWiring(Links links)
    : links_(std::move(links)),
      builder_(links_.core.projection, links_.core.scene->Layers(), links_.core.scene->PathList(),
               links_.core.scene->ContourList()),
      animation_(
          links_.core.scene->PathList(), links_.core.scene->Layers(),
          [this] { links_.view.repaint(); }, [this] { return links_.core.loader->isLoading(); }),
      viewCommands_(links_.view.core(), commandHooks()),
      // Runs only while real-time animation is on (UpdateToolbarAnimation).
      TMRAnimation_(links_.core.loop, TPreviewAnimation::kTimerIntervalMs, false,
                    [this](platform::Timer&) { TMRAnimationTimer(); }) {
  links_.listing.OnBreakpointEvent = [this](panels::TCncProgramList*, int itemIndex,
                                            panels::TProgramLineInfo& info) {
    // The processor is fetched when the breakpoint is raised, not when the callback is bound, so
    // it is the one in use at that moment.
    viewCommands_.CncProgramList1BreakpointEvent(links_.core.Proc.get(), itemIndex, &info);
  };
  // Raised on the window's loop, so the plot fills window controls safely.
  links_.core.mLAHBuffer->OnFinished = [this](const void*) { ShowSpeedprofile1Click(); };
  bindMenus();
  // The timer was created switched off, so the stored setting has to be applied once here.
  UpdateToolbarAnimation();
  links_.window.installEventFilter(this);
}

TViewCommands::Hooks PreviewWiring::commandHooks() {
  TViewCommands::Hooks hooks;
  hooks.debugText = [this](const std::string& text) {
    // Asked again at every call because the windows come after this object; until then the debug
    // text is dropped.
    if (WindowSet* windows = links_.windows()) {
      windows->frmDebug().AddDebug(text);
    }
  };
  hooks.messageBox = [this](const std::string& caption, const std::string& text) {
    QMessageBox::critical(&links_.window, QString::fromStdString(caption),
                          QString::fromStdString(text));
  };
  hooks.showLpcMonitor = [this](machine::TLPCController& controller) {
    if (WindowSet* windows = links_.windows()) {
      // The monitor gets its controller before it is shown, so it does not come up without one.
      windows->frmLpcMonitor().SetController(&controller);
      windows->frmLpcMonitor().show();
    }
  };
  hooks.showVeskoMonitor = [this](machine::VeskoController& controller) {
    if (WindowSet* windows = links_.windows()) {
      windows->frmVeskoMonitor().SetController(&controller);
      windows->frmVeskoMonitor().show();
    }
  };
  hooks.showTipOfTheDay = [this] { links_.tips.ShowTip(); };
  return hooks;
}

// The listing, the planner and the window are held by reference or through the core, so callbacks
// left in them would point at a destroyed object. The timer is the last member declared and
// therefore the first destroyed, before the animation that its tick uses.
PreviewWiring::~PreviewWiring() {
  links_.window.removeEventFilter(this);
  if (links_.core.mLAHBuffer) {
    links_.core.mLAHBuffer->OnFinished = {};
  }
  links_.listing.OnBreakpointEvent = {};
}

void PreviewWiring::bindMenus() {
  CommandStates& commands = links_.core.commands;
  // The array is gone when this method returns, so the handlers below copy the name and list
  // pointers out of it. The names are literals and the lists belong to the scene, which both
  // outlast the call.
  const std::pair<const char*, view::TView3DList*> lists[] = {
      {"mnuContour", &links_.core.scene->ContourList()},
      {"mnuMillingPath", &links_.core.scene->PathList()}};
  for (const auto& [item, list] : lists) {
    // The item already holds its new check.
    links_.menus.SetHandler(item, [this, &commands, item = item, list = list] {
      // ToggleList is given the state before the click, and its result becomes the stored check.
      // For example, a click that turns the item from off to on leaves Checked true, so false is
      // passed in.
      commands.SetChecked(item, viewCommands_.ToggleList(*list, !commands.Get(item).Checked));
      links_.view.requestRepaint();
    });
  }
  // The controller is looked up on each click, so a board connected later is the one used.
  links_.menus.SetHandler("mnuMonitor",
                          [this] { viewCommands_.mnuMonitorClick(links_.core.mAC.Get()); });
  links_.menus.SetHandler("Showspeedprofile1", [this] { ShowSpeedprofile1Click(); });
  // The plot is filled whether the analyzer shows or not; this shows it.
  links_.menus.SetHandler("mnuTiminganalyzer", [this] {
    if (WindowSet* windows = links_.windows()) {
      windows->dlgTimingMonitor().show();
    }
  });
}

void PreviewWiring::ShowCncFile() {
  CommandStates& commands = links_.core.commands;
  // The two menu checks are read at load time, so a list the user has switched off is passed on as
  // off for the new program too.
  builder_.ShowCncFile(*links_.core.Proc, commands.Get("mnuContour").Checked,
                       commands.Get("mnuMillingPath").Checked);
  // Done after the rebuild, so the animation starts over on the new elements instead of keeping a
  // position from the old ones.
  animation_.Reset();
  // New elements: the view projects its lists again before it paints. A
  // repaint alone draws them unprojected; only a load followed by a fit
  // (the file dialog's) hid that, a restart showed an empty view.
  links_.view.core().Invalidate();
}

void PreviewWiring::LoadListing() {
  // The text goes in before the error lines are marked, since the marks refer to lines of this
  // program.
  links_.listing.LoadProgram(links_.core.Proc->ProgramFileName());
  links_.listing.MarkErrorLines(links_.core.Proc->LogStack().ErrorLines());
}

// Reached both from the menu and from the planner's finished callback, which may come before the
// other windows exist; in that case nothing is plotted.
void PreviewWiring::ShowSpeedprofile1Click() {
  WindowSet* windows = links_.windows();
  const interp::TLAHBuffer* planner = links_.core.mLAHBuffer.get();
  if (windows == nullptr || planner == nullptr) {
    return;
  }
  TTimingMonitorFeedSeries series(windows->dlgTimingMonitor());
  // A result without text leaves status panel 6 as it was.
  if (const std::optional<std::string> text =
          ShowSpeedProfile(planner->CmdList(), planner->aI(), planner->aII(), series)) {
    links_.statusPanel(6, *text);
  }
}

void PreviewWiring::UpdateToolbarAnimation() {
  CoreObjects& core = links_.core;
  // The timer follows the saved parameter and stays off while there are no parameters, whereas the
  // listing follows the menu check. Call this again after changing either one.
  TMRAnimation_.SetEnabled(core.CNCparams && core.CNCparams->Animation());
  links_.listing.SetAnimationEnabled(core.commands.Get("mnuAnimate").Checked);
}

void PreviewWiring::TMRAnimationTimer() {
  CoreObjects& core = links_.core;
  if (!core.CNCparams) {
    return;
  }
  // Stays empty without a controller, so the animation can tell "no board" from a board whose
  // processing state is 0.
  std::optional<uint32_t> state;
  if (core.mAC) {
    state = core.mAC->ControllerInfo().ProcessingState();
  }
  animation_.TMRAnimationTimer(core.Proc.get(), state, core.loader->CurrentControllerProgramNo());
}

bool PreviewWiring::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends Show each time the window is shown again, for example after being hidden; shown_ lets
  // only the first one run the start-up step. The event is not consumed, so the window still
  // handles it itself.
  if (watched == &links_.window && event->type() == QEvent::Show && !shown_) {
    shown_ = true;
    viewCommands_.FormShow(links_.tips.ShowOnStartup());
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace nelvo::main
