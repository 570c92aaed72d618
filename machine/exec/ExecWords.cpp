/*
 * Publishes a numbered word's signed value as unsigned, throwing a range error that names the
 * record's class when it is negative.
 */
#include "machine/exec/ExecWords.h"

#include <string>

#include "platform/Exceptions.h"

namespace nelvo::machine {

std::uint32_t TExecN::Value() const {
  if (mValue < 0) {
    throw platform::ERangeError(std::string(className()) + " value " + std::to_string(mValue) +
                                " is negative");
  }
  return static_cast<std::uint32_t>(mValue);
}

}  // namespace nelvo::machine
