/*
 * Reads a program's version data from a text block compiled into the executable. kBlockParts is
 * joined at compile time into kOwnBlock; for another program findBlock maps its file and searches
 * for the same marker. Either way load receives the block with its closing NUL, checks the frame
 * with blockText and fills the fixed numbers, translations and strings that the getters read.
 * Strings are stored under upper-case paths, and GetString builds the same form for its lookup.
 * Bad data leaves the object not valid rather than raising, whereas lookups by index on such an
 * object raise EListError.
 */
#include "core/VersionInfo.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/BuildVersion.h"
#include "platform/Exceptions.h"
#include "platform/IntText.h"
#include "platform/NativePath.h"

namespace nelvo::core {

namespace {

namespace build = platform::build;

// The block is plain text: a marker line, "key=value" lines and an end
// line, closed by a NUL. It is built at compile time from the CMake version
// values, so the marker exists once in the program file, at the block.
constexpr std::string_view kMarker = "\x7FNELVO-VERSION-BLOCK\x01\n";
// Must be the last text before the NUL, so that blockText can refuse a block that is cut short.
constexpr std::string_view kEnd = "End\n";
constexpr std::string_view kStringPrefix = "\\StringFileInfo\\040904E4\\";
// The NUL must lie within the first 65536 bytes from the marker, or the block is refused; this
// bounds the search after a stray marker.
constexpr size_t kMaxBlock = 64 * 1024;

// clang-format off
constexpr std::string_view kBlockParts[] = {
    kMarker,
    "Fixed.FileVersion=", build::kFileVersion, "\n",
    "Fixed.ProductVersion=", build::kProductVersion, "\n",
    "Fixed.FileFlagsMask=63\n",
    "Fixed.FileType=1\n",
    "Translation=040904E4\n",
    kStringPrefix, "ProductName=", build::kProductName, "\n",
    kStringPrefix, "FileVersion=", build::kFileVersion, "\n",
    kStringPrefix, "ProductVersion=", build::kProductVersion, "\n",
    kStringPrefix, "LegalCopyright=", build::kLegalCopyright, "\n",
    kStringPrefix, "Comments=", build::kComments, "\n",
    kEnd,
};
// clang-format on

constexpr size_t blockSize() {
  size_t size = 1;
  for (std::string_view part : kBlockParts) {
    size += part.size();
  }
  return size;
}

constexpr std::array<char, blockSize()> makeBlock() {
  std::array<char, blockSize()> block{};
  size_t at = 0;
  for (std::string_view part : kBlockParts) {
    for (char c : part) {
      block[at++] = c;
    }
  }
  block[at] = '\0';
  return block;
}

// The used attribute has the compiler emit the array even if it could fold away its uses, so the
// text is in the executable for findBlock to find.
[[gnu::used]] constexpr std::array<char, blockSize()> kOwnBlock = makeBlock();

// With its closing NUL, as a file holds it.
std::string_view ownBlock() {
  return {kOwnBlock.data(), kOwnBlock.size()};
}
std::string_view marker() {
  // Taken from the block rather than from kMarker, whose use here could put a second copy of the
  // marker bytes into the executable.
  return ownBlock().substr(0, kMarker.size());
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

bool parseNumber(std::string_view text, uint32_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "63" is taken, while "63x", an empty text and a value beyond
  // 32 bits are refused.
  return error == std::errc() && end == text.data() + text.size();
}

bool parseHex32(std::string_view text, uint32_t& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Exactly eight digits, so a shortened translation such as "409" is refused instead of being
  // split at the wrong place.
  return text.size() == 8 && error == std::errc() && end == text.data() + text.size();
}

// The text of a block that starts at bytes, up to its NUL; empty when it is
// not a whole block.
std::string_view blockText(std::string_view bytes) {
  if (!bytes.starts_with(marker())) {
    return {};
  }
  size_t nul = bytes.substr(0, kMaxBlock).find('\0');
  if (nul == std::string_view::npos) {
    return {};
  }
  std::string_view text = bytes.substr(0, nul);
  return text.ends_with(kEnd) ? text : std::string_view();
}

// A read-only view of a whole regular file.
class MappedFile {
public:
  explicit MappedFile(const std::string& filename) {
    int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      return;
    }
    struct stat info {};
    // mmap refuses a length of zero, hence the size test. The mapping outlives the descriptor,
    // which can be closed right after.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      void* data =
          ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (data != MAP_FAILED) {
        data_ = static_cast<const char*>(data);
        size_ = static_cast<size_t>(info.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_ != nullptr) {
      ::munmap(const_cast<char*>(data_), size_);
    }
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  std::string_view bytes() const { return {data_, size_}; }

private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

// The first whole block in a file with its NUL; empty when there is none.
std::string findBlock(const std::string& filename) {
  MappedFile file(filename);
  std::string_view bytes = file.bytes();
  for (size_t at = bytes.find(marker()); at != std::string_view::npos;
       at = bytes.find(marker(), at + 1)) {
    // A marker without a whole block behind it does not end the search; the next one starts a byte
    // later.
    std::string_view text = blockText(bytes.substr(at));
    if (!text.empty()) {
      // Copied out because the mapping ends with file on return; the extra byte is the NUL that
      // blockText asks for in load.
      return std::string(bytes.substr(at, text.size() + 1));
    }
  }
  return std::string();
}

bool isRunningProgram(const std::string& filename) {
  const std::string& exe = platform::ExecutablePath();
  std::error_code ignored;
  // Compares the files themselves, so a link or a relative path to the program matches too; an
  // error counts as no match.
  return !exe.empty() && std::filesystem::equivalent(filename, exe, ignored);
}

[[noreturn]] void listIndexError(int index) {
  throw platform::EListError("Listenindex überschreitet das Maximum (" + std::to_string(index) +
                             ")");
}

}  // namespace

TVersionInfo::TVersionInfo(const std::string& Filename) {
  std::string native = platform::ToNativePath(Filename);
  if (isRunningProgram(native)) {
    load(ownBlock());
  } else {
    load(findBlock(native));
  }
}

TVersionInfo TVersionInfo::RunningProgram() {
  TVersionInfo info;
  info.load(ownBlock());
  return info;
}

// Parses into locals and assigns the members only after the last line, so a false return leaves
// the object as it was.
bool TVersionInfo::load(std::string_view block) {
  std::string_view text = blockText(block);
  if (text.empty()) {
    return false;
  }
  std::string buffer(text);
  std::string_view body(buffer);
  body = body.substr(kMarker.size(), body.size() - kMarker.size() - kEnd.size());
  TFixedFileInfo fixed;
  bool hasFixed = false;
  std::vector<TTranslationRec> translations;
  std::map<std::string, std::string> strings;
  while (!body.empty()) {
    size_t newline = body.find('\n');
    std::string_view line = body.substr(0, newline);
    body = newline == std::string_view::npos ? std::string_view() : body.substr(newline + 1);
    // Splits at the first '=' alone, so a value may itself contain one.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return false;
    }
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    uint32_t number = 0;
    if (key == "Translation") {
      if (!parseHex32(value, number)) {
        return false;
      }
      // "040904E4" gives LanguageID 0x0409 from the high half and CharsetID 0x04E4 from the low
      // half.
      translations.push_back({static_cast<uint16_t>(number >> 16), static_cast<uint16_t>(number)});
    } else if (key.starts_with("Fixed.")) {
      hasFixed = true;
      try {
        if (key == "Fixed.FileVersion") {
          fixed.FileVersion = StringToVersion(std::string(value));
        } else if (key == "Fixed.ProductVersion") {
          fixed.ProductVersion = StringToVersion(std::string(value));
        } else if (key == "Fixed.FileFlagsMask" && !parseNumber(value, fixed.FileFlagsMask)) {
          // Reached only when the parse fails; after a good one the condition is false and the
          // remaining test does not match the key.
          return false;
        } else if (key == "Fixed.FileType" && !parseNumber(value, fixed.FileType)) {
          return false;
        }
      } catch (const platform::Exception&) {
        return false;
      }
    } else if (key.starts_with('\\')) {
      strings[upper(key)] = std::string(value);
    }
  }
  FVersionBuffer = std::move(buffer);
  FValid = true;
  if (hasFixed) {
    FFileInfo = fixed;
  }
  FTranslationTable = std::move(translations);
  FTranslationCount = static_cast<int32_t>(FTranslationTable.size());
  FStrings = std::move(strings);
  return true;
}

uint64_t TVersionInfo::GetFileVersion() const {
  return FFileInfo ? FFileInfo->FileVersion : 0;
}
uint64_t TVersionInfo::GetProductVersion() const {
  return FFileInfo ? FFileInfo->ProductVersion : 0;
}
uint32_t TVersionInfo::GetFileFlags() const {
  return FFileInfo ? FFileInfo->FileFlags & FFileInfo->FileFlagsMask : 0;
}
uint32_t TVersionInfo::GetFileType() const {
  return FFileInfo ? FFileInfo->FileType : 0;
}
uint32_t TVersionInfo::GetFileSubType() const {
  return FFileInfo ? FFileInfo->FileSubtype : 0;
}
uint32_t TVersionInfo::GetOS() const {
  return FFileInfo ? FFileInfo->FileOS : 0;
}
uint64_t TVersionInfo::GetFileDate() const {
  return FFileInfo ? FFileInfo->FileDate : 0;
}

TTranslationRec TVersionInfo::GetTranslationRec(int Index) const {
  if (!FValid || Index < 0 || Index >= FTranslationCount) {
    listIndexError(Index);
  }
  return FTranslationTable[static_cast<size_t>(Index)];
}

std::string TVersionInfo::GetString(std::string_view Key, std::string_view TranslationID) const {
  if (!FValid) {
    return std::string();
  }
  std::string path = "\\STRINGFILEINFO\\" + upper(TranslationID) + "\\" + upper(Key);
  auto it = FStrings.find(path);
  return it == FStrings.end() ? std::string() : it->second;
}

std::string TVersionInfo::GetString(std::string_view Key, uint16_t LanguageID,
                                    uint16_t CharsetID) const {
  char id[16];
  // Zero-padding keeps the eight digits of the stored path: 0x0409 and 0x04E4 give "040904e4",
  // which the called overload turns to upper case.
  std::snprintf(id, sizeof id, "%.4x%.4x", LanguageID, CharsetID);
  return GetString(Key, std::string_view(id));
}

std::string TVersionInfo::GetString(std::string_view Key, int Index) const {
  TTranslationRec translation = GetTranslationRec(Index);
  return GetString(Key, translation.LanguageID, translation.CharsetID);
}

std::string TVersionInfo::DoGetString(std::string_view Key) const {
  // Raises EListError when there is no translation, where the lookup by ID gives an empty text.
  return GetString(Key, 0);
}

std::string TVersionInfo::VersionToString(uint64_t Version) {
  return std::to_string(Version >> 48 & 0xFFFF) + "." + std::to_string(Version >> 32 & 0xFFFF) +
         "." + std::to_string(Version >> 16 & 0xFFFF) + "." + std::to_string(Version & 0xFFFF);
}

uint64_t TVersionInfo::StringToVersion(const std::string& Value) {
  uint64_t version = 0;
  std::string_view rest(Value);
  // Fills the parts from the top, at shifts 48, 32, 16 and 0: "1.2" gives 1 << 48 | 2 << 32 and
  // returns when no dot is left.
  for (int shift = 48; shift >= 0; shift -= 16) {
    size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    int32_t number = 0;
    if (!platform::TryStrToInt(part, number)) {
      throw platform::EConvertError("'" + std::string(part) + "' is not a valid integer value");
    }
    if (number < 0 || number > 0xFFFF) {
      throw platform::ERangeError("Range check error");
    }
    version |= static_cast<uint64_t>(number) << shift;
    if (dot == std::string_view::npos) {
      return version;
    }
    rest = rest.substr(dot + 1);
  }
  // Reached when a dot follows the fourth part, as in "1.2.3.4.5".
  throw platform::EConvertError("'" + Value + "' is not a valid version");
}

const TVersionInfo& GetVersion() {
  static const TVersionInfo version = TVersionInfo::RunningProgram();
  return version;
}

}  // namespace nelvo::core
