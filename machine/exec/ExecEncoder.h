#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/CVector.h"
#include "machine/exec/ExecCmdBase.h"

namespace nelvo::machine::protocol {
class TCmdGenerator;
}

// Turns execution records into the ARM7 board's sequence sub-commands.
//
// Millimetres become steps as mm / resolution (mm per step of the axis),
// rounded halves to even; speeds are rounded the same way. A value that
// does not fit its field (a position outside 32 bits, a speed, feed, spindle
// speed or tool outside 0..65535, a byte parameter outside 0..255) is a
// platform::ERangeError, an M, Mex or wait-input code the board has no
// sub-command for a platform::Exception with the text the operator sees.
// Either way nothing is appended: a record is a whole sub-command or none,
// so a block is never left with half an instruction in it. A position is
// converted only for an axis that goes on the wire: the moved axes of a
// line, all four of a work-piece zero or G92 offset.
namespace nelvo::machine {

enum class TEncodeOutcome {
  Appended,  // one sub-command appended
  Nothing,   // the record has no sub-command on this board: drop it
  UnknownG,  // a TExecG other than 921 and 922: report it, then drop it
};

// One M function the board executes from its sequence buffer.
struct TMSubCommand {
  std::int32_t M;               // M number, the record's code
  std::uint8_t Code;            // sub-command code
  std::string_view Diagnostic;  // the driver's diagnostic line
};

std::span<const TMSubCommand> MSubCommands();
// The entry of an M number, or nullptr when the board has none.
const TMSubCommand* FindMSubCommand(std::int32_t m);

// Appends the sub-command of a record, dispatched on its exact kind.
// resolution holds the mm per step of x, y, z and a.
TEncodeOutcome encodeExecCmd(protocol::TCmdGenerator& block, const TExecCmdBase& cmd,
                             const core::TCVector& resolution);

// The bytes encodeExecCmd will append for the record (0 for the records
// that encode to nothing), so a driver can close a block before it would
// overflow. It raises where encoding raises, so a record that cannot be
// encoded is found before a block is sent for it.
std::int32_t encodedLength(const TExecCmdBase& cmd, const core::TCVector& resolution);

// "Unknown G-Command with code " + code, for TEncodeOutcome::UnknownG.
std::string UnknownGCommandText(std::int32_t code);

}  // namespace nelvo::machine
