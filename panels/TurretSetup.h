#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nelvo::machine {
class TCncParams;
}

namespace nelvo::panels {

// A node of the turret tree. Every node carries the numbers it stands for,
// fixed when the tree is built, so moving a node in the tree never makes it
// name another tool.
enum class TTurretNodeKind { Turret, Tool, Sequence };

struct TTurretNode {
  TTurretNodeKind Kind = TTurretNodeKind::Turret;
  int Turret = 0;
  int Tool = -1;      // number in the tool table, counted on across turrets
  int Sequence = -1;  // 0 Home, 1 Store, 2 Select, 3 Get
  std::string Text;
  std::vector<TTurretNode> Children;
};

// One node per turret in use, its tools, and their four sequences.
std::vector<TTurretNode> BuildTurretTree(const machine::TCncParams& params);

// The tool table holds the tools of all four turrets, also those beyond the
// turret count; nothing without a tool list.
void ResizeToolTable(machine::TCncParams& params);

// The sequence text of a tool, lines joined by "\n"; a file that cannot be
// read is reported and gives nothing.
std::optional<std::string> LoadSequenceText(const machine::TCncParams& params, int tool,
                                            int sequence);
// Stores the text as the sequence of one tool, or of every tool when tool is
// -1; a file that cannot be written is reported once and ends the run.
// False when anything was reported.
bool StoreSequenceText(const machine::TCncParams& params, int tool, int sequence,
                       const std::string& text);

}  // namespace nelvo::panels
