/*
 * Keeps the steps and captions of the jog modes, stores them in the ini section "JogInfo" and
 * tracks the selected mode. TJogInfo holds one TJogInt32Vector per mode and leaves the per-axis
 * keys to it. The selected step is found through mGetSelValue and StepValue, which tests both
 * indexes first, so the vector's range error cannot arise on that path. SetJogMode sets mEnabled
 * along with the mode, while IncMode and DecMode move only the selection.
 */
#include "machine/settings/JogInfo.h"

#include <utility>

#include "machine/settings/SettingsReport.h"
#include "platform/Exceptions.h"
#include "platform/Translate.h"

namespace nelvo::machine {

namespace {

constexpr const char* cSection = "JogInfo";
// The leading semicolon makes these keys comment lines in ini syntax.
constexpr std::array<const char*, 2> cCommentKeys{
    "; Configuration of Jog-mode",
    "; index 0.. at the end specifies related axis, x=0, y=1, z=2 etc.., "};
constexpr std::array<int32_t, MAX_JOG_MODES> cDefaultSteps{1, 10, 100};
constexpr std::array<const char*, MAX_JOG_MODES> cDefaultCaptions{"Jog 0.01", "Jog 0.1", "Jog 0.5"};

bool IsMode(int mode) {
  return mode >= 0 && mode < MAX_JOG_MODES;
}
bool IsAxis(int axis) {
  return axis >= 0 && axis < TJogInt32Vector::Count;
}

// ModeKey(1, ".Steps") gives "JogMode1.Steps"; the vector appends the axis index, so the z step of
// mode 1 is stored under "JogMode1.Steps2".
std::string ModeKey(int mode, std::string_view item) {
  return "JogMode" + std::to_string(mode) + std::string(item);
}

constexpr const char* cExceptionText = "Exception in reading TInt32Vector = ";

template <typename F>
int Guarded(F&& step) {
  return RunReported(cExceptionText, std::forward<F>(step));
}

}  // namespace

// --- TJogInt32Vector --------------------------------------------------------

TJogInt32Vector::TJogInt32Vector(const TJogInt32Vector* aVec) {
  if (aVec != nullptr)
    mValue = aVec->mValue;
}

int32_t TJogInt32Vector::mGetValue(int Index) const {
  if (!IsAxis(Index))
    throw platform::ERangeError("Index of vector out of range");
  return mValue[static_cast<size_t>(Index)];
}

void TJogInt32Vector::mSetValue(int Index, int32_t value) {
  if (!IsAxis(Index))
    throw platform::ERangeError("Index of vector out of range");
  mValue[static_cast<size_t>(Index)] = value;
}

int TJogInt32Vector::ReadIni(const platform::IniFile& Ini, std::string_view Group,
                             std::string_view Key, int32_t DefaultValue) {
  return Guarded([&] {
    for (int i = 0; i < Count; ++i) {
      mSetValue(i, Ini.ReadInteger(Group, std::string(Key) + std::to_string(i), DefaultValue));
    }
  });
}

int TJogInt32Vector::WriteIni(platform::IniFile& Ini, std::string_view Group,
                              std::string_view Key) const {
  return Guarded([&] {
    for (int i = 0; i < Count; ++i) {
      Ini.WriteInteger(Group, std::string(Key) + std::to_string(i), mGetValue(i));
    }
  });
}

// --- TJogInfo ---------------------------------------------------------------

TJogInfo::TJogInfo() {
  for (int m = 0; m < MAX_JOG_MODES; ++m)
    mCaption[static_cast<size_t>(m)] = "Jog" + std::to_string(m);
  // ReadIni and WriteIni stop at mode 2, so loading settings leaves this caption as it is.
  mCaption[MAX_JOG_MODES] = platform::tr("JOG OFF");
}

int TJogInfo::ReadIni(const platform::IniFile& Ini) {
  int result = 0;
  for (int m = 0; m < MAX_JOG_MODES; ++m) {
    const auto i = static_cast<size_t>(m);
    result |= mJogValue[i].ReadIni(Ini, cSection, ModeKey(m, ".Steps"), cDefaultSteps[i]);
    if (Guarded([&] {
          mCaption[i] = Ini.ReadString(cSection, ModeKey(m, ".Caption"), cDefaultCaptions[i]);
        }) != 0) {
      // A failed caption ends the read here and later modes keep their former values. A failed
      // step vector only marks the result, since -1 | 0 stays -1, and the loop goes on.
      return -1;
    }
  }
  return result;
}

int TJogInfo::WriteIni(platform::IniFile& Ini) const {
  const auto comments = [&] {
    for (const char* key : cCommentKeys)
      Ini.WriteString(cSection, key, "");
  };
  if (Guarded(comments) != 0)
    return -1;
  int result = 0;
  for (int m = 0; m < MAX_JOG_MODES; ++m) {
    const auto i = static_cast<size_t>(m);
    if (Guarded([&] { Ini.WriteString(cSection, ModeKey(m, ".Caption"), mCaption[i]); }) != 0) {
      return -1;
    }
    result |= mJogValue[i].WriteIni(Ini, cSection, ModeKey(m, ".Steps"));
  }
  return result;
}

int32_t TJogInfo::StepValue(int Mode, int Axis) const {
  // The off mode 3 fails IsMode and gives 0, although mJogValue has a slot for it.
  if (!IsMode(Mode) || !IsAxis(Axis))
    return 0;
  return mJogValue[static_cast<size_t>(Mode)].mGetValue(Axis);
}

int TJogInfo::SetStepValue(int Mode, int Axis, uint16_t Value) {
  // The mode is tested first, so a call with both indexes wrong returns 1, not 2.
  if (!IsMode(Mode))
    return 1;
  if (!IsAxis(Axis))
    return 2;
  mJogValue[static_cast<size_t>(Mode)].mSetValue(Axis, Value);
  return 0;
}

int32_t TJogInfo::mGetSelValue(int Axis) const {
  return StepValue(mSelMode, Axis);
}

void TJogInfo::SetJogMode(uint8_t aMode) {
  // A number above 3 is kept as given; it has no steps and leaves jogging off.
  mSelMode = aMode;
  mEnabled = aMode < MAX_JOG_MODES;
}

void TJogInfo::IncMode() {
  // The >= also catches numbers above the off mode: 3 and 7 both go to 0.
  mSelMode = mSelMode >= MAX_JOG_MODES ? 0 : mSelMode + 1;
}

void TJogInfo::DecMode() {
  // Testing 0 first keeps the unsigned mode from wrapping to 255; a stray 7 goes to off, not to 6.
  mSelMode = (mSelMode == 0 || mSelMode > MAX_JOG_MODES) ? MAX_JOG_MODES : mSelMode - 1;
}

std::string TJogInfo::mGetCaption(int i) const {
  // Unlike IsMode, the bound includes 3, because the off mode has a caption too.
  if (i < 0 || i > MAX_JOG_MODES)
    return platform::tr("Jog mode out of range");
  return mCaption[static_cast<size_t>(i)];
}

void TJogInfo::mSetCaption(int i, std::string value) {
  if (i >= 0 && i <= MAX_JOG_MODES)
    mCaption[static_cast<size_t>(i)] = std::move(value);
}

}  // namespace nelvo::machine
