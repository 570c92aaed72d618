/*
 * Keeps a numbered table of tools that several threads share, and moves the tools' parameters
 * between that table and an ini file. The table is filled by count first and loaded afterwards,
 * because loading visits just the tools that already exist. Readers hold the list lock long enough
 * to copy one or more shared pointers, then work on the tools without it. Growing and clearing
 * also take a second lock, which keeps vector position and tool number equal.
 */
#include "core/CToolList.h"

#include "core/TextFile.h"
#include "core/ToolChangeTemplates.h"
#include "platform/ErrorReport.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/Translate.h"

namespace nelvo::core {

TCToolList::TCToolList(TMessageLogger* LogStack, int32_t aMaxTools) : mLogStack(LogStack) {
  SetToolCount(aMaxTools);
  mToolListPathAndFileName = TurretDir() + "Tools.ini";
  LoadToolParams();
}

TCToolList::TCToolList(TMessageLogger* LogStack) : mLogStack(LogStack) {
  SetToolCount(ttMaxTools);
  LoadToolParams();
}

std::shared_ptr<TCTool> TCToolList::Get(int32_t index) const {
  const std::lock_guard lock(mMutex);
  // Without this check the fallback to entry 0 below would read from an empty vector.
  if (mTool.empty()) {
    throw platform::EListError("Tool table is empty");
  }
  const bool inside = index >= 0 && static_cast<size_t>(index) < mTool.size();
  return mTool[inside ? static_cast<size_t>(index) : 0];
}

int32_t TCToolList::Count() const {
  const std::lock_guard lock(mMutex);
  return static_cast<int32_t>(mTool.size());
}

void TCToolList::SetParams(int32_t ToolNo, std::string_view Name, double Diameter, int32_t Feed,
                           int32_t Speed, double KorrX, double Korry, double KorrZ, double KorrW,
                           uint16_t Flags) {
  Get(ToolNo)->SetToolParams(
      {std::string(Name), Diameter, Feed, Speed, TCVector(KorrX, Korry, KorrZ, KorrW), Flags});
}

int TCToolList::SetToolCount(int32_t aCount) {
  if (aCount < 0) {
    return 0;
  }
  // Held until the return, so first stays the true end of the table while mMutex is released and
  // the new tools are built.
  const std::lock_guard resize(mResizeMutex);
  const auto target = static_cast<size_t>(aCount);
  size_t first = 0;
  {
    const std::lock_guard lock(mMutex);
    if (target <= mTool.size()) {
      mTool.resize(target);
      return 0;
    }
    first = mTool.size();
  }
  // New tools write and parse their files; build them without holding the
  // list, so the processing thread is not kept waiting.
  std::vector<std::shared_ptr<TCTool>> added;
  // The vector index becomes the tool number: growing from 10 to 12 builds tools 10 and 11.
  for (size_t number = first; number < target; ++number) {
    added.push_back(std::make_shared<TCTool>(0, static_cast<int32_t>(number), mLogStack, "_Tool"));
  }
  // The finished tools go in under one lock, so a reader sees the old table or the full new one.
  const std::lock_guard lock(mMutex);
  mTool.insert(mTool.end(), added.begin(), added.end());
  return 0;
}

std::vector<std::shared_ptr<TCTool>> TCToolList::Snapshot() const {
  // Copies the pointers, not the tools, so file work can run without the list lock and still reach
  // the shared tools.
  const std::lock_guard lock(mMutex);
  return mTool;
}

int TCToolList::LoadToolParams() {
  try {
    // Only the tool table itself is moved aside when unreadable; a tool list
    // beside a converted program is the operator's file.
    const platform::IniFile ini(mToolListPathAndFileName,
                                mToolListPathAndFileName == TurretDir() + "Tools.ini"
                                    ? platform::IniFile::Unreadable::SetAside
                                    : platform::IniFile::Unreadable::Refuse);
    // If a read throws, tools handled earlier in the loop keep their new values although the
    // result is -1.
    for (const std::shared_ptr<TCTool>& tool : Snapshot()) {
      tool->ReadToolParams(ini);
    }
  } catch (const std::exception& error) {
    platform::ReportError(error.what());
    return -1;
  }
  return 0;
}

int TCToolList::SaveToolParams() {
  // Declared outside both try blocks, so that a failure to open (-1) and a failure to write (1)
  // can be told apart.
  std::unique_ptr<platform::IniFile> ini;
  try {
    EnsureFolder(TurretDir());
    ini = std::make_unique<platform::IniFile>(TurretDir() + "Tools.ini");
  } catch (const std::exception& error) {
    platform::ReportError(error.what());
    return -1;
  }
  try {
    for (const std::shared_ptr<TCTool>& tool : Snapshot()) {
      tool->WriteToolParams(*ini);
    }
    // Reached after every tool has been written into ini; an exception in the loop skips it.
    ini->UpdateFile();
  } catch (const std::exception& error) {
    platform::ReportError(platform::tr("Error: ") + error.what());
    return 1;
  }
  return 0;
}

int TCToolList::Clear() {
  // Same lock order as SetToolCount, so the two cannot deadlock. Waiting for a running resize also
  // keeps its tools from landing in an emptied table, where their numbers would no longer match
  // their positions.
  const std::lock_guard resize(mResizeMutex);
  const std::lock_guard lock(mMutex);
  mTool.clear();
  return 0;
}

}  // namespace nelvo::core
