// nelvo-parse: interprets and plans one G-code file headless, as the parser
// regression check does, prints what the load reported and writes the
// command-list dump beside the file.
//
//   nelvo-parse [--lahdepth N] [--a1 X] [--a2 X] [--g00feed X] [--speeds] FILE
//
// Exit status: 0 when the log holds no errors, 1 when it does, 2 when the
// command line or the file cannot be used, 3 when the dump cannot be
// written (a missing output folder, say), whatever the log holds: a run
// without its dump is no result.

#include <chrono>
#include <cstdint>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/CVector.h"
#include "core/CncMoves.h"
#include "core/WorkPieceGroup.h"
#include "interpreter/CamProcessingThread.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "platform/FloatText.h"
#include "platform/IntText.h"

namespace {

using namespace nelvo;

// The machine the check always interprets for.
struct TOptions {
  int32_t lahDepth = 50;
  double a1 = 100;        // mm/s^2
  double a2 = -100;       // mm/s^2
  double g00Feed = 1000;  // mm/min
  bool speeds = false;
  std::string file;
};

// Past this many errors the load is stopped, as the main window does.
constexpr int32_t MaxErrors = 20;
constexpr std::chrono::milliseconds PollInterval{500};

int Usage(std::string_view problem) {
  std::cerr
      << "nelvo-parse: " << problem << "\n"
      << "usage: nelvo-parse [--lahdepth N] [--a1 X] [--a2 X] [--g00feed X] [--speeds] FILE\n";
  return 2;
}

// False (after a message) when the arguments cannot be used.
bool ParseArguments(int argc, char** argv, TOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const auto real = [&](double& target) {
      const char* text = value();
      return text != nullptr && platform::TryStrToFloat(text, target);
    };
    bool ok = true;
    if (arg == "--lahdepth") {
      const char* text = value();
      ok = text != nullptr && platform::TryStrToInt(text, options.lahDepth);
    } else if (arg == "--a1") {
      ok = real(options.a1);
    } else if (arg == "--a2") {
      ok = real(options.a2);
    } else if (arg == "--g00feed") {
      ok = real(options.g00Feed);
    } else if (arg == "--speeds") {
      options.speeds = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      Usage("unknown option " + std::string(arg));
      return false;
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      Usage("only one file");
      return false;
    }
    if (!ok) {
      Usage("a number is missing or unusable after " + std::string(arg));
      return false;
    }
  }
  if (options.file.empty()) {
    Usage("no file");
    return false;
  }
  return true;
}

void PrintSpeeds(const interp::TCncProcessor& cnc) {
  for (const core::TCncBase* entry : cnc.CommandList()) {
    if (core::IsExactly<core::TCncExG01>(entry) || core::IsExactly<core::TCncExG00>(entry)) {
      const auto* move = static_cast<const core::TCncExG01*>(entry);
      std::cout << "Program line " << move->mPL << " N" << move->mN
                << ": vI=" << platform::FloatToStr(move->mvI)
                << " vII=" << platform::FloatToStr(move->mvII)
                << " vIII=" << platform::FloatToStr(move->mvIII) << "\n";
    }
  }
}

int Run(const TOptions& options) {
  std::mutex printing;
  core::TWorkPieceGroup group;
  core::TCVector w0(10.0);
  core::TCVector c0Aux(0.0);
  interp::TCncProcessor cnc("", 20);
  cnc.meInfo = [&printing](const std::string& line) {
    std::lock_guard lock(printing);
    std::cout << line << "\n";
  };
  cnc.Reset();
  cnc.mSetWPG(&group);
  cnc.SetW0Position(&w0);
  cnc.C0() = core::TCVector(0.0);
  cnc.SetC0Aux(&c0Aux);
  cnc.mSetCurrentTool(1);
  cnc.LogStack().clear();
  if (cnc.LoadFile(options.file) != 0) {
    std::cerr << "nelvo-parse: Error on opening CNC-File " << options.file << "\n";
    return 2;
  }

  interp::TLAHBuffer planner(options.lahDepth);
  planner.SetLABLen(options.lahDepth);
  planner.SetaI(options.a1);
  planner.SetaII(options.a2);
  planner.SetG00Feed(options.g00Feed);
  planner.SetCmdList(&cnc.CommandList());
  planner.ResetBuffer();

  {
    interp::TCamProcessingThread thread(&cnc, &planner);
    while (!thread.WaitFor(PollInterval)) {
      if (cnc.LogStack().ErrorCount() > MaxErrors) {
        planner.Setfinished(true);
        thread.Terminate();
      }
    }
  }

  std::lock_guard lock(printing);
  for (const core::TLogMessage& entry : cnc.LogStack().Entries()) {
    std::cout << entry.FullText() << "\n";
  }
  if (options.speeds) {
    PrintSpeeds(cnc);
  }
  std::cout.flush();
  cnc.meInfo = [](const std::string& line) { std::cout << line << "\n"; };
  if (!cnc.WriteCommandList()) {
    return 3;
  }
  return cnc.LogStack().ErrorCount() > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseArguments(argc, argv, options)) {
    return 2;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::cerr << "nelvo-parse: " << e.what() << "\n";
    return 2;
  }
}
