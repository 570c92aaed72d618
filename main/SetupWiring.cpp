/*
 * Builds the status processor, binds it to the shared actions and then builds the setup commands,
 * all from the objects held in c. Their lambdas keep a reference to c, so c must outlive both.
 */
#include "main/SetupWiring.h"

#include "core/AppDataDir.h"
#include "main/CoreObjects.h"

namespace nelvo::main {

void MakeStatusAndSetup(CoreObjects& c) {
  StatusProcessor::Links status{c.mAC,   *c.CNCparams, c.memo, c.panel, *c.modesScreen,
                                *c.modes, c.TMRCor};
  status.dialogs = c.setupScreen;
  status.view = c.statusView;
  // Proc, the planner and the program number are passed as plain pointers taken now, so replacing
  // those objects later would leave them dangling. The lambdas look into c at each call instead.
  status.Proc = c.Proc.get();
  status.planner = c.mLAHBuffer.get();
  status.isLoading = [&c] { return c.loader && c.loader->isLoading(); };
  status.CurrentControllerProgramNo = &c.loader->CurrentControllerProgramNo();
  status.BtnProgramStartClick = [&c] { c.feeder->BtnProgramStartClick(); };
  status.BtnProgramStopClick = [&c] { c.feeder->BtnProgramStopClick(); };
  status.HWD = [&c] { return c.HWD.get(); };
  c.status = std::make_unique<StatusProcessor>(std::move(status));
  c.status->Bind(c.actions);

  c.setup = std::make_unique<SetupCommands>(SetupCommands::Links{
      c.mAC, *c.CNCparams, c.context, c.panel, *c.modesScreen, *c.modes, c.actions,
      *c.setupScreen, *c.statusView,
      [&c] { return c.loader->isReadyForFileOpen(); },
      [&c](const std::string& file, int32_t start) {
        return c.loader->OpenCncFile(file, start, c.debugging.Checked());
      },
      core::AppDataDir()});
}

}  // namespace nelvo::main
