/*
 * Joins the date and time at which the compiler translated this source.
 */
#include "simulator/BuildStamp.h"

namespace nelvo::sim {

std::string BuildStamp() {
  return std::string(__DATE__) + ", " + __TIME__;
}

}  // namespace nelvo::sim
