#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

#include "core/CVector.h"
#include "core/CncBase.h"
#include "core/CncMoves.h"
#include "interpreter/LAHEvent.h"

namespace nelvo::interp {

// The seven parameters of the knife axis, kept and copied as one record so
// that a run never mixes values from before and after a change in the
// settings dialog. The initial values are the defaults of "TANCalc.ini".
struct TTANSettings {
  double phiMax = 10;        // degrees: a turn above this lifts the knife
  double dzUp = 2;           // mm above the corner at which the knife turns
  double dzDn = 1;           // mm below the corner at which the plunge ends
  double FeedDn = 300;       // plunge feed; kept in the file, not applied
  double Feeda = 500;        // turning feed; kept in the file, not applied
  double aFactor = 1;        // units of the a axis per degree of direction
  double MinXYChange = 0.3;  // mm: a shorter line (in x and in y) gets no lift
};

// Steers a tangential knife: writes the a axis of every move of the root
// list's contours so that the blade points along the direction of travel in
// the XY plane, and before a move that turns by more than phiMax inserts
// three moves that lift the knife, turn it and plunge it again.
//
//   angle of the first XY move   = its direction x aFactor - W0.a
//   angle after a turn of dPhi   = angle +/- dPhi x aFactor (left +, right -)
//   angle at the end of an arc   = its start angle + signed sweep x aFactor
//
// The angle is carried on by turns, never recomputed from the direction, so
// it runs past 360 and below 0 as the knife goes round: the a axis never
// spins back a full turn in the middle of a cut. A rapid move between two
// contours turns the knife from the first contour's last angle to the next
// one's first.
//
// Threads: Process runs on the processing thread while the settings dialog
// may change the parameters; every parameter access takes one lock, and
// Process works on a copy taken at its start. Enabled is atomic. The other
// fields belong to the thread that calls Process.
class TTANModeCalc {
public:
  static constexpr const char* SettingsSection = "TANCalcSettings";

  // Default parameters, then ReadConfiguration (which writes the settings
  // file when it is missing).
  TTANModeCalc();
  TTANModeCalc(const TTANModeCalc&) = delete;
  TTANModeCalc& operator=(const TTANModeCalc&) = delete;

  // The calculation over CmdList. A null W0 raises "W0 not assigned yet,
  // exit Tangential mode" and changes nothing. Result 3 without a list; 2
  // when already finished or when the list is empty (the empty list sets
  // finished and raises OnFinished); 0 after a run, which raises OnFinished
  // and leaves finished false.
  int Process(const core::TCVector* W0);

  // AppDataDir + "TANCalc.ini". Reading a missing file writes the values in
  // force and reads them back. 0 on success, -1 on failure, which is shown
  // to the operator and keeps the values in force.
  int ReadConfiguration();
  int WriteConfiguration();
  static std::string SettingsFileName();

  // Command index x 100 / number of entries; 0 without a list, 100 for an
  // empty one. Also kept as Progress.
  int32_t FGetProgress();

  void mSetEnable(bool AValue) { mEnabled.store(AValue); }
  bool Enabled() const { return mEnabled.load(); }

  // Raises OnFinished with Sender when a handler is set.
  void TANFinished(const void* Sender) const;

  // The first entry at or after StartIndex that is exactly a rapid, a feed
  // move or an arc and moves the tool in x or y (a full circle does); -1
  // when there is none or StartIndex lies outside the list.
  static int32_t GetNextChangedItem(const core::TCncObjectList& List, int32_t StartIndex);
  // The same without the XY test.
  static int32_t GetFirstMotionItem(const core::TCncObjectList& List, int32_t StartIndex);

  core::TCncObjectList* CmdList() const { return mCmdList; }
  // The list to process, normally the interpreter's root list; not owned.
  void SetCmdList(core::TCncObjectList* aList) { mCmdList = aList; }
  int32_t CurrentCmdListIdx() const { return mCmdListIdx; }
  bool finished() const { return mFinished; }
  const TLAHEvent& OnFinished() const { return mOnFinished; }
  void SetOnFinished(TLAHEvent aEvent) { mOnFinished = std::move(aEvent); }
  int32_t Progress() const { return mProgress; }
  bool isRunning() const { return mIsRunning; }

  // The parameters in force, one at a time or all at once. Setting them
  // (the settings dialog) also sets the values the file is written with.
  TTANSettings Settings() const;
  void SetSettings(const TTANSettings& aSettings);
  // A program's own values (the G126 word): in force until changed, but the
  // settings file keeps the values it was read or set with.
  void SetProgramSettings(const TTANSettings& aSettings);
  TTANSettings FileSettings() const;
  double phiMax() const { return Get(&TTANSettings::phiMax); }
  double dzUp() const { return Get(&TTANSettings::dzUp); }
  double dzDn() const { return Get(&TTANSettings::dzDn); }
  double FeedDn() const { return Get(&TTANSettings::FeedDn); }
  double Feeda() const { return Get(&TTANSettings::Feeda); }
  double aFactor() const { return Get(&TTANSettings::aFactor); }
  double MinXYChange() const { return Get(&TTANSettings::MinXYChange); }
  void SetphiMax(double v) { Set(&TTANSettings::phiMax, v); }
  void SetdzUp(double v) { Set(&TTANSettings::dzUp, v); }
  void SetdzDn(double v) { Set(&TTANSettings::dzDn, v); }
  void SetFeedDn(double v) { Set(&TTANSettings::FeedDn, v); }
  void SetFeeda(double v) { Set(&TTANSettings::Feeda, v); }
  void SetaFactor(double v) { Set(&TTANSettings::aFactor, v); }
  void SetMinXYChange(double v) { Set(&TTANSettings::MinXYChange, v); }

private:
  double Get(double TTANSettings::*field) const;
  void Set(double TTANSettings::*field, double value);

  core::TCncObjectList* mCmdList = nullptr;
  int32_t mCmdListIdx = 0;  // never advanced: the calculation runs in one call
  bool mFinished = false;
  TLAHEvent mOnFinished;
  int32_t mProgress = 0;
  bool mIsRunning = false;  // kept for the caller; Process does not use it
  std::atomic<bool> mEnabled{false};

  mutable std::mutex mSettingsLock;
  TTANSettings mSettings;      // guarded by mSettingsLock
  TTANSettings mFileSettings;  // guarded by mSettingsLock
};

// The unit's plane helpers, also used by the calculation.

// |dx| >= MinChange or |dy| >= MinChange between the move's ends.
bool XYChanged(const core::TCncExG01& G01, double MinChange);
// dx or dy is not exactly 0.
bool XYChanged(const core::TCncExG01& G01);

// Writes into x and y of TanVec's end point the tangent direction at the
// point P1 of an arc around the centre P2, in the arc's own sense of
// rotation: clockwise when BaseVec is exactly a TCncExG02, else
// counter-clockwise. TanVec needs its end point.
void GetTanVec(const core::TCncBase& BaseVec, core::TCncExG01& TanVec, const core::TCVector& P1,
               const core::TCVector& P2);

// The turn from Item1's XY direction to Item2's (each end minus start):
// DeltaPhi in degrees 0..180, cross the z of their cross product (> 0 a
// left turn). A direction of length 0 counts as no turn (both 0).
void GetScalarAndCrossXYPlane(const core::TCncBase& Item1, const core::TCncBase& Item2,
                              double& DeltaPhi, double& cross);

}  // namespace nelvo::interp
