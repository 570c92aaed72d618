/*
 * Writes the tools a drill header defined as groups of keys in the section Tools, gathering them
 * in an IniFile before a single UpdateFile at the end.
 */
#include "import/ExcellonToolFile.h"

#include <algorithm>

#include "core/Convert.h"
#include "platform/FloatText.h"
#include "platform/FormatFloat.h"
#include "platform/IniFile.h"

namespace nelvo::import {

void WriteExcellonToolFile(const std::string& fileName, const TExcellonTools& tools,
                           int32_t maxToolNumber) {
  // The tool table reads its file with "." whatever the operator chose here.
  const platform::DecimalSeparatorScope separator('.');
  platform::IniFile ini;
  ini.SetFileName(fileName);
  // Keeps the index inside the array: a maximum of 250 is cut to 199, and a negative one writes no
  // tools.
  const int32_t last = std::min(maxToolNumber, MaxTool - 1);
  for (int32_t i = 0; i <= last; ++i) {
    const TToolType& tool = tools[static_cast<size_t>(i)];
    if (!tool.found) {
      continue;
    }
    const std::string key = "T" + core::ItoS2(i);
    ini.WriteString("Tools", key + "_Name", "Tool" + std::to_string(i));
    ini.WriteString("Tools", key + "_Diameter",
                    platform::FormatFloat("#0.###", tool.Diameter, '.'));
    // TToolType holds no height, correction or flags, so those keys get fixed values.
    ini.WriteString("Tools", key + "_Height", "20");
    ini.WriteInteger("Tools", key + "_Feed", tool.feed);
    ini.WriteInteger("Tools", key + "_Speed", tool.speed);
    ini.WriteString("Tools", key + "_KorrX", "0.00");
    ini.WriteString("Tools", key + "_KorrY", "0.00");
    ini.WriteInteger("Tools", key + "_Flags", 0);
  }
  ini.UpdateFile();
}

}  // namespace nelvo::import
