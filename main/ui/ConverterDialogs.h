#pragma once

namespace nelvo::main {

class ConverterCommands;

// Registers the four converter dialogs under their commands' handler names
// (mnuImportDrillFileClick, GClick, ImportISELfileClick, mnuTransformClick):
// each made without owner, run modally and released when its loop ends.
// Every opening of every one of them shares one memory of what the dialogs
// wrote, so what one opening wrote is known to the next.
void RegisterConverterDialogs(ConverterCommands& commands);

}  // namespace nelvo::main
