#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "machine/pendant/PendantKeys.h"

namespace nelvo::platform {
class TMemoSink;
}

namespace nelvo::main {

// Where the tool touched the work piece, in the order the pendant steps
// through them.
enum class TWxSelection : int32_t {
  W0WxMinus,
  W0WyMinus,
  W0WzPlus,
  W0WxMiddle,
  W0WyMiddle,
  W0WxyzMiddle,
  W0WxPlus,
  W0WyPlus
};
inline constexpr int32_t kWxSelectionCount = 8;

// The picture of a touching situation ("x-.jpg"), empty outside the range.
std::string PictureFile(TWxSelection selection);

// The main window's set-work-zero operations: one axis of work piece wp.
class WorkZeroSetter {
public:
  virtual ~WorkZeroSetter() = default;
  virtual void SetWx(int32_t wp, double value) = 0;
  virtual void SetWy(int32_t wp, double value) = 0;
  virtual void SetWz(int32_t wp, double value) = 0;
};

// Sets the axes a confirmed selection stands for on work piece wp, a side
// corrected by half the tool's diameter. A side needs a known tool: without
// one (no diameter) nothing is set, so a zero point is never off by the
// radius of a tool nobody named. Returns whether anything was set.
bool ApplyWorkZero(TWxSelection selection, int32_t wp, std::optional<double> toolDiameter,
                   WorkZeroSetter& setter);

// What the picker window shows.
class WorkZeroPictureView {
public:
  virtual ~WorkZeroPictureView() = default;
  // Shows the picture file at path; false when it could not be read.
  virtual bool ShowPicture(const std::string& path) = 0;
  // Shows the file name where the picture would be.
  virtual void ShowMissingPicture(const std::string& fileName) = 0;
};

// The picker's selection and its picture. A picture that cannot be read is
// named in its place and reported once per file, never raised: the picker
// is made at start-up and stepped from the pendant while the machine runs.
class WorkZeroPicker {
public:
  WorkZeroPicker(std::string imageFolder, WorkZeroPictureView& view, platform::TMemoSink& memo);

  TWxSelection AxisDirSel() const { return mAxisDirSel; }
  // Stores the selection and shows its picture; a value outside the eight
  // is ignored.
  void mSetAxisDir(TWxSelection value);
  void SetNextAxisDir();
  void SetPrevAxisDir();
  void LoadPicture();
  std::string PicturePath() const;

private:
  std::string mImageFolder;
  WorkZeroPictureView& mView;
  platform::TMemoSink& mMemo;
  TWxSelection mAxisDirSel = TWxSelection::W0WxMinus;
  std::set<std::string> mReported;
};

// The pendant's keys on the picker while it is shown.
class WorkZeroPickerKeys {
public:
  static constexpr int kKeyTool = machine::hwdKEY_TOOL;
  static constexpr int kKeyEsc = machine::hwdKEY_ESC_FILE;
  static constexpr int kKeyFn = machine::hwdKEY_FN;
  static constexpr int kKeyEnter = machine::hwdKEY_ENTER;

  struct Buttons {
    std::function<void()> cancel;
    std::function<void()> ok;
  };
  // Fn previous, Tool next, Esc/File Cancel, Enter OK; any other key does
  // nothing.
  static void PendantKey(int key, WorkZeroPicker& picker, const Buttons& buttons);
};

// HWDW0xClick: runs the picker (true on OK) and sets the chosen axes of the
// active work piece with the current tool's diameter.
void RunWorkZeroPicker(const std::function<bool()>& runModal, const WorkZeroPicker& picker,
                       int32_t activeWp, std::optional<double> toolDiameter, WorkZeroSetter& setter,
                       platform::TMemoSink& memo);

}  // namespace nelvo::main
