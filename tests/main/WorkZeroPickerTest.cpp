/*
 * Tests the choice of a work zero from the pure rule up to the dialog run. ApplyWorkZero turns a
 * selection, a work piece number and an optional tool diameter into setter calls; WorkZeroPicker
 * holds the selection and shows its picture; PendantKey steps it or presses a button;
 * RunWorkZeroPicker applies it once the dialog is accepted. Setter, view and memo are fakes that
 * record what they receive.
 */
#include "main/WorkZeroPicker.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/main/MainFakes.h"

namespace nelvo::main {
namespace {

// Records each set-work-zero call as "X 2 3".
class RecordingSetter : public WorkZeroSetter {
public:
  void SetWx(int32_t wp, double value) override { add("X", wp, value); }
  void SetWy(int32_t wp, double value) override { add("Y", wp, value); }
  void SetWz(int32_t wp, double value) override { add("Z", wp, value); }
  std::vector<std::string> calls;

private:
  void add(const char* axis, int32_t wp, double value) {
    std::ostringstream text;
    text << axis << ' ' << wp << ' ' << value;
    calls.push_back(text.str());
  }
};

// A window that knows which pictures exist.
class FakeView : public WorkZeroPictureView {
public:
  bool ShowPicture(const std::string& path) override {
    // The path is recorded even when the picture is absent; the picker's call to
    // ShowMissingPicture then overwrites it.
    shown = path;
    return present.count(path) != 0;
  }
  void ShowMissingPicture(const std::string& fileName) override { shown = "missing " + fileName; }
  std::set<std::string> present;
  std::string shown;
};

TEST(WorkZeroPicker, EachSelectionSetsItsAxesWithHalfTheToolOnTheSides) {
  using S = TWxSelection;
  // With a diameter of 6 the sides get half of it, -3 for a minus side and 3 for a plus side. The
  // middles and the Z selection get 0, and the combined middle sets X, Y and Z in that order.
  const struct {
    S selection;
    std::vector<std::string> calls;
  } rows[] = {{S::W0WxMinus, {"X 2 -3"}}, {S::W0WyMinus, {"Y 2 -3"}},
              {S::W0WzPlus, {"Z 2 0"}},   {S::W0WxMiddle, {"X 2 0"}},
              {S::W0WyMiddle, {"Y 2 0"}}, {S::W0WxyzMiddle, {"X 2 0", "Y 2 0", "Z 2 0"}},
              {S::W0WxPlus, {"X 2 3"}},   {S::W0WyPlus, {"Y 2 3"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.selection));
    RecordingSetter setter;
    EXPECT_TRUE(ApplyWorkZero(row.selection, 2, 6.0, setter));
    EXPECT_EQ(setter.calls, row.calls);
  }
  RecordingSetter outside;
  // The value 8 lies outside the eight selections listed above, so it is refused before an axis is
  // set.
  EXPECT_FALSE(ApplyWorkZero(static_cast<S>(8), 2, 6.0, outside));
  EXPECT_TRUE(outside.calls.empty());
}

TEST(WorkZeroPicker, ASideWithoutAKnownToolSetsNothingButTheCentresStillSet) {
  RecordingSetter setter;
  // A side needs the radius, so an unknown tool makes it fail; the Z selection needs none and
  // still sets 0.
  EXPECT_FALSE(ApplyWorkZero(TWxSelection::W0WxPlus, 0, std::nullopt, setter));
  EXPECT_TRUE(setter.calls.empty());
  EXPECT_TRUE(ApplyWorkZero(TWxSelection::W0WzPlus, 0, std::nullopt, setter));
  EXPECT_EQ(setter.calls, std::vector<std::string>{"Z 0 0"});
}

TEST(WorkZeroPicker, StepsWrapAndAMissingPictureIsNamedAndReportedOncePerFile) {
  FakeView view;
  fakes::Lines memo;
  view.present = {"/img/x-.jpg", "/img/XYZ0.jpg"};
  WorkZeroPicker picker("/img/", view, memo);
  picker.mSetAxisDir(TWxSelection::W0WyPlus);
  EXPECT_EQ(view.shown, "missing y+.jpg");
  // The steps wrap both ways: forward from y+ to x-, then back from x- to y+. The second visit to
  // y+ finds its picture missing again but adds no memo line, so the memo ends with one entry for
  // y+ and one for x+.
  picker.SetNextAxisDir();
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxMinus);
  EXPECT_EQ(view.shown, "/img/x-.jpg");
  picker.SetPrevAxisDir();
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WyPlus);
  picker.SetPrevAxisDir();
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxPlus);
  EXPECT_EQ(memo.lines, (std::vector<std::string>{"Picture not found: /img/y+.jpg",
                                                  "Picture not found: /img/x+.jpg"}));
  // An invalid selection is ignored and the old one stays.
  picker.mSetAxisDir(static_cast<TWxSelection>(-1));
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxPlus);
}

TEST(WorkZeroPicker, PendantKeysStepAndPressTheButtons) {
  FakeView view;
  fakes::Lines memo;
  WorkZeroPicker picker("/img/", view, memo);
  std::vector<std::string> pressed;
  const WorkZeroPickerKeys::Buttons buttons{[&] { pressed.push_back("Cancel"); },
                                            [&] { pressed.push_back("OK"); }};
  // A new picker starts at x-, so one step back with Fn wraps to y+. Two steps forward with the
  // tool key then pass x- and end at y-.
  WorkZeroPickerKeys::PendantKey(WorkZeroPickerKeys::kKeyFn, picker, buttons);
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WyPlus);
  WorkZeroPickerKeys::PendantKey(WorkZeroPickerKeys::kKeyTool, picker, buttons);
  WorkZeroPickerKeys::PendantKey(WorkZeroPickerKeys::kKeyTool, picker, buttons);
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WyMinus);
  // A key without a meaning here must neither move the selection nor press a button.
  WorkZeroPickerKeys::PendantKey(19, picker, buttons);
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WyMinus);
  WorkZeroPickerKeys::PendantKey(WorkZeroPickerKeys::kKeyEsc, picker, buttons);
  WorkZeroPickerKeys::PendantKey(WorkZeroPickerKeys::kKeyEnter, picker, buttons);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Cancel", "OK"}));
}

TEST(WorkZeroPicker, OnlyOkSetsAndCancelKeepsTheSelection) {
  FakeView view;
  fakes::Lines memo;
  WorkZeroPicker picker("/img/", view, memo);
  picker.mSetAxisDir(TWxSelection::W0WxyzMiddle);
  RecordingSetter setter;
  RunWorkZeroPicker([] { return false; }, picker, 1, 6.0, setter, memo);
  EXPECT_TRUE(setter.calls.empty());
  EXPECT_EQ(picker.AxisDirSel(), TWxSelection::W0WxyzMiddle);
  RunWorkZeroPicker([] { return true; }, picker, 1, 6.0, setter, memo);
  EXPECT_EQ(setter.calls.size(), 3u);
  // A side with an unknown tool, although accepted, leaves the setter at its three earlier calls
  // and explains itself in the memo.
  picker.mSetAxisDir(TWxSelection::W0WyMinus);
  memo.lines.clear();
  RunWorkZeroPicker([] { return true; }, picker, 1, std::nullopt, setter, memo);
  EXPECT_EQ(setter.calls.size(), 3u);
  EXPECT_EQ(memo.lines, std::vector<std::string>{"not identified tool"});
}

}  // namespace
}  // namespace nelvo::main
