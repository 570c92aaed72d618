/*
 * Reads a program file's version block into a plain record and turns the numeric file type into
 * text. FileVersionInfo opens the file, has FillStrings copy the named texts, then splits the flag
 * word into booleans and asks FileTypeText for the function text. The two Read functions instead
 * query the version object that core supplies.
 */
#include "panels/FileVersionInfo.h"

#include <array>
#include <exception>

#include "core/VersionInfo.h"
#include "platform/Format.h"

namespace nelvo::panels {

namespace {

// Flag bits of the fixed part of a version block.
constexpr uint32_t ffDebug = 1;
constexpr uint32_t ffPreRelease = 2;
constexpr uint32_t ffPatched = 4;
constexpr uint32_t ffPrivateBuild = 8;
constexpr uint32_t ffInfoInferred = 16;
constexpr uint32_t ffSpecialBuild = 32;

// The table ties each key to the field it fills, as pointers into result, so a new text needs one
// row and a larger array size.
void FillStrings(const core::TVersionInfo& info, TFileVersionInfo& result) {
  const std::array<std::pair<const char*, std::string*>, 12> keys{{
      {"CompanyName", &result.CompanyName},
      {"FileDescription", &result.FileDescription},
      {"FileVersion", &result.FileVersion},
      {"InternalName", &result.InternalName},
      {"LegalCopyRight", &result.LegalCopyRight},
      {"LegalTradeMarks", &result.LegalTradeMarks},
      {"OriginalFileName", &result.OriginalFileName},
      {"ProductName", &result.ProductName},
      {"ProductVersion", &result.ProductVersion},
      {"Comments", &result.Comments},
      {"SpecialBuild", &result.SpecialBuildStr},
      {"PrivateBuild", &result.PrivateBuildStr},
  }};
  // Texts are looked up under translation 0; without a translation they stay empty, while the
  // caller still reads the flags and the type.
  if (info.TranslationCount() == 0) {
    return;
  }
  for (const auto& [key, field] : keys) {
    *field = info.GetString(key, 0);
  }
}

}  // namespace

std::string FileTypeText(uint32_t fileType, uint32_t subType) {
  static constexpr std::array<const char*, 11> drivers{
      "Unknown Driver", "Printer Driver", "Keyboard Driver", "Language Driver",
      "Display Driver", "Mouse Driver",   "Network Driver",  "System Driver",
      "InstallableDriver", "Sound Driver", "Communications Driver"};
  static constexpr std::array<const char*, 4> fonts{"Unknown Font", "Raster Font", "Vector Font",
                                                    "Truetype Font"};
  switch (fileType) {
    case 0:
      return "Unknown";
    case 1:
      return "Application";
    case 2:
      return "DLL";
    case 3:
      // The subtype indexes the table, so the bound test must come first: 10 gives the last driver
      // text, 11 gives an empty one.
      return subType < drivers.size() ? drivers[subType] : "";
    case 4:
      return subType < fonts.size() ? fonts[subType] : "";
    case 5:
      return platform::Format("Virtual Defice Identifier = %.8X", {subType});
    case 7:
      return "Static-link Library";
    // Type 6 and anything above 7 end here.
    default:
      return "";
  }
}

TFileVersionInfo FileVersionInfo(const std::string& sAppNamePath) {
  TFileVersionInfo result;
  try {
    const core::TVersionInfo info(sAppNamePath);
    if (!info.Valid()) {
      return result;
    }
    // Only our own programs carry a block, and they are all applications.
    result.FileType = "Application";
    FillStrings(info, result);
    const uint32_t flags = info.GetFileFlags();
    // Each bit is tested alone: flags of 5 set DebugBuild and Patched only.
    result.DebugBuild = (flags & ffDebug) != 0;
    result.PreRelease = (flags & ffPreRelease) != 0;
    result.Patched = (flags & ffPatched) != 0;
    result.PrivateBuild = (flags & ffPrivateBuild) != 0;
    result.InfoInferred = (flags & ffInfoInferred) != 0;
    result.SpecialBuild = (flags & ffSpecialBuild) != 0;
    // FileFunction comes from the block's own type numbers, unlike FileType, which is fixed above.
    result.FileFunction = FileTypeText(info.GetFileType(), info.GetFileSubType());
  } catch (const std::exception&) {
    // An unreadable file is a file without a version block.
    return TFileVersionInfo{};
  }
  return result;
}

std::string ReadApplicationVersion() {
  return core::GetVersion().DoGetString("FileVersion");
}

std::string ReadProductName() {
  return core::GetVersion().DoGetString("ProductName");
}

}  // namespace nelvo::panels
