/*
 * Passes the address as one argument through the supplied starter, which callers can replace.
 */
#include "panels/WebAddress.h"

namespace nelvo::panels {

bool OpenWebAddress(const std::string& address, const ProcessStarter& start) {
  platform::ProcessOptions options;
  options.Program = "xdg-open";
  options.Arguments = {address};
  return start(options).Started();
}

}  // namespace nelvo::panels
