/*
 * Turns the turret parameters into a display tree and keeps the tool list in step with them.
 * BuildTurretTree numbers tools the way the list is indexed, so a node's Tool and Sequence can be
 * passed to LoadSequenceText and StoreSequenceText. These convert between list lines and memo
 * text, and report exceptions instead of passing them on.
 */
#include "panels/TurretSetup.h"

#include <exception>

#include "core/CToolList.h"
#include "machine/settings/CncParams.h"
#include "panels/MemoLines.h"
#include "platform/ErrorReport.h"
#include "platform/Translate.h"

namespace nelvo::panels {

std::vector<TTurretNode> BuildTurretTree(const machine::TCncParams& params) {
  static constexpr const char* sequences[] = {"Home", "Store", "Select", "Get"};
  std::vector<TTurretNode> tree;
  // Not reset per turret: with 4 and 3 tools, the second turret's nodes carry 4 to 6.
  int number = 0;
  for (int t = 0; t < params.TurretCount() && t < machine::MAX_TURRET_COUNT; ++t) {
    TTurretNode turret{TTurretNodeKind::Turret, t, -1, -1,
                       platform::tr("Turret ") + std::to_string(t), {}};
    for (int j = 0; j < params.Turret[static_cast<size_t>(t)].ToolCount; ++j, ++number) {
      TTurretNode tool{TTurretNodeKind::Tool, t, number, -1,
                       platform::tr("Tool ") + std::to_string(number), {}};
      for (int s = 0; s < 4; ++s) {
        tool.Children.push_back({TTurretNodeKind::Sequence, t, number, s, sequences[s], {}});
      }
      turret.Children.push_back(std::move(tool));
    }
    tree.push_back(std::move(turret));
  }
  return tree;
}

void ResizeToolTable(machine::TCncParams& params) {
  if (params.ToolList() == nullptr) {
    return;
  }
  int sum = 0;
  // Entries beyond TurretCount() count too: 4, 3, 0 and 2 give 9, even if the tree shows two
  // turrets.
  for (const auto& turret : params.Turret) {
    sum += turret.ToolCount;
  }
  params.ToolList()->SetToolCount(sum);
}

std::optional<std::string> LoadSequenceText(const machine::TCncParams& params, int tool,
                                            int sequence) {
  if (params.ToolList() == nullptr) {
    return std::nullopt;
  }
  try {
    std::vector<std::string> lines;
    params.ToolList()->Get(tool)->GetSequenceCommands(sequence, &lines);
    return LinesToMemoText(lines);
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return std::nullopt;
  }
}

bool StoreSequenceText(const machine::TCncParams& params, int tool, int sequence,
                       const std::string& text) {
  core::TCToolList* tools = params.ToolList();
  // Without a list nothing is stored and nothing is reported.
  if (tools == nullptr) {
    return false;
  }
  const std::vector<std::string> lines = MemoTextToLines(text);
  try {
    if (tool >= 0) {
      tools->Get(tool)->SetSequenceCommands(sequence, &lines);
    } else {
      // Any negative number lands here. A throw stops the loop, so later tools are not attempted.
      for (int i = 0; i < tools->Count(); ++i) {
        tools->Get(i)->SetSequenceCommands(sequence, &lines);
      }
    }
    return true;
  } catch (const std::exception& e) {
    platform::ReportError(e.what());
    return false;
  }
}

}  // namespace nelvo::panels
