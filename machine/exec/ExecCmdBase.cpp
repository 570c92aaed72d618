/*
 * Turns a record kind into its class name through a table indexed by the enum value.
 */
#include "machine/exec/ExecCmdBase.h"

#include <array>

namespace nelvo::machine {
namespace {

// In the order of TExecKind.
constexpr std::array<std::string_view, 24> kKindNames{
    "TExecCmdBase", "TExecPaus",  "TExecManS",   "TExecR0",  "TExecG",     "TExecG10",
    "TExecG04",     "TExecM",     "TExecWaitIO", "TExecMex", "TExecDIO",   "TExecDout",
    "TExecN",       "TExecF",     "TExecS",      "TExecT",   "TExecPoint", "TExecW0",
    "TExecG92",     "TExecExtIO", "TExecG00",    "TExecG01", "TExecG02",   "TExecG03",
};
// Catches a missing or extra name, but not two swapped ones, nor a kind added after G03, for which
// at() throws.
static_assert(kKindNames.size() == static_cast<std::size_t>(TExecKind::G03) + 1);

}  // namespace

std::string_view ExecKindName(TExecKind kind) {
  return kKindNames.at(static_cast<std::size_t>(kind));
}

}  // namespace nelvo::machine
