/*
 * Gathers the G-code lines of a CAM program: each move, switch or number goes to its command in
 * the template, which writes the text, and the result is appended to mGCode in call order.
 * ReadTemplate sets the command references and so comes before the Process_ calls; a null
 * reference gives no line. The state carried from one move to the next is the last value held by
 * the coordinate items of the four move commands, which settle keeps equal after each move.
 */
#include "modeller/cam/CamExportFilter.h"

namespace nelvo::modeller {

TCamExportFilter::TCamExportFilter() = default;

int TCamExportFilter::ReadTemplate(const std::string& FileName) {
  const int result = mTCL.ReadTemplate(FileName);
  mTCL.InitializeReferences();
  return result;
}

void TCamExportFilter::Clear() {
  mGCode.clear();
}

void TCamExportFilter::SetOffsett(const view::TVector* aW0) {
  mW0.Assign(aW0);
}

void TCamExportFilter::SetOffsett(double x, double y, double z) {
  mW0.Assign(x, y, z);
}

// A move without a coordinate word gives no line.
void TCamExportFilter::move(TTemplateCommandBase* command, double x, double y, double z) {
  // Without the command the stored position stays as well, so later moves still compare with the
  // last point that was handled.
  if (!command)
    return;
  std::string line = command->GetCode(x, y, z);
  if (!line.empty())
    mGCode.push_back(std::move(line));
  // Must follow GetCode: stored earlier, the new position would equal the target and each
  // coordinate would count as unchanged. After a G00 to X10 Y0, a G01 to X10 Y5 needs only its Y,
  // because settle gave G01 the X10 too.
  settle(x, y, z);
}

namespace {
// What an optional value item holds before its first line.
constexpr double kNoValue = -99999999.0;
}  // namespace

void TCamExportFilter::settle(double x, double y, double z) {
  for (TTemplateCommandBase* command : {mTCL.mG00, mTCL.mG01, mTCL.mG02, mTCL.mG03}) {
    if (!command)
      continue;
    for (const auto& item : command->mList) {
      if (auto* v = dynamic_cast<TTCIX*>(item.get()))
        v->mOldValue = x;
      else if (auto* v = dynamic_cast<TTCIY*>(item.get()))
        v->mOldValue = y;
      else if (auto* v = dynamic_cast<TTCIZ*>(item.get()))
        v->mOldValue = z;
    }
  }
}

void TCamExportFilter::word(TTemplateCommandBase* command) {
  if (command)
    mGCode.push_back(command->GetCode());
}

void TCamExportFilter::value(TTemplateCommandBase* command, int32_t v) {
  if (command)
    mGCode.push_back(command->GetCode(static_cast<int64_t>(v)));
}

void TCamExportFilter::arc(TTemplateCommandBase* command, double x, double y, double z, double i,
                           double j) {
  if (!command)
    return;
  // The centre offset belongs to each arc alone: an arc without it would
  // turn about its own start point.
  for (const auto& item : command->mList)
    if (dynamic_cast<TTCII*>(item.get()) || dynamic_cast<TTCIJ*>(item.get()))
      static_cast<TTCIValue&>(*item).mOldValue = kNoValue;
  mGCode.push_back(command->GetCode(x, y, z, i, j));
  settle(x, y, z);
}

void TCamExportFilter::Process_G00(double x, double y, double z) {
  move(mTCL.mG00, x, y, z);
}

void TCamExportFilter::Process_G01(double x, double y, double z) {
  move(mTCL.mG01, x, y, z);
}

void TCamExportFilter::Process_G02(double x, double y, double z, double i, double j) {
  arc(mTCL.mG02, x, y, z, i, j);
}

void TCamExportFilter::Process_G03(double x, double y, double z, double i, double j) {
  arc(mTCL.mG03, x, y, z, i, j);
}

void TCamExportFilter::Process_M03() {
  word(mTCL.mM03);
}

void TCamExportFilter::Process_M08() {
  word(mTCL.mM08);
}

void TCamExportFilter::Process_M30() {
  word(mTCL.mM30);
}

void TCamExportFilter::Process_F(int32_t v) {
  value(mTCL.mF0X, v);
}

void TCamExportFilter::Process_S(int32_t v) {
  value(mTCL.mS0X, v);
}

void TCamExportFilter::Process_T(int32_t v) {
  value(mTCL.mT0X, v);
}

}  // namespace nelvo::modeller
