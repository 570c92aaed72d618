/*
 * Wraps the makers of a controller factory, so that a controller they return already holds its
 * board's configuration dialog. Empty makers stay empty.
 */
#include "main/ui/ConfigurationDialogs.h"

#include <memory>
#include <utility>

#include "machine/arm7/LPCController.h"
#include "machine/arm7/ui/LPCConfiguration.h"
#include "machine/vesko/VeskoController.h"
#include "machine/vesko/ui/VeskoConfiguration.h"
#include "main/ControllerChoice.h"

namespace nelvo::main {

void GiveConfigurationDialogs(TControllerFactory& factory) {
  if (factory.MakeLpc) {
    // The old maker moves into the closure before the member is assigned, so make() calls the
    // earlier maker, not itself.
    factory.MakeLpc = [make = std::move(factory.MakeLpc)] {
      std::unique_ptr<machine::TLPCController> lpc = make();
      if (lpc) {
        lpc->SetConfigurationDialog(machine::MakeLPCConfigurationDialog());
      }
      return lpc;
    };
  }
  if (factory.MakeVesko) {
    factory.MakeVesko = [make = std::move(factory.MakeVesko)] {
      std::unique_ptr<machine::VeskoController> vesko = make();
      if (vesko) {
        vesko->SetConfigurationDialog(machine::MakeVeskoConfigurationDialog(*vesko));
      }
      return vesko;
    };
  }
}

}  // namespace nelvo::main
