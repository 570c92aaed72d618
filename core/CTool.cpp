/*
 * Holds one tool's parameters and its four parsed tool-change sequences, and hands out copies of
 * both. The constructor sets defaults, builds a file name and a reader per sequence, then parses
 * them all. Requests for a path or a position go through Parsed, which checks the index and lets
 * Refresh parse again when a file changed or a save set mParseNeeded. Parameters are loaded from
 * and stored to the table separately from the sequences. The mutex covers readers, flag and
 * parameters; ParseAll, Refresh and Parsed rely on their caller holding it.
 */
#include "core/CTool.h"

#include <algorithm>

#include "core/CR0MoveProc.h"

#include "core/Convert.h"
#include "core/TextFile.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/InvalidSetting.h"
#include "platform/Translate.h"

namespace nelvo::core {

namespace {

constexpr const char* kSection = "Tools";

bool validSequence(int sequence) {
  return sequence >= 0 && sequence < tcSequenceCount;
}

// The base name becomes part of a file name; only a plain name may.
std::string_view checkedBaseName(std::string_view baseName) {
  if (baseName.find('/') != std::string_view::npos ||
      baseName.find("..") != std::string_view::npos) {
    throw platform::Exception("Invalid tool base name");
  }
  return baseName;
}

}  // namespace

TCTool::TCTool(int32_t aTurretNumber, int32_t aToolNumber, TMessageLogger* LogStack,
               std::string_view aBaseName)
    : mToolNumber(aToolNumber), mTurretNumber(aTurretNumber), mLogStack(LogStack) {
  // Starting values until the table is read: tool 5 gets 10 mm, and tool 0 gets 0.2 mm because the
  // formula would give it zero.
  mToolParams.Diameter = aToolNumber == 0 ? 0.2 : 2.0 * aToolNumber;
  mToolParams.Feed = 400;
  mToolParams.Speed = 35000;
  const std::string_view baseName = checkedBaseName(aBaseName);
  // Every reader must exist before ParseAll, which uses all four slots without a null check.
  for (size_t i = 0; i < tcSequenceCount; ++i) {
    tcDefFileName[i] = SequenceFileName(aTurretNumber, baseName, aToolNumber, static_cast<int>(i));
    ToolChangeProcedure[i] = std::make_unique<TCncFileReaderBase>(tcDefFileName[i], mLogStack);
  }
  const std::lock_guard lock(mMutex);
  ParseAll();
}

TCTool::~TCTool() = default;

const std::string& TCTool::SequenceFile(int Sequence) const {
  return tcDefFileName.at(static_cast<size_t>(Sequence));
}

bool TCTool::EnsureSequenceFile(int Sequence) const {
  std::vector<std::string> scratch;
  const std::string& fileName = SequenceFile(Sequence);
  // The template is written only when loading fails, so a file that can be read is never
  // overwritten. The loaded lines themselves are not used here.
  return LoadTextLines(fileName, scratch) ||
         SaveTextLines(fileName, ToolChangeTemplate(Sequence)) == 0;
}

void TCTool::ParseAll() {
  EnsureFolder(TurretDir());
  // Declared outside the loop because the position carries over: an axis set in one sequence is
  // already known at the start of the next.
  TCVector c0(InfinitValue);
  TCVector c0Aux(InfinitValue);
  for (int i = 0; i < tcSequenceCount; ++i) {
    const bool present = EnsureSequenceFile(i);
    TCncFileReaderBase& reader = *ToolChangeProcedure[static_cast<size_t>(i)];
    reader.Process(&c0, &c0Aux, 0);
    if (!present) {
      reader.AddLog(200, -2, -2,
                    platform::tr("NELVO was not able to create tool change definition file") +
                        "\n" + SequenceFile(i) + "\n" +
                        platform::tr(" please create file manually"));
    }
  }
  mParseNeeded = false;
}

int TCTool::Process(TCVector& C0, TCVector& C0Aux, TMessageLogger* /*LogStack*/) {
  const std::lock_guard lock(mMutex);
  for (const auto& reader : ToolChangeProcedure) {
    reader->Process(&C0, &C0Aux, 0);
  }
  return 0;
}

void TCTool::Refresh(int Sequence) {
  bool changed = mParseNeeded;
  for (const auto& reader : ToolChangeProcedure) {
    // One changed file is enough to parse all four, since each sequence starts where the one
    // before it ended and an edit in the first can shift the others.
    changed = changed || reader->FileChanged();
  }
  if (changed) {
    ParseAll();
  } else {
    ToolChangeProcedure[static_cast<size_t>(Sequence)]->ReplayLog();
  }
}

// The reference points into the reader, so it may be used only while the caller still holds
// mMutex; a later parse can replace the objects. The index is checked before it reaches the array.
const TCncObjectList& TCTool::Parsed(int Sequence, const char* error) {
  if (!validSequence(Sequence)) {
    throw platform::ERangeError(platform::tr(error));
  }
  Refresh(Sequence);
  return ToolChangeProcedure[static_cast<size_t>(Sequence)]->PreList();
}

int TCTool::FillPathList(TCncObjectList& List, int SequenceNo, int32_t LineNumber,
                         int32_t ProgramNumber) {
  // The kinds a sequence may hold. Arcs are not among them, so a G02 or G03 object in a sequence
  // file ends the copy with an exception.
  static constexpr std::array kCopied{
      TCncKind::ExG01, TCncKind::ExG00, TCncKind::ExG01Aux, TCncKind::ExG00Aux, TCncKind::G,
      TCncKind::M,     TCncKind::F,     TCncKind::S,        TCncKind::FAux,     TCncKind::Mex};
  const std::lock_guard lock(mMutex);
  for (const std::unique_ptr<TCncBase>& object : Parsed(SequenceNo, "Error in fill pathlist")) {
    object->mPL = LineNumber;
    if (LineNumber >= 0) {
      object->mN = ProgramNumber;
    }
    if (std::find(kCopied.begin(), kCopied.end(), object->kind()) == kCopied.end()) {
      throw platform::Exception(platform::tr("Unknown class in tool change defintion ") +
                                std::string(object->className()));
    }
    List.push_back(object->clone());
  }
  return 0;
}

std::optional<TCVector> TCTool::GetT0Position(int Sequence, const TCVector* /*C0*/) {
  if (Sequence > tcGet) {
    return std::nullopt;
  }
  const std::lock_guard lock(mMutex);
  const TCncBase* last = LastStraightMove(Parsed(Sequence, "Index of sequence out of bounds"));
  // Copies the point while the lock is held, because the object belongs to the reader.
  return last != nullptr ? std::optional<TCVector>(*last->mP2) : std::nullopt;
}

std::optional<TCVector> TCTool::GetStorePosition(int Sequence, const TCVector* /*C0*/) {
  if (Sequence > tcGet) {
    return std::nullopt;
  }
  const std::lock_guard lock(mMutex);
  // With moves to Z50 and then X100, followed by M69 and a move to Z60, the result is X100 Z50:
  // the move after M69 no longer counts.
  return StraightEndBeforeM(Parsed(Sequence, "Index of sequence out of bounds"), 69);
}

int TCTool::GetSequenceCommands(int Sequence, std::vector<std::string>* Dest) const {
  if (!validSequence(Sequence) || Dest == nullptr) {
    return 1;
  }
  // Reads the file and not the parsed objects, so the caller gets the text as it is on disk. No
  // lock is needed, as the file names do not change after construction.
  if (!LoadTextLines(SequenceFile(Sequence), *Dest)) {
    throw platform::Exception(platform::tr("tool definition error, can not create File reader"));
  }
  return 0;
}

int TCTool::SetSequenceCommands(int Sequence, const std::vector<std::string>* Dest) {
  if (!validSequence(Sequence) || Dest == nullptr) {
    return 1;
  }
  const int error = SaveTextLines(SequenceFile(Sequence), *Dest);
  {
    // Set after the write: if it were set before, the processing thread could parse the old text
    // in between and clear the flag again. It is also set when the save failed, since the file may
    // have been touched, and the lock is released before the exception below.
    const std::lock_guard lock(mMutex);
    mParseNeeded = true;
  }
  if (error != 0) {
    throw platform::Exception(platform::tr("Tool definition error, can not create File reader"));
  }
  return 0;
}

int TCTool::ReadToolParams(const platform::IniFile& Ini) {
  const std::string key = "T" + ItoS2(mToolNumber);
  TToolParams params;
  params.Name = Ini.ReadString(kSection, key + "_Name", key + " not specified ");
  // The table is edited by hand: a number it does not hold is said, never
  // taken quietly for the default.
  using platform::ReadReportedFloat;
  using platform::ReadReportedInteger;
  // These defaults replace the constructor's values: a tool 5 without table entries ends up with
  // diameter 2 and not 10, speed 10000 and feed 2000.
  params.Diameter = ReadReportedFloat(Ini, kSection, key + "_Diameter", 2.0);
  params.Korr.z() = ReadReportedFloat(Ini, kSection, key + "_Height", 20.0);
  params.Speed = ReadReportedInteger(Ini, kSection, key + "_Speed", 10000);
  params.Feed = ReadReportedInteger(Ini, kSection, key + "_Feed", 2000);
  params.Korr.x() = ReadReportedFloat(Ini, kSection, key + "_KorrX", 0.0);
  params.Korr.y() = ReadReportedFloat(Ini, kSection, key + "_KorrY", 0.0);
  params.Korr.a() = ReadReportedFloat(Ini, kSection, key + "_KorrW", 0.0);
  // Only the low 16 bits are kept, so 65537 becomes 1.
  params.Flags = static_cast<uint16_t>(ReadReportedInteger(Ini, kSection, key + "_Flags", 0));
  // Stored in one step, so another thread sees either the old set or the new one and no mixture.
  SetToolParams(params);
  return 0;
}

int TCTool::WriteToolParams(platform::IniFile& Ini) const {
  const std::string key = "T" + ItoS2(mToolNumber);
  // One snapshot for all keys, so the entries written belong together even if the tool is edited
  // meanwhile.
  const TToolParams params = ToolParams();
  Ini.WriteString(kSection, key + "_Name", params.Name);
  Ini.WriteFloat(kSection, key + "_Diameter", params.Diameter);
  Ini.WriteFloat(kSection, key + "_Height", params.Korr.z());
  Ini.WriteInteger(kSection, key + "_Speed", params.Speed);
  Ini.WriteInteger(kSection, key + "_Feed", params.Feed);
  Ini.WriteFloat(kSection, key + "_KorrX", params.Korr.x());
  Ini.WriteFloat(kSection, key + "_KorrY", params.Korr.y());
  Ini.WriteFloat(kSection, key + "_KorrW", params.Korr.a());
  Ini.WriteInteger(kSection, key + "_Flags", params.Flags);
  return 0;
}

void TCTool::Assign(const TCTool& T) {
  if (&T != this) {
    // T's mutex is released before this tool's is taken. Holding both could deadlock when two
    // threads assign two tools to each other.
    SetToolParams(T.ToolParams());
  }
}

TToolParams TCTool::ToolParams() const {
  const std::lock_guard lock(mMutex);
  return mToolParams;
}

void TCTool::SetToolParams(const TToolParams& params) {
  const std::lock_guard lock(mMutex);
  mToolParams = params;
}

double TCTool::Korr(int i) const {
  if (i < 0 || i >= MaxAxis) {
    throw platform::ERangeError("Index of axis in TCTool out of bounds");
  }
  const std::lock_guard lock(mMutex);
  return mToolParams.Korr.GetItem(i);
}

// Does no range check of its own; the setters in the class pass fixed indexes 0 to 3.
void TCTool::SetKorr(int i, double value) {
  const std::lock_guard lock(mMutex);
  mToolParams.Korr.SetItem(i, value);
}

}  // namespace nelvo::core
