/*
 * Sets up the controller factories of the main window's objects, and ends the load and the poller
 * before the members are destroyed. Several members are unique_ptrs to types the header only
 * declares, so the constructor and destructor stand here, where the includes complete those types.
 */
#include "main/CoreObjects.h"

#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/arm7/LPCController.h"
#include "machine/controller/OutputGenerator.h"
#include "machine/pendant/HandWheelDriver.h"
#include "machine/protocol/CmdGenerator.h"
#include "machine/settings/CncParams.h"
#include "machine/vesko/VeskoController.h"
#include "modeller/ModellerProjectManager.h"
#include "modeller/Undo.h"

namespace nelvo::main {

CoreObjects::CoreObjects(platform::EventLoop& aLoop, MainContext& aContext,
                         platform::TMemoSink& aMemo, PanelPort& aPanel, LoadPort& aLoadPort,
                         const view::TProjection3D& aProjection)
    : loop(aLoop),
      context(aContext),
      memo(aMemo),
      panel(aPanel),
      loadPort(aLoadPort),
      projection(aProjection) {
  // Both factories capture this and make a controller only when called, on the shared loop, key
  // table and clock.
  factory.MakeLpc = [this] {
    return std::make_unique<machine::TLPCController>(loop, keys, context.clock);
  };
  factory.MakeVesko = [this] {
    return std::make_unique<machine::VeskoController>(loop, keys, context.clock);
  };
}

CoreObjects::~CoreObjects() {
  // A load still running reads the interpreter and the controller.
  if (loader) {
    loader->stopLoad();
  }
  // The poller reads the parameters.
  Pieps.reset();
}

}  // namespace nelvo::main
