#include "tests/interpreter/InterpreterFixture.h"

#include <fstream>

#include "core/AppDataDir.h"
#include "core/Convert.h"
#include "platform/IniFile.h"

namespace nelvo::interp::test {

std::filesystem::path InterpreterTest::AppData() {
  return core::AppDataDir();
}

void InterpreterTest::WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

void InterpreterTest::WriteSequence(int32_t tool, int32_t sequence, const std::string& text) {
  static const char* const suffix[] = {"_Home.txt", "_Store.txt", "_Select.txt", "_Get.txt"};
  WriteFile(AppData() / "Turret" / ("TT0_Tool" + std::to_string(tool) + suffix[sequence]), text);
}

void InterpreterTest::SetUp() {
  platform::IniFile tools((AppData() / "Turret" / "Tools.ini").string());
  for (int32_t n = 0; n < 20; ++n) {
    const std::string key = "T" + core::ItoS2(n);
    tools.WriteString("Tools", key + "_Name", "Tool " + std::to_string(n));
    tools.WriteFloat("Tools", key + "_Diameter", ToolDiameter(n));
    tools.WriteFloat("Tools", key + "_Height", 20);
    tools.WriteInteger("Tools", key + "_Speed", 10000);
    tools.WriteInteger("Tools", key + "_Feed", ToolFeed(n));
    tools.WriteInteger("Tools", key + "_Flags", n == MeasuredTool ? 1 : 0);
  }
  std::filesystem::create_directories(AppData() / "Turret");
  tools.UpdateFile();
  WriteFile(AppData() / "R0.txt", "G00 Z60\nG00 X250 Y250\n");
  std::filesystem::remove_all(AppData() / "CamProcessor.ini");

  for (int32_t n = 0; n < core::TWorkPieceGroup::WorkPieceCount; ++n) {
    mGroup.WPx(n) = core::TCVector(10.0 * n, 20.0 * n, -n, 0);
  }
  cnc = std::make_unique<TCncProcessor>("", 20);
  cnc->SetC0Aux(&mAux);
  cnc->mSetWPG(&mGroup);
}

void InterpreterTest::TearDown() {
  cnc.reset();
}

void InterpreterTest::Run(const std::vector<std::string>& lines) {
  cnc->Reset();
  cnc->GCodeList() = lines;
  cnc->InitLineProcessing();
  for (size_t i = 0; i < lines.size(); ++i) {
    cnc->ProcessLine(static_cast<int32_t>(i));
  }
}

void InterpreterTest::More(const std::vector<std::string>& lines) {
  std::vector<std::string>& text = cnc->GCodeList();
  const size_t first = text.size();
  text.insert(text.end(), lines.begin(), lines.end());
  for (size_t i = first; i < text.size(); ++i) {
    cnc->ProcessLine(static_cast<int32_t>(i));
  }
}

std::vector<core::TCncBase*> InterpreterTest::Objects() const {
  std::vector<core::TCncBase*> objects;
  const core::TCncObjectList& root = cnc->PathList();
  for (size_t i = 2; i < root.size(); ++i) {
    objects.push_back(root[i].get());
  }
  return objects;
}

std::vector<std::string> InterpreterTest::Log() const {
  std::vector<std::string> texts;
  for (const core::TLogMessage& entry : cnc->LogStack().Entries()) {
    texts.push_back(entry.FullText());
  }
  return texts;
}

int32_t InterpreterTest::Errors() const {
  return cnc->LogStack().ErrorCount();
}
int32_t InterpreterTest::Warnings() const {
  return cnc->LogStack().WarningCount();
}

std::string Kind(const core::TCncBase* object) {
  return std::string(object->className()) + " " + object->Hint();
}

std::vector<std::string> Kinds(const std::vector<core::TCncBase*>& objects) {
  std::vector<std::string> kinds;
  for (const core::TCncBase* object : objects) {
    kinds.push_back(Kind(object));
  }
  return kinds;
}

std::vector<std::string> Kinds(const core::TCncObjectList& objects) {
  std::vector<std::string> kinds;
  for (const auto& object : objects) {
    kinds.push_back(Kind(object.get()));
  }
  return kinds;
}

}  // namespace nelvo::interp::test
