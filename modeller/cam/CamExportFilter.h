#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "modeller/cam/TemplateCommands.h"
#include "view/Vector.h"

namespace nelvo::modeller {

// Turns a CAM program's moves into G-code lines shaped by the template:
// each Process_ call appends at most one line to GCode. The lines stay
// here; nothing saves them.
class TCamExportFilter {
public:
  TCamExportFilter();
  TCamExportFilter(const TCamExportFilter&) = delete;
  TCamExportFilter& operator=(const TCamExportFilter&) = delete;

  // Reads (and appends) the template's commands and points the references
  // at them, also after a failed read; 0 when a template was read, else 1.
  int ReadTemplate(const std::string& FileName);
  // Empties GCode; the template, its numbering and the offset stay.
  void Clear();
  // Raises "Vector nor assigned" for no vector; the offset then stays.
  void SetOffsett(const view::TVector* aW0);
  void SetOffsett(double x, double y, double z);

  void Process_G00(double x, double y, double z);
  void Process_G01(double x, double y, double z);
  void Process_G02(double x, double y, double z, double i, double j);
  void Process_G03(double x, double y, double z, double i, double j);
  void Process_M03();
  void Process_M08();
  void Process_M30();
  void Process_F(int32_t v);
  void Process_S(int32_t v);
  void Process_T(int32_t v);

  const std::vector<std::string>& GCode() const { return mGCode; }
  std::vector<std::string>& GCode() { return mGCode; }
  const std::string& TemplateFileName() const { return mTemplateFileName; }
  void SetTemplateFileName(const std::string& name) { mTemplateFileName = name; }
  // Kept for the caller: no line applies it.
  const view::TVector& W0() const { return mW0; }
  const TCamLog& Log() const { return mLog; }
  const TTemplateCommandList& TCL() const { return mTCL; }

private:
  void move(TTemplateCommandBase* command, double x, double y, double z);
  void word(TTemplateCommandBase* command);
  void value(TTemplateCommandBase* command, int32_t v);
  void arc(TTemplateCommandBase* command, double x, double y, double z, double i, double j);
  // The position is modal across the move commands: each of them leaves
  // out only a coordinate the tool already has.
  void settle(double x, double y, double z);

  std::string mTemplateFileName;
  TCamLog mLog;
  TTemplateCommandList mTCL{&mLog};
  view::TVector mW0;
  std::vector<std::string> mGCode;
};

}  // namespace nelvo::modeller
