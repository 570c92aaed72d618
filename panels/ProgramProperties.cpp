/*
 * Carries the settings dialog's values between its fields and the objects that use them: the view,
 * the panel, the CNC parameters and the controller. Load fills the fields from whichever of these
 * objects are set, and Apply writes one page back. Numbers typed as text are converted on the way,
 * and a failure returns an uncompleted result with the index of the field at fault. SetDefaults
 * mostly changes only the fields, so its values take effect with the next Apply. RealKeyPress
 * filters the keys typed into a number field.
 */
#include "panels/ProgramProperties.h"

#include <exception>
#include <filesystem>

#include "core/AppDataDir.h"
#include "core/CTool.h"
#include "core/GCodeWords.h"
#include "core/TextFile.h"
#include "interpreter/CncProcessor.h"
#include "interpreter/LAHBuffer.h"
#include "machine/controller/NelvoController.h"
#include "machine/settings/CncParams.h"
#include "panels/MemoLines.h"
#include "platform/ErrorReport.h"
#include "platform/FormatFloat.h"
#include "platform/Translate.h"

namespace nelvo::panels {

namespace {

// Load and Apply both find the grid layers by these names.
constexpr const char* kGridMajorLayer = "GridXY";
constexpr const char* kGridMinorLayer = "GridXZ";

// Converts fields in order; the first that fails is reported once and its
// index returned, the ones before it already converted.
template <size_t N>
int ConvertAll(const std::array<const std::string*, N>& texts, std::array<double, N>& values) {
  for (size_t i = 0; i < N; ++i) {
    try {
      values[i] = core::StrictStrToFloat(*texts[i]);
    } catch (const std::exception& e) {
      platform::ReportError(e.what());
      return static_cast<int>(i);
    }
  }
  // No valid index, so callers test the result for >= 0 to detect a failure.
  return -1;
}

// Takes the current settings by value and replaces seven members, so whatever else they hold is
// kept. The order of v must match the list Load builds and the defaults in SetDefaults.
interp::TTANSettings TangentialOf(const std::array<double, 7>& v, interp::TTANSettings s) {
  s.phiMax = v[0];
  s.MinXYChange = v[1];
  s.aFactor = v[2];
  s.dzUp = v[3];
  s.dzDn = v[4];
  s.FeedDn = v[5];
  s.Feeda = v[6];
  return s;
}

}  // namespace

TProgramProperties::TProgramProperties() : DataDir(core::AppDataDir()) {}

// Casts the loop index to TPanelColor, so the enumerators must run from 0 without gaps. Without a
// panel the fields keep their initial colours.
void TProgramProperties::LoadPanelColors(TPropertyFields& fields) const {
  if (Panel == nullptr) {
    return;
  }
  for (int i = 0; i < kPanelColorCount; ++i) {
    fields.Panel[static_cast<size_t>(i)] = Panel->Color(static_cast<TPanelColor>(i));
  }
}

// Each source may be null, and its fields then keep their initial values. The reference program is
// read from its file even without a controller; only creating a missing file needs one.
TPropertyFields TProgramProperties::Load() const {
  TPropertyFields f;
  LoadPanelColors(f);
  if (View != nullptr) {
    f.Background = View->BackgroundColor();
    f.GridMajor = View->LayerPenColor(kGridMajorLayer);
    f.GridMinor = View->LayerPenColor(kGridMinorLayer);
    const core::TCVector lo = View->ViewSpaceMin(), hi = View->ViewSpaceMax();
    // Minimum and maximum alternate per axis; ApplyViewSpace finds an axis's pair at axis * 2.
    const std::array<double, 6> space{lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z()};
    for (size_t i = 0; i < 6; ++i) {
      f.ViewSpace[i] = platform::FormatFloat("###0.0", space[i], '.');
    }
  }
  if (CncParams != nullptr) {
    f.CloseAfterProcessing = CncParams->CloseAfterCompilation();
    if (const interp::TLAHBuffer* lah = CncParams->Lahbuffer()) {
      const core::TCVector dv = lah->dvMax();
      // The dialog shows these limits per minute; Apply divides by 60 again, so a field of 50 is
      // stored as about 0.833.
      f.dvMaxPerMin = {dv.x() * 60, dv.y() * 60, dv.z() * 60, dv.a() * 60};
      f.LAHDepth = lah->LABLen();
      f.LAHMaxDepth = lah->MaxBufferDepth();
    }
    if (interp::TCncProcessor* proc = CncParams->Proc) {
      f.V0Z = platform::FormatFloat("###0.00", proc->AutoToolMeasureProc().V0Z(), '.');
      const interp::TTANSettings s = proc->Generators.mTanModeCalc.Settings();
      f.Tangential = {s.phiMax, s.MinXYChange, s.aFactor, s.dzUp, s.dzDn, s.FeedDn, s.Feeda};
    }
  }
  if (AC != nullptr) {
    const machine::TJogInfo& jog = AC->ControllerInfo().JogInfo();
    for (int axis = 0; axis < 4; ++axis) {
      for (int mode = 0; mode < 3; ++mode) {
        // The fields are indexed by axis and then mode, while the jog info takes the mode first.
        f.JogSteps[static_cast<size_t>(axis)][static_cast<size_t>(mode)] = jog.StepValue(mode, axis);
      }
    }
    for (int i = 0; i < 3; ++i) {
      f.JogCaptions[static_cast<size_t>(i)] = jog.mGetCaption(i);
    }
    const core::TCVector& r0 = AC->ControllerInfo().R0();
    const std::array<double, 4> r{r0.x(), r0.y(), r0.z(), r0.a()};
    for (size_t i = 0; i < 4; ++i) {
      f.R0[i] = platform::FormatFloat("#0.000", r[i], '.');
    }
    // With an error code exists does not throw; a failed check gives false and is treated like a
    // missing file.
    std::error_code ignored;
    if (!std::filesystem::exists(R0FileName(), ignored) &&
        AC->CreateDefaultR0File(DataDir) != 0) {
      // The program's field carries the message itself, as there is no file left to read.
      f.R0Program = "unable to load R0.txt from director " + DataDir;
      return f;
    }
  }
  std::vector<std::string> lines;
  if (core::LoadTextLines(R0FileName(), lines)) {
    f.R0Program = LinesToMemoText(lines);
  } else {
    f.R0Program = "unable to load R0.txt from director " + DataDir;
  }
  return f;
}

// Needs a view, which Apply checks before the call. Each axis is written as soon as it is valid,
// so when Y fails the new X limits stay in place. The returned index is the position in ViewSpace:
// a bad maximum of Y gives 2 + 1 = 3.
TProgramProperties::ApplyResult TProgramProperties::ApplyViewSpace(const TPropertyFields& f) {
  Raise();
  static constexpr const char* messages[] = {
      "Minimum of MinX may not be larger or equal to MaxX",
      "Minimum of MinY may not be larger or equal to MaxY",
      "Minimum of MinZ may not be larger or equal to MaxZ"};
  core::TCVector lo = View->ViewSpaceMin(), hi = View->ViewSpaceMax();
  for (int axis = 0; axis < 3; ++axis) {
    const size_t i = static_cast<size_t>(axis) * 2;
    std::array<double, 2> v{};
    const int bad = ConvertAll<2>({&f.ViewSpace[i], &f.ViewSpace[i + 1]}, v);
    if (bad >= 0) {
      return {false, static_cast<int>(i) + bad};
    }
    if (v[0] >= v[1]) {
      if (ShowMessage) {
        ShowMessage(platform::tr(messages[axis]));
      }
      // Both numbers are valid by themselves, so no single field is named: -1.
      return {false, -1};
    }
    lo.SetItem(axis, v[0]);
    hi.SetItem(axis, v[1]);
    View->SetViewSpaceMin(lo);
    View->SetViewSpaceMax(hi);
  }
  // The fourth component takes over the limits of Z. The loop has already written the vectors with
  // the old values, so both are set once more.
  lo.a() = lo.z();
  hi.a() = hi.z();
  View->SetViewSpaceMin(lo);
  View->SetViewSpaceMax(hi);
  return {};
}

TProgramProperties::ApplyResult TProgramProperties::Apply(TPropertyPage page,
                                                          const TPropertyFields& f) {
  // Handled before the test of CncParams, so the view space can be changed without them. The other
  // pages do nothing without CncParams and still count as completed.
  if (View != nullptr && page == ppMachineCoordinates) {
    const ApplyResult r = ApplyViewSpace(f);
    if (!r.Completed) {
      return r;
    }
  }
  if (CncParams == nullptr) {
    return {};
  }
  switch (page) {
    case ppColors:
      if (View != nullptr) {
        View->SetBackgroundColor(f.Background);
        View->SetLayerPenColor(kGridMajorLayer, f.GridMajor);
        View->SetLayerPenColor(kGridMinorLayer, f.GridMinor);
      }
      if (Panel != nullptr) {
        for (int i = 0; i < kPanelColorCount; ++i) {
          Panel->SetColor(static_cast<TPanelColor>(i), f.Panel[static_cast<size_t>(i)]);
        }
      }
      break;
    case ppLookAhead:
      if (interp::TLAHBuffer* lah = CncParams->Lahbuffer()) {
        lah->SetLABLen(f.LAHDepth);
        const auto& d = f.dvMaxPerMin;
        lah->SetdvMax(core::TCVector(d[0] / 60, d[1] / 60, d[2] / 60, d[3] / 60));
      }
      Raise();
      break;
    case ppAutoToolMeasure: {
      std::array<double, 1> v{};
      // Converted before Proc is tested, so a bad number is reported even when there is no
      // processor to take it.
      if (ConvertAll<1>({&f.V0Z}, v) >= 0) {
        return {false, kFieldV0Z};
      }
      if (CncParams->Proc != nullptr) {
        CncParams->Proc->AutoToolMeasureProc().SetV0Z(v[0]);
      }
      break;
    }
    case ppJog:
      if (AC != nullptr) {
        machine::TJogInfo& jog = AC->ControllerInfo().JogInfo();
        for (int axis = 0; axis < 4; ++axis) {
          for (int mode = 0; mode < 3; ++mode) {
            const int64_t step = f.JogSteps[static_cast<size_t>(axis)][static_cast<size_t>(mode)];
            // A step is 16 bits on the board; a larger one is refused, not cut.
            if (step < 0 || step > 65535) {
              platform::ReportError("'" + std::to_string(step) + "' is not within 0..65535");
              // The refused step keeps its old value on the controller, while the remaining steps
              // and the captions are still applied.
              continue;
            }
            jog.SetStepValue(mode, axis, static_cast<uint16_t>(step));
          }
        }
        for (int i = 0; i < 3; ++i) {
          jog.mSetCaption(i, f.JogCaptions[static_cast<size_t>(i)]);
        }
      }
      break;
    case ppMenu:
      CncParams->SetCloseAfterCompilation(f.CloseAfterProcessing);
      break;
    case ppTangential:
      if (CncParams->Proc != nullptr) {
        auto& tan = CncParams->Proc->Generators.mTanModeCalc;
        tan.SetSettings(TangentialOf(f.Tangential, tan.Settings()));
      }
      break;
    case ppReferencing: {
      std::array<double, 4> v{};
      const int bad = ConvertAll<4>({&f.R0[0], &f.R0[1], &f.R0[2], &f.R0[3]}, v);
      if (AC != nullptr) {
        core::TCVector& r0 = AC->ControllerInfo().R0();
        // Writes only the values in front of the first bad one: with bad = 2, X and Y are taken
        // over and Z and A stay. The bad field then ends the page before the reference program is
        // saved.
        for (int i = 0; i < (bad < 0 ? 4 : bad); ++i) {
          r0.SetItem(i, v[static_cast<size_t>(i)]);
        }
      }
      if (bad >= 0) {
        return {false, kFieldR0 + bad};
      }
      // A failed save is shown as a message, but the page still counts as completed.
      if (core::SaveTextLines(R0FileName(), MemoTextToLines(f.R0Program)) != 0 && ShowMessage) {
        ShowMessage(platform::tr("Unable to save R0.txt to directory ") + DataDir);
      }
      break;
    }
    default:
      break;
  }
  Raise();
  return {};
}

// The colour page is the exception: it resets the view's styles at once.
void TProgramProperties::SetDefaults(TPropertyPage page, TPropertyFields& f) {
  switch (page) {
    case ppMenu:
      f.CloseAfterProcessing = false;
      break;
    case ppColors:
      if (View != nullptr) {
        View->SetDefaultStyles();
      }
      break;
    case ppMachineCoordinates:
      f.ViewSpace = {"0", "250", "0", "350", "0", "100"};
      break;
    case ppAutoToolMeasure:
      f.V0Z = "30.0";
      break;
    case ppLookAhead:
      f.dvMaxPerMin = {50, 50, 50, 50};
      f.LAHDepth = 50;
      break;
    case ppJog:
      for (auto& axis : f.JogSteps) {
        axis = {1, 10, 100};
      }
      f.JogCaptions = {"Jog min", "Jog med", "Jog max"};
      break;
    case ppReferencing:
      f.R0 = {"180", "330", "78", "0"};
      break;
    case ppTangential:
      f.Tangential = {10, 0.3, 1, 2, 300, 300, 500};
      break;
    default:
      break;
  }
}

// Works from the steps in the fields, so it also shows edits not yet applied. With a resolution of
// 0.005, steps of 1, 10 and 100 read 0.0050, 0.0500 and 0.5000 mm. The result is empty without a
// controller.
std::string TProgramProperties::JogSummary(const TPropertyFields& f, int axis) const {
  if (AC == nullptr) {
    return {};
  }
  const double resolution = AC->ControllerInfo().mGetResolution(axis);
  const auto& steps = f.JogSteps[static_cast<size_t>(axis)];
  const auto mm = [&](int mode) {
    return platform::FormatFloat("0.0000", static_cast<double>(steps[static_cast<size_t>(mode)]) *
                                               resolution, '.');
  };
  return "minimum: " + mm(0) + " mm " + "medium: " + mm(1) + " mm " + "maximum: " + mm(2) + " mm";
}

// Returns the new text and caret, and whether the key has been dealt with. Escape (27) empties the
// field.
TKeyResult RealKeyPress(const std::string& text, int caret, char32_t key) {
  TKeyResult r{text, caret, false};
  if (key == 27) {
    r.Text.clear();
    r.Caret = 0;
    r.Consumed = true;
    return r;
  }
  // A sign goes to the front wherever the caret stands and replaces a sign already there. Typing
  // '-' in "5" with the caret at 1 gives "-5" and caret 2.
  if (key == '+' || key == '-') {
    if (!r.Text.empty() && (r.Text[0] == '+' || r.Text[0] == '-')) {
      r.Text.erase(0, 1);
    }
    r.Text.insert(r.Text.begin(), static_cast<char>(key));
    r.Caret = caret + 1;
    r.Consumed = true;
    return r;
  }
  // Backspace (8), Enter (13), digits and '.' are left to the field, with text and caret returned
  // unchanged; other keys are swallowed, a comma among them.
  const bool passes = key == 8 || key == 13 || (key >= '0' && key <= '9') || key == '.';
  r.Consumed = !passes;
  return r;
}

}  // namespace nelvo::panels
