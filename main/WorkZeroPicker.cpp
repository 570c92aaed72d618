/*
 * Steps through the touching situations, shows a picture for each and turns the confirmed one into
 * work-piece zeros. Pendant keys either move the selection, which reloads the picture, or press
 * the OK and Cancel callbacks. Once the modal run returns true, the selection still held by the
 * picker is applied through the setter.
 */
#include "main/WorkZeroPicker.h"

#include "platform/MemoSink.h"
#include "platform/Translate.h"

namespace nelvo::main {

namespace {

// Indexed by the enum's value, so both must keep the same order: W0WxPlus is 6 and gives x+.jpg.
constexpr std::array<const char*, kWxSelectionCount> kPictures{
    "x-.jpg", "y-.jpg", "z0.jpg", "X0.jpg", "Y0.jpg", "XYZ0.jpg", "x+.jpg", "y+.jpg"};

// The enum has a fixed underlying type, so it can hold any int32_t; this check has to come before
// the table is indexed.
bool inRange(TWxSelection selection) {
  const auto value = static_cast<int32_t>(selection);
  return value >= 0 && value < kWxSelectionCount;
}

}  // namespace

std::string PictureFile(TWxSelection selection) {
  return inRange(selection) ? kPictures[static_cast<size_t>(selection)] : "";
}

bool ApplyWorkZero(TWxSelection selection, int32_t wp, std::optional<double> toolDiameter,
                   WorkZeroSetter& setter) {
  using S = TWxSelection;
  const bool side = selection == S::W0WxMinus || selection == S::W0WyMinus ||
                    selection == S::W0WxPlus || selection == S::W0WyPlus;
  if (side && !toolDiameter) {
    return false;
  }
  // Sides have a diameter by now, and the fallback of 0 only reaches cases that do not use half. A
  // diameter of 6 sets -3 on a minus side and 3 on a plus side.
  const double half = toolDiameter.value_or(0.0) / 2.0;
  switch (selection) {
    case S::W0WxMinus:
      setter.SetWx(wp, -half);
      return true;
    case S::W0WyMinus:
      setter.SetWy(wp, -half);
      return true;
    case S::W0WzPlus:
      setter.SetWz(wp, 0.0);
      return true;
    case S::W0WxMiddle:
      setter.SetWx(wp, 0.0);
      return true;
    case S::W0WyMiddle:
      setter.SetWy(wp, 0.0);
      return true;
    case S::W0WxyzMiddle:
      setter.SetWx(wp, 0.0);
      setter.SetWy(wp, 0.0);
      setter.SetWz(wp, 0.0);
      return true;
    case S::W0WxPlus:
      setter.SetWx(wp, half);
      return true;
    case S::W0WyPlus:
      setter.SetWy(wp, half);
      return true;
  }
  // Reached only by a value that matches no enumerator; nothing has been set then.
  return false;
}

WorkZeroPicker::WorkZeroPicker(std::string imageFolder, WorkZeroPictureView& view,
                               platform::TMemoSink& memo)
    : mImageFolder(std::move(imageFolder)), mView(view), mMemo(memo) {}

void WorkZeroPicker::mSetAxisDir(TWxSelection value) {
  if (!inRange(value)) {
    return;
  }
  mAxisDirSel = value;
  LoadPicture();
}

void WorkZeroPicker::SetNextAxisDir() {
  const auto value = static_cast<int32_t>(mAxisDirSel);
  mSetAxisDir(static_cast<TWxSelection>((value + 1) % kWxSelectionCount));
}

void WorkZeroPicker::SetPrevAxisDir() {
  const auto value = static_cast<int32_t>(mAxisDirSel);
  // The count is added first because % keeps a negative sign: 0 becomes 7 % 8 = 7, whereas -1 % 8
  // is -1 and would be ignored as out of range.
  mSetAxisDir(static_cast<TWxSelection>((value + kWxSelectionCount - 1) % kWxSelectionCount));
}

std::string WorkZeroPicker::PicturePath() const {
  // Joined without a separator, so the folder has to end with one.
  return mImageFolder + PictureFile(mAxisDirSel);
}

void WorkZeroPicker::LoadPicture() {
  const std::string path = PicturePath();
  if (mView.ShowPicture(path)) {
    return;
  }
  mView.ShowMissingPicture(PictureFile(mAxisDirSel));
  // insert tells whether the path is new, so stepping past the same missing picture again adds no
  // second memo line.
  if (mReported.insert(path).second) {
    mMemo.addLine(platform::tr("Picture not found: ") + path);
  }
}

void WorkZeroPickerKeys::PendantKey(int key, WorkZeroPicker& picker, const Buttons& buttons) {
  switch (key) {
    case kKeyFn:
      picker.SetPrevAxisDir();
      break;
    case kKeyTool:
      picker.SetNextAxisDir();
      break;
    case kKeyEsc:
      if (buttons.cancel) {
        buttons.cancel();
      }
      break;
    case kKeyEnter:
      if (buttons.ok) {
        buttons.ok();
      }
      break;
    default:
      break;
  }
}

void RunWorkZeroPicker(const std::function<bool()>& runModal, const WorkZeroPicker& picker,
                       int32_t activeWp, std::optional<double> toolDiameter, WorkZeroSetter& setter,
                       platform::TMemoSink& memo) {
  if (!runModal()) {
    return;
  }
  // The picker never stores a selection outside the range, so false here means a side was chosen
  // without a tool diameter.
  if (!ApplyWorkZero(picker.AxisDirSel(), activeWp, toolDiameter, setter)) {
    memo.addLine(platform::tr("not identified tool"));
  }
}

}  // namespace nelvo::main
