#pragma once

#include <cstdint>

#include "core/CncBase.h"

namespace nelvo::core {
class TCToolList;
}

namespace nelvo::machine {

// What the output generator uses of the interpreter: the tool in force,
// which a T word changes while the program runs, the tool table whose z
// offset is the tool-height correction, and the command list that Process
// runs over. The interpreter answers through its link; a test stands in
// with a tool table of its own.
class TOutputInterpreter {
public:
  virtual ~TOutputInterpreter() = default;

  virtual int32_t CurrentTool() const = 0;
  virtual void mSetCurrentTool(int32_t aCurrentTool) = 0;
  virtual core::TCToolList& ToolList() = 0;
  virtual const core::TCncRefList& CommandList() const = 0;
};

}  // namespace nelvo::machine
