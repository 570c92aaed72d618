#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "main/CommandStates.h"
#include "main/ControllerHolder.h"
#include "main/ControllerWiring.h"
#include "main/MainActions.h"

namespace nelvo::machine {
class TLPCController;
class VeskoController;
}  // namespace nelvo::machine

namespace nelvo::main {

// Makes the controllers; the program's factory builds the real drivers,
// a test hands in its own.
struct TControllerFactory {
  std::function<std::unique_ptr<machine::TLPCController>()> MakeLpc;
  std::function<std::unique_ptr<machine::VeskoController>()> MakeVesko;
};

// The communication choice: the five items of Settings > Communication and
// the start-up choice from the stored CommunicationPort.
class ControllerChoice {
public:
  // The items as a radio group, in the menu's order, with their values.
  static constexpr std::array<const char*, 5> kItems{"mnuUseSerialPort", "mnuUseSimulator",
                                                     "mnuUsePicUSB", "mnuuseArmUsb",
                                                     "mnuUseVeskocontroller"};
  static constexpr std::array<const char*, 5> kValues{"RS232", "Simulator", "PicUsb", "ArmUsb",
                                                      "Vesko"};

  struct Links {
    ControllerHolder& holder;
    ControllerWiring& wiring;
    CommandStates& commands;
    TMainActions& actions;
    platform::TMemoSink& memo;
    TControllerFactory factory;
    // The serial port of the parameters ([RS232] Comport).
    std::function<std::string()> comPort;
    // Lets the new controller read its sections of the main settings file.
    std::function<void(machine::TNelvoController&)> readSettings;
  };

  explicit ControllerChoice(Links links);

  // A menu item: "RS232", "Simulator", "ArmUsb", "Vesko" make a new
  // controller; "PicUsb" is only recorded. Another value is refused, and
  // so is every choice while the held controller is connected.
  void Choose(const std::string& value);
  // FormCreate: the stored value compared exactly; anything but "RS232",
  // "Simulator", "ArmUsb" and "Vesko" makes the serial-port choice.
  void ChooseAtStartup(const std::string& stored);

  // The ARM7 transport reports to the memo, and its link errors reach the
  // window from whatever thread ran the exchange.
  void BindTransport(machine::TLPCController& lpc);
  // A new serial port for the held board: while the choice is "RS232" or
  // "Simulator" its transport is made anew on the port the parameters now
  // name. False (nothing done) otherwise.
  bool RemakeSerialTransport();

  const std::string& CommunicationPort() const { return communicationPort_; }
  bool RS232Mode() const { return rs232Mode_; }

private:
  void check(const std::string& value);
  std::unique_ptr<machine::TNelvoController> make(const std::string& value);
  void setupTransport(machine::TLPCController& lpc, const std::string& value);

  Links links_;
  std::string communicationPort_ = "RS232";
  bool rs232Mode_ = false;
};

}  // namespace nelvo::main
