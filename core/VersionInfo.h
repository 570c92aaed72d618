#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nelvo::core {

// The fixed part of a version block: numbers rather than texts.
struct TFixedFileInfo {
  uint64_t FileVersion = 0;  // four 16-bit parts, most significant first
  uint64_t ProductVersion = 0;
  uint32_t FileFlagsMask = 0;
  uint32_t FileFlags = 0;
  uint32_t FileOS = 0;
  uint32_t FileType = 0;
  uint32_t FileSubtype = 0;
  uint64_t FileDate = 0;
};

// One translation of the string tables: language and character set, read
// together as one 32-bit number with the language in the low half.
struct TTranslationRec {
  uint16_t LanguageID = 0;
  uint16_t CharsetID = 0;

  uint32_t TranslationID() const { return uint32_t{CharsetID} << 16 | LanguageID; }
};

// The version block of one of our programs. Every program built here
// carries its block (product name, versions, copyright, comments) compiled
// in, behind a marker, so the block can also be read from another of our
// executables; a file without one gives an object that is not valid.
class TVersionInfo {
public:
  explicit TVersionInfo(const std::string& Filename);

  // The running program's own block.
  static TVersionInfo RunningProgram();

  bool Valid() const { return FValid; }
  int32_t TranslationCount() const { return FTranslationCount; }

  // 0 when there is no valid block.
  uint64_t GetFileVersion() const;
  uint64_t GetProductVersion() const;
  uint32_t GetFileFlags() const;  // masked with the flag mask
  uint32_t GetFileType() const;
  uint32_t GetFileSubType() const;
  uint32_t GetOS() const;
  uint64_t GetFileDate() const;

  // Raises EListError for an index outside the translations.
  TTranslationRec GetTranslationRec(int Index) const;

  // The string Key of the translation given as eight hexadecimal digits
  // (either case), as language and character set, or by index; an empty
  // text when the key is missing. The index form raises as
  // GetTranslationRec does.
  std::string GetString(std::string_view Key, std::string_view TranslationID) const;
  std::string GetString(std::string_view Key, uint16_t LanguageID, uint16_t CharsetID) const;
  std::string GetString(std::string_view Key, int Index) const;
  // The string of the first translation: "FileVersion", "ProductName",
  // "LegalCopyright", "Comments".
  std::string DoGetString(std::string_view Key) const;

  // "%d.%d.%d.%d", most significant part first.
  static std::string VersionToString(uint64_t Version);
  // Up to four "."-separated numbers 0..65535, missing parts 0; raises
  // EConvertError for a part that is no number, ERangeError above 65535.
  static uint64_t StringToVersion(const std::string& Value);

private:
  TVersionInfo() = default;
  bool load(std::string_view block);

  std::string FVersionBuffer;
  bool FValid = false;
  std::optional<TFixedFileInfo> FFileInfo;
  std::vector<TTranslationRec> FTranslationTable;
  int32_t FTranslationCount = 0;
  // "\StringFileInfo\<translation>\<key>" in upper case -> value.
  std::map<std::string, std::string> FStrings;
};

// The running program's version object: the same one on every call, alive
// until the program ends.
const TVersionInfo& GetVersion();

}  // namespace nelvo::core
