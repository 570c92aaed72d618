/*
 * Covers the filter that writes G-code lines from a text template. A template line defines one
 * command as a row of items with printf-like formats, and the Process_ calls fill these items with
 * values. The filter keeps the last position and a line number between calls, so the output
 * depends on the order of calls and on whether the template was read again. Faults in a template
 * are found while reading it, and a standard line steps in where one exists.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModellerTestSupport.h"
#include "core/AppDataDir.h"
#include "core/TextFile.h"
#include "modeller/cam/CamExportFilter.h"
#include "platform/Exceptions.h"

namespace nelvo::modeller {
namespace {

namespace fs = std::filesystem;

// A template file of its own for each test, outside the data folder.
class CamExportFilterTest : public testing::Test {
protected:
  // The process id and the test name make the folder unique, so tests running side by side do not
  // overwrite each other's template.
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("nelvo-cam-template-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Uses one fixed name per test folder, so a second call overwrites the first template. Read a
  // template before writing the next.
  std::string Template(const std::vector<std::string>& lines) {
    const std::string name = (dir_ / "template.txt").string();
    EXPECT_EQ(core::SaveTextLines(name, lines), 0);
    return name;
  }
  std::string DefaultTemplate() {
    std::vector<std::string> lines;
    CreateStandardTemplate(&lines);
    return Template(lines);
  }

  fs::path dir_;
};

TEST_F(CamExportFilterTest, MissingTemplateIsWrittenIntoTheDataFolderOnly) {
  const std::string inData = core::AppDataDir() + "template.txt";
  // Without the file in the data folder ReadTemplate has to create it. The test works on the real
  // data folder, and the file written there remains.
  fs::remove(inData);
  const fs::path before = fs::current_path();
  // Moves into the empty folder, so a file written by its bare relative name would show up there.
  // The old folder is restored before the checks, ahead of TearDown removing this one.
  fs::current_path(dir_);
  TCamExportFilter filter;
  EXPECT_EQ(filter.ReadTemplate("template.txt"), 0);
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(dir_)) << "the working folder stays empty";
  std::vector<std::string> written, expected;
  ASSERT_TRUE(core::LoadTextLines(inData, written));
  CreateStandardTemplate(&expected);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(expected.size(), 12u);
  // A null target is answered with 1 instead of being written to.
  EXPECT_EQ(CreateStandardTemplate(nullptr), 1);

  filter.Process_M30();
  EXPECT_EQ(filter.GCode(), std::vector<std::string>{"N000000 M30"});
}

TEST_F(CamExportFilterTest, TemplateThatCannotBeWrittenIsReported) {
  TCamExportFilter filter;
  // The folder "missing" does not exist, so the standard template cannot be created there either.
  const std::string name = (dir_ / "missing" / "template.txt").string();
  const test::Reports shown = test::ReportsOf([&] { EXPECT_EQ(filter.ReadTemplate(name), 1); });
  EXPECT_EQ(shown, test::Reports{"CAM template " + name + " not found"});
  filter.Process_G00(1, 2, 3);
  filter.Process_M30();
  // With no commands read, the Process_ calls have nothing to write from and add no lines.
  EXPECT_TRUE(filter.GCode().empty());
}

TEST_F(CamExportFilterTest, DefaultTemplateWritesTheExampleProgram) {
  TCamExportFilter filter;
  ASSERT_EQ(filter.ReadTemplate(DefaultTemplate()), 0);
  // Has no influence on the expected program: the first block still reads X0.00, not X1.00.
  filter.SetOffsett(1, 2, 3);
  filter.Process_G00(0, 0, 0);
  filter.Process_G00(10, 0, 0);
  filter.Process_G01(10, 0, -1);
  filter.Process_G01(10, 5, -1);
  filter.Process_F(600);
  filter.Process_G02(0, 5, -1, -5, 0);
  filter.Process_M30();
  const std::vector<std::string> expected = {
      "N000000 G00 X0.00     Y0.00     Z0.00    ",
      "N000010 G00 X10.00   ",
      "N000020 G01 Z-1.00   ",
      "N000030 G01 Y5.00    ",
      "N000040 F600",
      "N000050 G02 X0.00     I-5.00    J0.00    ",
      "N000060 M30",
  };
  EXPECT_EQ(filter.GCode(), expected);
  // A move that changes nothing is no block, and takes no number; the
  // position counts across the move commands, so a rapid back up after
  // feed moves is written.
  filter.Process_G01(0, 5, -1);
  // Z differs by 0.000001, less than the tolerance of 1e-5, so this counts as no move.
  filter.Process_G00(0, 5, -1.000001);
  EXPECT_EQ(filter.GCode().size(), 7u);
  filter.Process_G00(0, 5, 2);
  // Number 70 follows the 60 of the M30 directly, which shows that the two skipped moves used up
  // none.
  EXPECT_EQ(filter.GCode().back(), "N000070 G00 Z2.00    ");
  filter.Process_G01(0, 5, 2);
  EXPECT_EQ(filter.GCode().size(), 8u);
  filter.Process_M30();
  EXPECT_EQ(filter.GCode().back(), "N000080 M30");

  filter.Clear();
  // Every arc carries its centre offset, also when it repeats.
  filter.Process_G02(0, -10, -1, -10, 0);
  filter.Process_G02(-10, -20, -1, -10, 0);
  ASSERT_EQ(filter.GCode().size(), 2u);
  EXPECT_NE(filter.GCode()[1].find("I-10.00"), std::string::npos) << filter.GCode()[1];
  EXPECT_NE(filter.GCode()[1].find("J0.00"), std::string::npos) << filter.GCode()[1];

  filter.Clear();
  EXPECT_TRUE(filter.GCode().empty());
  // Clear drops the lines but not the counter. The two arcs took 90 and 100, so this line gets
  // 110.
  filter.Process_T(3);
  filter.Process_F(-5);
  filter.Process_S(12000);
  filter.Process_M03();
  filter.Process_M08();
  EXPECT_EQ(filter.GCode(),
            (std::vector<std::string>{"N000110 T03", "N000120 F-5", "N000130 S12000", "N000140 M03",
                                      "N000150 M08"}));

  TCamExportFilter other;
  other.ReadTemplate(DefaultTemplate());
  other.Process_M30();
  EXPECT_EQ(other.GCode().back(), "N000000 M30") << "each filter counts for itself";

  // A second read appends the commands afresh: numbers and words restart.
  filter.ReadTemplate(DefaultTemplate());
  filter.Process_G00(10, 0, 0);
  EXPECT_EQ(filter.GCode().back(), "N000000 G00 X10.00    Y0.00     Z0.00    ");
  // The template has 12 commands, and reading it twice makes 24, because the second read adds to
  // the collection.
  EXPECT_EQ(filter.TCL().Count(), 24);
  EXPECT_FLOAT_EQ(filter.W0().y(), 2) << "kept, never applied";
  EXPECT_THROW(filter.SetOffsett(nullptr), platform::Exception);
}

TEST_F(CamExportFilterTest, TemplatesOfOtherShapes) {
  {
    SCOPED_TRACE("no numbering, odd lines");
    TCamExportFilter filter;
    filter.ReadTemplate(Template({
        "; a comment",
        "#define G01",
        "#define G01 just text",
        "#define M30 @M30< M30>",
        "#define G00 @G00< G00> @Q< Q,%d> @X<_O X,%-8.2f> @Y< Y,%.1f> @Z<Z,%.0f>",
        "#define M08 @M08< M08>  @M05< M05>",
        "#define T0X @T0X< T,%.2d,2>",
    }));
    // Of seven lines, the four with items count, and just one of the other three does.
    EXPECT_EQ(filter.TCL().Count(), 5);
    EXPECT_EQ(filter.TCL().mG01, nullptr) << "a command without items sets no reference";
    ASSERT_NE(filter.TCL().mG00, nullptr);
    EXPECT_EQ(filter.TCL().mG00->Count(), 4) << "the unknown item Q is skipped";
    filter.Process_M30();
    filter.Process_G00(1.5, 2, 3);
    // X is optional and moves by 5e-6, below the tolerance, so it is left out. Y and Z lack the _O
    // mark and are written again unchanged.
    filter.Process_G00(1.5 + 5e-6, 2, 3);
    // The line holds two items, but just the first is written, giving " M08" without M05.
    filter.Process_M08();
    filter.Process_T(3);
    // Neither G01 nor M03 has a usable command in this template, so these two calls add nothing.
    filter.Process_G01(1, 1, 1);
    filter.Process_M03();
    EXPECT_EQ(filter.GCode(), (std::vector<std::string>{" M30", " G00 X1.50     Y2.0Z3",
                                                        " G00 Y2.0Z3", " M08", " T03"}));
  }
  {
    SCOPED_TRACE("increment and a segment without its end");
    TCamExportFilter filter;
    filter.ReadTemplate(Template({
        "#define N0X @N0X<N,%d,x5>",
        "#define M30 @M30< M30> @M03< M03",
        "#define M03 @M03<M,%d>",
    }));
    // The increment "x5" is not a number, so the step remains 10. The unclosed M03 segment is
    // ignored, and the M03 line writes its bare "M" because it has no value for %d.
    filter.Process_M30();
    filter.Process_M30();
    filter.Process_M03();
    EXPECT_EQ(filter.GCode(), (std::vector<std::string>{"N0 M30", "N10 M30", "N20M"}));
  }
}

// Every line the filter can write, in the default template's words.
std::vector<std::string> EveryKindOfLine(TCamExportFilter& filter) {
  // Each move changes at least one coordinate from the one before, so none is skipped. The result
  // holds for a filter that has just read its template; an earlier position or number would change
  // it.
  filter.Process_G00(0, 0, 0);
  filter.Process_G01(10, 0, -1);
  filter.Process_G02(0, 5, -1, -5, 0);
  filter.Process_G03(0, 0, -1, 5, 0);
  filter.Process_F(600);
  filter.Process_S(12000);
  filter.Process_T(3);
  filter.Process_M30();
  return filter.GCode();
}

// A line the filter could not write from is found when the template is
// read: it is reported by its number and the standard line stands in, so
// the export writes what the default template would.
TEST_F(CamExportFilterTest, LinesThatCannotBeWrittenAreReplacedByTheStandardLine) {
  TCamExportFilter standard;
  ASSERT_EQ(standard.ReadTemplate(DefaultTemplate()), 0);
  EXPECT_TRUE(standard.Log().empty());
  const std::vector<std::string> expected = EveryKindOfLine(standard);

  struct Case {
    int line;  // 1-based, of the default template
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {9, "#define G00 @G00<G00,> @X<X,%05> @Y<Y,%.3f> @Z<Z,%.3f>",
       "format '%05' of X does not suit a real value"},
      {9, "#define G00 @G00<G00,>", "G00 has 1 of the 4 items it needs"},
      {10, "#define G01 @G01< G01> @X<_O X,%> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
       "format '%' of X does not suit a real value"},
      {10, "#define G01 @G01< G01> @X<_O X,%-8.> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
       "format '%-8.' of X does not suit a real value"},
      {10, "#define G01 @G01< G01> @X<_O X,%.6t> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
       "format '%.6t' of X does not suit a real value"},
      {10, "#define G01 @G01< G01> @X<_O X,d%> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
       "format 'd%' of X does not suit a real value"},
      {11,
       "#define G02 @G02< G02> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f> @I< I,%d> "
       "@J< J,%-8.2f>",
       "format '%d' of I does not suit a real value"},
      {11, "#define G02 @G02< G02> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f>",
       "G02 has 4 of the 6 items it needs"},
      {12, "#define G03 @G03< G03> @X<_O X,%-8.2f> @Y<_O Y,%-8.2f> @Z<_O Z,%-8.2f> @I< I,%-8.2f>",
       "G03 has 5 of the 6 items it needs"},
      {2, "#define F0X @F0X< F,%d%d>", "format '%d%d' of F0X does not suit an integer value"},
      {3, "#define S0X @S0X< S>", "S0X has no format for its value"},
      {4, "#define T0X @T0X< T,%.2e,2>", "format '%.2e' of T0X does not suit an integer value"},
      {1, "#define N0X @N0X<N,%-,10>", "format '%-' of N0X does not suit an integer value"},
      {2, "#define F0X @G00< G00> @X< X,%.1f> @Y< Y,%.1f> @Z< Z,%.1f>",
       "F0X cannot write the lines of its first item G00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> lines;
    CreateStandardTemplate(&lines);
    lines[static_cast<size_t>(c.line - 1)] = c.text;
    const std::string name = Template(lines);
    TCamExportFilter filter;
    // Returns 1 although the filter is usable afterwards, so this code alone does not mean that no
    // program can be written.
    EXPECT_EQ(filter.ReadTemplate(name), 1);
    EXPECT_EQ(filter.Log(), (TCamLog{"CAM template " + name + " line " + std::to_string(c.line) +
                                     ": " + c.fault + ", the standard line is used"}));
    EXPECT_EQ(EveryKindOfLine(filter), expected);
  }

  // A name the default template lacks has no line to stand in.
  const std::string name = Template({"#define M30 @M30< M30>", "#define XX @G00< G00>"});
  TCamExportFilter filter;
  EXPECT_EQ(filter.ReadTemplate(name), 1);
  EXPECT_EQ(filter.Log(), (TCamLog{"CAM template " + name +
                                   " line 2: XX cannot write the lines of its first item G00, "
                                   "the line is left out"}));
  // The faulty line must not set the reference, so the rapid move below writes nothing while M30
  // still works.
  EXPECT_EQ(filter.TCL().mG00, nullptr);
  filter.Process_G00(1, 2, 3);
  filter.Process_M30();
  EXPECT_EQ(filter.GCode(), std::vector<std::string>{" M30"});
}

TEST(TemplateItemTest, ItemsFormatTheirValue) {
  TTCIX x("X<_O X,%-8.2f>");
  x.DecodeTemplateParams("< X,%-8.2f>");
  EXPECT_EQ(x.GetCode(1.5), " X1.50    ");
  TTCIF0X f("F0X< F,%.6d>");
  f.DecodeTemplateParams("< F,%.6d>");
  // The precision counts digits without the sign, so -5 becomes -000005, seven characters long.
  EXPECT_EQ(f.GetCode(int64_t{-5}), " F-000005");
  TTCIValue optional("");
  optional.DecodeTemplateParams("<_O V,%.3f>");
  EXPECT_TRUE(optional.mOptional);
  // The first value is written even though it is zero, because there is no earlier value to
  // compare it with.
  EXPECT_EQ(optional.GetCode(0.0), " V0.000");
  EXPECT_EQ(optional.GetCode(1e-5), "") << "within 1e-5 of the value before";
  EXPECT_EQ(optional.GetCode(1.0), " V1.000");
  EXPECT_EQ(optional.GetInfo(), " V Opt= True  Format: %.3f");

  TTCIN0X n("");
  // 4294967296 is 2 to the power of 32, one more than 32 bits can hold, so the step of 10 stays.
  // The value one lower, tried next, is the largest accepted.
  n.DecodeTemplateParams("<N,%.4d,4294967296>");
  EXPECT_EQ(n.mAutoIncrement, 10u) << "beyond 32 bits the increment stays";
  n.DecodeTemplateParams("<N,%.4d,4294967295>");
  EXPECT_EQ(n.mAutoIncrement, 4294967295u);
  const auto copy = n.Copy();
  EXPECT_EQ(dynamic_cast<const TTCIN0X&>(*copy).mAutoIncrement, 4294967295u);
  EXPECT_EQ(copy->mFormatStr, "") << "a copy takes no format";
}

TEST(TemplateItemTest, CommandCopySharesTheLineNumber) {
  TTemplateCommandG00 command;
  command.DecodeTemplateCommand(" @G00< G00> @X<_O X,%.1f> @Y< Y,%.1f> @Z< Z,%.1f>");
  TTCIN0X number("");
  // The command merely points to the number, it does not own it. The copy receives the same
  // pointer, so both count on in one sequence and the number must outlive their use.
  command.mN = &number;
  const auto copy = TTemplateCommandBase::Copy(command, 0);
  EXPECT_EQ(copy->Count(), 4);
  EXPECT_EQ(copy->mN, &number);
  EXPECT_NE(dynamic_cast<TTemplateCommandG00*>(copy.get()), nullptr);
  EXPECT_TRUE(copy->Get(1)->mOptional);
  // An index beyond the last item gives null instead of failing.
  EXPECT_EQ(copy->Get(9), nullptr);
}

}  // namespace
}  // namespace nelvo::modeller
