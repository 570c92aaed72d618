/*
 * Decodes the raw bytes of a settings file to UTF-8 and refuses what cannot be one. The byte-order
 * mark picks the decoding, and then the same two checks run on the decoded text whatever its
 * source: no stray control bytes, and at least one section if there is any real content. An empty
 * file or one of comments alone passes.
 */
#include "platform/SettingsText.h"

#include <algorithm>

#include "platform/Utf8.h"

namespace nelvo::platform {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) {
    return std::nullopt;
  }
  // Reads bytes[i + 1] unchecked; the even size tested above makes that valid for each even i
  // below the size.
  auto unit = [&](size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  std::string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 2 >= bytes.size()) {
        return std::nullopt;
      }
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) {
        return std::nullopt;
      }
      // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600. The extra step of i then skips the low half, which would otherwise be
      // refused as unpaired.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return std::nullopt;
    }
    AppendUtf8(text, cp);
  }
  return text;
}

// Tab, line ends, form feed and the end-of-file mark of old editors are
// the only control bytes an edited text holds.
bool isTextByte(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and all non-ASCII
  // text would be refused.
  const auto b = static_cast<unsigned char>(c);
  return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x1A;
}

bool startsSection(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '[';
}

bool isCommentOrBlank(std::string_view line) {
  // The carriage return counts as blank because lines are split at '\n' only, so an empty line of
  // a CRLF file still holds one.
  const size_t first = line.find_first_not_of(" \t\r\f\x1A");
  return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// Lines of text and not one section: whatever this is, it holds no settings.
bool holdsNoSection(std::string_view text) {
  bool content = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(pos, end - pos);
    if (startsSection(line)) {
      return false;
    }
    content = content || !isCommentOrBlank(line);
    pos = end + 1;
  }
  return content;
}

}  // namespace

std::optional<std::string> SettingsText(std::string_view bytes) {
  std::optional<std::string> text;
  if (bytes.starts_with(kUtf16LittleMark) || bytes.starts_with(kUtf16BigMark)) {
    text = fromUtf16(bytes.substr(2), bytes.starts_with(kUtf16BigMark));
  } else {
    text = std::string(bytes.starts_with(kUtf8Mark) ? bytes.substr(kUtf8Mark.size()) : bytes);
  }
  // The order matters: the later tests dereference text, which is empty after a failed UTF-16
  // conversion.
  if (!text || !std::all_of(text->begin(), text->end(), isTextByte) || holdsNoSection(*text)) {
    return std::nullopt;
  }
  return text;
}

}  // namespace nelvo::platform
