#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/CTool.h"
#include "core/MessageLogger.h"

namespace nelvo::core {

// Number of tools the table gets without a count.
inline constexpr int32_t ttMaxTools = 99;

// The tool table, indexed by tool number, shared by the interpreter, the CNC
// parameters and the dialogs.
//
// The dialogs resize the table on the user-interface thread while the
// processing thread copies sequences out of its tools. Tools are therefore
// held in shared ownership: a tool handed out by Get stays alive until its
// user lets it go, even when SetToolCount or Clear removes it meanwhile.
class TCToolList {
public:
  // aMaxTools tools (turret 0, "_Tool"), then the table from
  // AppDataDir + "Turret/Tools.ini".
  TCToolList(TMessageLogger* LogStack, int32_t aMaxTools);
  // ttMaxTools tools with the file defaults; no file is read.
  explicit TCToolList(TMessageLogger* LogStack);
  TCToolList(const TCToolList&) = delete;
  TCToolList& operator=(const TCToolList&) = delete;

  // The tool with that number; an index outside the table gives tool 0. An
  // empty table raises "Tool table is empty".
  std::shared_ptr<TCTool> Get(int32_t index) const;
  std::shared_ptr<TCTool> operator[](int32_t index) const { return Get(index); }
  int32_t Count() const;
  int32_t GetFeed(int32_t ToolNo) const { return Get(ToolNo)->Feed(); }
  void SetParams(int32_t ToolNo, std::string_view Name, double Diameter, int32_t Feed,
                 int32_t Speed, double KorrX, double Korry, double KorrZ, double KorrW,
                 uint16_t Flags);

  // Adds tools (built with their files) or removes them from the top; a
  // negative count changes nothing. Result 0.
  int SetToolCount(int32_t aCount);
  // Result 0, or -1 when the file cannot be opened (reported).
  int LoadToolParams();
  // Writes every tool into "Tools.ini", keeping its other sections and keys.
  // Result 0, -1 when the file cannot be opened, 1 when writing failed (both
  // reported).
  int SaveToolParams();
  int Clear();

  const std::string& ToolListPathAndFileName() const { return mToolListPathAndFileName; }
  // The file the next load and save use.
  void SetToolListPathAndFileName(const std::string& fileName) {
    mToolListPathAndFileName = fileName;
  }
  TMessageLogger* LogStack() const { return mLogStack; }

private:
  std::vector<std::shared_ptr<TCTool>> Snapshot() const;

  mutable std::mutex mMutex;
  std::vector<std::shared_ptr<TCTool>> mTool;  // guarded by mMutex
  // Keeps two resizes from building the same tool numbers.
  std::mutex mResizeMutex;
  TMessageLogger* mLogStack;  // not owned
  std::string mToolListPathAndFileName;
};

}  // namespace nelvo::core
