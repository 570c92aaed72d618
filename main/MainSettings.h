#pragma once

#include <functional>
#include <string>

#include "main/MainSettingsValues.h"
#include "platform/IniFile.h"

namespace nelvo::main {

// The sections the window's objects keep in the main settings file; an
// empty slot is an object that does not exist (yet).
struct TSettingsOwners {
  std::function<void(const platform::IniFile&)> ReadCncParams, ReadView, ReadController, ReadPanel;
  std::function<void(platform::IniFile&)> WriteCncParams, WriteView, WriteController, WritePanel;
};

// "NelvoDesk.INI" in the application-data folder: read twice while the main
// window is built, written once when it goes. Each read and the write open
// the whole file afresh; a write changes only its keys, so sections nobody
// writes survive. A file that exists but cannot be read is reported once by
// the first read and never replaced afterwards.
class MainSettings {
public:
  using Report = std::function<void(const std::string& text)>;

  // fileName empty: AppDataDir + "NelvoDesk.INI". report shows a message to
  // the operator (platform::ReportError when empty).
  explicit MainSettings(std::string fileName = {}, Report report = {});

  const std::string& FileName() const { return fileName_; }
  TMainSettingsValues& Values() { return values_; }
  const TMainSettingsValues& Values() const { return values_; }

  // Before the interpreter and controller exist: the parameters and the view
  // read first, then the window's keys.
  void ReadFirst(const TSettingsOwners& owners);
  // After the controller was chosen: the controller, V0z, auto-connect, the
  // panel, RunParserTest. A failure shows the "not able to access" message
  // and leaves the keys not yet read as they were; it is not raised.
  void ReadSecond(const TSettingsOwners& owners);
  // Controller, panel, view, the window's keys, parameters; the file is
  // written back even when a step fails, and the failure is raised.
  void Write(const TSettingsOwners& owners) const;

  // The text of a failed second read.
  static std::string AccessFailureText();

private:
  platform::IniFile open() const;

  std::string fileName_;
  Report report_;
  TMainSettingsValues values_;
  // The first read found the file unreadable: it is never written over.
  bool unreadable_ = false;
};

}  // namespace nelvo::main
