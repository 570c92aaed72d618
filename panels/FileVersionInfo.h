#pragma once

#include <cstdint>
#include <string>

namespace nelvo::panels {

// The version record of one file, read from the version block that every
// program built here carries; any other file gives the empty record.
struct TFileVersionInfo {
  std::string FileType;
  std::string CompanyName;
  std::string FileDescription;
  std::string FileVersion;
  std::string InternalName;
  std::string LegalCopyRight;
  std::string LegalTradeMarks;
  std::string OriginalFileName;
  std::string ProductName;
  std::string ProductVersion;
  std::string Comments;
  std::string SpecialBuildStr;
  std::string PrivateBuildStr;
  std::string FileFunction;
  bool DebugBuild = false;
  bool PreRelease = false;
  bool SpecialBuild = false;
  bool PrivateBuild = false;
  bool Patched = false;
  bool InfoInferred = false;
};

// Never raises: a file without a block gives empty texts and false flags.
TFileVersionInfo FileVersionInfo(const std::string& sAppNamePath);

// The text of a version block's file type and subtype ("Keyboard Driver" for
// a driver of subtype 2); empty for a pair that has none.
std::string FileTypeText(uint32_t fileType, uint32_t subType);

// The running program's "FileVersion" and "ProductName".
std::string ReadApplicationVersion();
std::string ReadProductName();

}  // namespace nelvo::panels
