#pragma once

#include <string>

#include "simulator/CommandLine.h"
#include "simulator/Screen.h"

namespace nelvo::sim {

// The fixed lines of the program shell on the console: the banner with the
// build stamp, the port line and the exit hint.
void DrawBanner(TScreen& screen, const std::string& buildStamp);
// "Connected on: " with the port, "<port> is in use by another program" for
// EBUSY, or "Error <code> initializing COM port!".
void DrawPortLine(TScreen& screen, const TPortChoice& port, int error);
void DrawExitHint(TScreen& screen);

// The banner's notice: at most 19 characters, so the stamp keeps its column.
inline constexpr const char* kBannerNotice = "ARM7 board model";

}  // namespace nelvo::sim
