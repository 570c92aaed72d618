#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The word syntax of the G-code dialect: how one text line becomes words.
namespace nelvo::interp {

// Words a line may hold.
inline constexpr int32_t ParamListSize = 20;
// Longest line the tokenizer takes, in bytes; a line of exactly this length
// is refused too unless a comment starts in it.
inline constexpr size_t MaxLineLength = 255;

using TParamlist = std::array<std::string, ParamListSize>;

// The words of one line.
struct TParams {
  int32_t Count = 0;
  TParamlist Param;
};

// Where one word lies in its line. For a quoted text word the range is the
// text between the quotes; the word itself is "@" followed by that text.
struct TWordSpan {
  size_t begin = 0;
  size_t end = 0;
  bool text = false;
};

// Walks the words of a line. Blanks and tabs separate words; ";" starts a
// comment that runs to the end of the line, "(" one that ends at the next
// ")" (or at the end of the line when there is none). Inside the quotes of an
// "@" word nothing is special but the closing quote.
class TLineScanner {
public:
  explicit TLineScanner(std::string_view line) : mLine(line) {}

  // Plain words are found here, in the caller: every line of a program
  // passes through this loop.
  std::optional<TWordSpan> Next() {
    const size_t n = mLine.size();
    while (mPos < n && IsBlank(mLine[mPos])) {
      ++mPos;
    }
    if (mPos == n) {
      return std::nullopt;
    }
    if (!StartsSpecial(mLine[mPos])) {
      const size_t begin = mPos;
      while (mPos < n && !EndsPlainWord(mLine[mPos])) {
        ++mPos;
      }
      return TWordSpan{begin, mPos, false};
    }
    return NextSpecial();
  }
  // A comment has started somewhere before the scan position.
  bool CommentSeen() const { return mCommentSeen; }

private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  static bool StartsSpecial(char c) { return c == ';' || c == '(' || c == '@'; }
  static bool EndsPlainWord(char c) { return IsBlank(c) || c == ';' || c == '('; }
  // A comment or a text word at the scan position, and what follows it.
  std::optional<TWordSpan> NextSpecial();

  std::string_view mLine;
  size_t mPos = 0;
  bool mCommentSeen = false;
};

// The letter a word is told apart by: its first character, upper-cased when
// it is a lower-case ASCII letter.
inline char WordLetter(std::string_view word) {
  const char c = word.empty() ? '\0' : word.front();
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Where letter stands in letters (the axis of "XYZA", say), or -1. The
// letters are a handful, compared in place.
inline int LetterIndex(char letter, std::string_view letters) {
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == letter) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The first position from `from` on whose word's letter is not one of
// letters: where a handler's parameter words end.
inline int32_t EndOfParameters(const TParams& Params, int32_t from, std::string_view letters) {
  while (from < Params.Count &&
         LetterIndex(WordLetter(Params.Param[static_cast<size_t>(from)]), letters) >= 0) {
    ++from;
  }
  return from;
}

// Splits line s into ParamList: its words at the front, every entry behind
// them empty. ParamList is fresh or was last filled by this function (whose
// words stand at the front with empty entries behind). Returns the number
// of words, 0 for a line without words, -1 when the line has more than 20
// words. A line longer than 255 bytes, or of exactly 255 bytes
// without a comment, raises ERangeError.
int32_t ZerlegeString(std::string_view s, TParamlist& ParamList);

// Decimal commas to points everywhere but inside the quotes of text words,
// whose text is engraved as written.
void ReplaceCommasOutsideText(std::span<char> line);

}  // namespace nelvo::interp
