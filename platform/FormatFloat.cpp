/*
 * Writes reals in two ways: by a picture pattern, and by a named format with precision and digits.
 * For a pattern, FormatFloat picks a section by the value's sign, Analyse counts its placeholders,
 * Fill rounds the value to fit them, and Writer walks the section again to put the digits in.
 * Analyse and Writer have to read a section by the same rules, or the counts no longer match the
 * placeholders. FloatToStrF goes its own way: it rounds the binary value directly, not its
 * 15-digit decimal form.
 */
#include "platform/FormatFloat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/Format.h"

namespace nelvo::platform {

namespace {

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// The quoted text starting at `pos` and the index just past it; an unclosed
// quote runs to the end.
std::pair<std::string_view, size_t> Quoted(std::string_view text, size_t pos) {
  // Only the same kind of quote closes the text, so an apostrophe inside double quotes stays
  // literal.
  size_t close = text.find(text[pos], pos + 1);
  if (close == std::string_view::npos)
    return {text.substr(pos + 1), text.size()};
  return {text.substr(pos + 1, close - pos - 1), close + 1};
}

// `pos` must lie inside the text. A letter without a sign after it is literal, so the "E" in "0
// EUR" stands as text.
bool IsExponentAt(std::string_view text, size_t pos) {
  return (text[pos] == 'E' || text[pos] == 'e') && pos + 1 < text.size() &&
         (text[pos + 1] == '+' || text[pos + 1] == '-');
}

// The sections are views into `pattern` and live no longer than it does. A ";" inside quotes does
// not split. There is at least one section, even for an empty pattern, so FormatFloat can take the
// first without a check.
std::vector<std::string_view> Sections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  size_t begin = 0;
  for (size_t pos = 0; pos < pattern.size();) {
    if (IsQuote(pattern[pos])) {
      pos = Quoted(pattern, pos).second;
    } else if (pattern[pos] == ';') {
      sections.push_back(pattern.substr(begin, pos - begin));
      begin = ++pos;
    } else {
      ++pos;
    }
  }
  sections.push_back(pattern.substr(begin));
  return sections;
}

// What the placeholders of one section ask for.
struct Layout {
  int wholeCount = 0;    // placeholders before the decimal point
  int wholeMinimum = 0;  // of them, from the first "0" on
  int fractionCount = 0;
  int fractionMinimum = 0;  // up to the last "0" after the point
  bool thousands = false;
  bool scientific = false;
  int exponentDigits = 0;
};

// "#,##0.00" gives wholeCount 4, wholeMinimum 1, fractionCount 2, fractionMinimum 2 and thousands
// set.
Layout Analyse(std::string_view section) {
  Layout layout;
  bool afterPoint = false;
  for (size_t pos = 0; pos < section.size();) {
    char c = section[pos];
    if (IsQuote(c)) {
      pos = Quoted(section, pos).second;
      continue;
    }
    if (!layout.scientific && IsExponentAt(section, pos)) {
      layout.scientific = true;
      pos += 2;
      // These zeros belong to the exponent and must not count as placeholders: "0.0E+00" has one
      // whole placeholder, one fraction placeholder and two exponent digits.
      while (pos < section.size() && section[pos] == '0') {
        ++layout.exponentDigits;
        ++pos;
      }
      continue;
    }
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      layout.thousands = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        // A "0" also forces the "#" places before it, since digits cannot be left out in the
        // middle: "0.0#0#" has fractionCount 4 and fractionMinimum 3.
        ++layout.fractionCount;
        if (c == '0')
          layout.fractionMinimum = layout.fractionCount;
      } else {
        ++layout.wholeCount;
        // From the first "0" on, each later placeholder counts, also a "#": "#0#" has a minimum of
        // 2 and shows 5 as "05".
        if (c == '0' && layout.wholeMinimum == 0)
          layout.wholeMinimum = 1;
        else if (layout.wholeMinimum > 0)
          ++layout.wholeMinimum;
      }
    }
    ++pos;
  }
  return layout;
}

// A magnitude as decimal digits without leading or trailing zeros and an
// exponent: value = 0.digits x 10^exponent; no digits for zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The run-time library works from the value's 15 significant digits, so
// 1.005 counts as 1.00500000000000, not as its binary 1.00499999...
Decimal ToDecimal(double magnitude) {
  Decimal decimal;
  if (magnitude == 0)
    return decimal;
  char buffer[64];
  auto res =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
  std::string_view text(buffer, static_cast<size_t>(res.ptr - buffer));
  size_t e = text.find('e');
  decimal.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  // to_chars puts the point after the first digit, Decimal puts it before, hence the + 1. 1234.5
  // comes as "1.23450000000000e+03" and ends as digits "12345" with exponent 4.
  decimal.exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  return decimal;
}

// Keeps the first `count` digits, rounding halves away from zero on the
// decimal digits (0.125 to two places is 0.13).
void RoundTo(Decimal& decimal, int count) {
  if (count >= static_cast<int>(decimal.digits.size()))
    return;
  // The first digit lies more than one place below the last place kept, so the value is under half
  // of that place: 0.004 to one decimal has exponent -2 and arrives with count -1.
  if (count < 0) {
    decimal = {};
    return;
  }
  // A count of 0 still rounds: 0.05 to one decimal has digits "5" and exponent -1. The "5" rounds
  // up, no digit is left, and the carry below makes it "1" with exponent 0, which is 0.1.
  bool up = decimal.digits[static_cast<size_t>(count)] >= '5';
  decimal.digits.resize(static_cast<size_t>(count));
  if (up) {
    int pos = count - 1;
    while (pos >= 0 && decimal.digits[static_cast<size_t>(pos)] == '9') {
      decimal.digits[static_cast<size_t>(pos--)] = '0';
    }
    // The carry ran through all the digits: 9.996 to two decimals keeps "999", which turns into
    // "000" and then "1000" with exponent 2. Without its trailing zeros that is "1", or 10.
    if (pos < 0) {
      decimal.digits.insert(0, 1, '1');
      ++decimal.exponent;
    } else {
      ++decimal.digits[static_cast<size_t>(pos)];
    }
  }
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  // Zero has one form, no digits and exponent 0; Fill recognises it by the empty digits.
  if (decimal.digits.empty())
    decimal = {};
}

// The digit at `index` of 0.digits, "0" outside them.
char DigitAt(const Decimal& decimal, int index) {
  return index >= 0 && index < static_cast<int>(decimal.digits.size())
             ? decimal.digits[static_cast<size_t>(index)]
             : '0';
}

// The texts that go into the placeholders.
struct Parts {
  std::string whole;
  std::string fraction;
  int exponent = 0;
};

// Rounds first and splits afterwards, so that a carry reaches the whole part or the exponent.
// 1234.5 under "0.00E+00" keeps "123" and gives whole "1", fraction "23" and exponent 3.
Parts Fill(const Layout& layout, double magnitude) {
  Decimal decimal = ToDecimal(magnitude);
  Parts parts;
  int wholeDigits = 0;
  if (layout.scientific) {
    wholeDigits = std::max(layout.wholeCount, 1);
    RoundTo(decimal, wholeDigits + layout.fractionCount);
    // Taken after the rounding because a carry can raise it: 9.999 under "0.0E+0" becomes 1.0E+1.
    // Zero keeps the exponent 0.
    if (!decimal.digits.empty())
      parts.exponent = decimal.exponent - wholeDigits;
    decimal.exponent = decimal.digits.empty() ? 0 : wholeDigits;
  } else {
    // The digits to keep are those before the point plus the decimals: 1234.5 with one decimal
    // keeps 4 + 1. The exponent is read again for wholeDigits because a carry may have added a
    // whole digit.
    RoundTo(decimal, decimal.exponent + layout.fractionCount);
    wholeDigits = std::max(decimal.exponent, 0);
  }
  for (int i = 0; i < wholeDigits; ++i)
    parts.whole += DigitAt(decimal, i);
  // A whole part of zero becomes empty here, so "#.0" shows 0.5 as ".5"; the zeros that the
  // pattern asks for are put back below.
  parts.whole.erase(0, parts.whole.find_first_not_of('0'));
  if (static_cast<int>(parts.whole.size()) < layout.wholeMinimum) {
    parts.whole.insert(0, static_cast<size_t>(layout.wholeMinimum) - parts.whole.size(), '0');
  }
  for (int i = 0; i < layout.fractionCount; ++i) {
    // A negative exponent gives negative indexes, which DigitAt reads as zeros: 0.05 has exponent
    // -1 and yields "0", then "5".
    parts.fraction += DigitAt(decimal, decimal.exponent + i);
  }
  // Drops trailing zeros down to the minimum: "0.0#" cuts the "50" of 1.5 to "5". For a fraction
  // of zeros the search result plus one wraps to 0, so the minimum alone decides.
  size_t keep = std::max(parts.fraction.find_last_not_of('0') + 1,
                         static_cast<size_t>(layout.fractionMinimum));
  parts.fraction.resize(std::min(keep, parts.fraction.size()));
  return parts;
}

bool ShowsNonZero(const Parts& parts) {
  return parts.whole.find_first_not_of('0') != std::string::npos ||
         parts.fraction.find_first_not_of('0') != std::string::npos;
}

// Writes one section once, since the counters and the pending sign are not reset. It holds
// references to the layout and the parts, which have to outlive it.
class Writer {
public:
  Writer(const Layout& layout, const Parts& parts, bool minus, char separator)
      : layout_(layout), parts_(parts), minus_(minus), separator_(separator) {}

  std::string Write(std::string_view section);

private:
  // Called at each placeholder and at the first point; clearing minus_ lets only the first call
  // write the sign.
  void Sign() {
    if (minus_)
      out_ += '-';
    minus_ = false;
  }
  void WholeDigit(size_t index) {
    out_ += parts_.whole[index];
    // The digits still to come decide on a group mark: "1234567" gets one after "1" and after "4".
    // Filled-in zeros are grouped as well, so "0,000" shows 5 as "0,005".
    size_t remaining = parts_.whole.size() - 1 - index;
    if (layout_.thousands && remaining > 0 && remaining % 3 == 0) {
      out_ += ThousandSeparator(separator_);
    }
  }
  void WholePlaceholder();
  void Exponent(char letter, char sign);

  const Layout& layout_;
  const Parts& parts_;
  bool minus_;
  char separator_;
  std::string out_;
  int wholeSeen_ = 0;
  int fractionSeen_ = 0;
  bool afterPoint_ = false;
};

void Writer::WholePlaceholder() {
  int length = static_cast<int>(parts_.whole.size());
  // Lines digits and placeholders up from the right. "12345" under three placeholders starts at
  // index 2, so "12" comes out before the "3". "7" under three starts at -2; the first two
  // placeholders print nothing and the third prints "7".
  int index = length - layout_.wholeCount + wholeSeen_++;
  if (wholeSeen_ == 1) {
    for (int i = 0; i < index; ++i)
      WholeDigit(static_cast<size_t>(i));
  }
  if (index >= 0)
    WholeDigit(static_cast<size_t>(index));
}

void Writer::Exponent(char letter, char sign) {
  out_ += letter;
  if (parts_.exponent < 0) {
    out_ += '-';
  } else if (sign == '+') {
    out_ += '+';
  }
  std::string digits = std::to_string(std::abs(parts_.exponent));
  if (static_cast<int>(digits.size()) < layout_.exponentDigits) {
    digits.insert(0, static_cast<size_t>(layout_.exponentDigits) - digits.size(), '0');
  }
  out_ += digits;
}

std::string Writer::Write(std::string_view section) {
  bool exponentDone = false;
  for (size_t pos = 0; pos < section.size();) {
    char c = section[pos];
    if (IsQuote(c)) {
      auto [text, next] = Quoted(section, pos);
      out_.append(text);
      pos = next;
      continue;
    }
    // As in Analyse, only the first mark is the exponent; the letter and sign of a later one are
    // written as text.
    if (!exponentDone && layout_.scientific && IsExponentAt(section, pos)) {
      exponentDone = true;
      Exponent(c, section[pos + 1]);
      pos += 2;
      while (pos < section.size() && section[pos] == '0')
        ++pos;
      continue;
    }
    if (c == '0' || c == '#') {
      // The sign waits for the first placeholder, so it follows literal text: "$0" shows -5 as
      // "$-5".
      Sign();
      if (afterPoint_) {
        if (fractionSeen_ < static_cast<int>(parts_.fraction.size())) {
          out_ += parts_.fraction[static_cast<size_t>(fractionSeen_)];
        }
        ++fractionSeen_;
      } else {
        WholePlaceholder();
      }
    } else if (c == '.') {
      if (!afterPoint_) {
        Sign();
        afterPoint_ = true;
        // Without fraction digits the point is left out too: "0.##" shows 3 as "3".
        if (!parts_.fraction.empty())
          out_ += separator_;
      }
    } else if (c != ',') {
      out_ += c;
    }
    ++pos;
  }
  return out_;
}

}  // namespace

// Decimals are rounded halves away from zero on the value's 15 significant
// digits, not on its binary value, so a number rounds as it was written
// (1.005 to "0.00" is 1.01, although the nearest double lies below 1.005).
std::string FormatFloat(std::string_view pattern, double value, char separator) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value > 0 ? "INF" : "-INF";
  if (pattern.empty())
    return FloatToStr(value, separator);
  std::vector<std::string_view> sections = Sections(pattern);
  std::string_view section = sections[0];
  bool useOwnSection = false;
  // The value picks the section before any rounding, and an empty section falls back to the first:
  // "0.0;;'none'" shows 0 as "none" and -5 as "-5.0".
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  } else if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    useOwnSection = true;
  }
  Layout layout = Analyse(section);
  Parts parts = Fill(layout, std::fabs(value));
  // Decided by the digits that will show, not by the value alone: -0.001 under "0.00" has a whole
  // part and a fraction of zeros and gets no sign.
  bool minus = value < 0 && !useOwnSection && ShowsNonZero(parts);
  return Writer(layout, parts, minus, separator).Write(section);
}

namespace {

// The value's significant digits rounded to `precision` and its decimal
// exponent: 1234.5 at 3 gives "123" and 3.
std::pair<std::string, int> Significant(double magnitude, int precision) {
  char buffer[64];
  // Needs a precision of at least 1, as one digit stands before the point. The exponent already
  // includes a carry: 999.9 at 3 gives "100" and 3.
  auto res = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                           precision - 1);
  std::string_view text(buffer, static_cast<size_t>(res.ptr - buffer));
  const size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e))
    if (c != '.')
      digits += c;
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // from_chars accepts a minus but not a plus, and would leave the exponent at 0.
  if (exp[0] == '+')
    exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  return {digits, exponent};
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
  std::string number = std::to_string(std::abs(exponent));
  if (static_cast<int>(number.size()) < minDigits)
    number.insert(0, static_cast<size_t>(minDigits) - number.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : (plusSign ? "+" : "")) + number;
}

std::string Scientific(const std::string& digits, int exponent, int minDigits, bool plusSign,
                       char separator) {
  std::string text(1, digits[0]);
  if (digits.size() > 1)
    text += separator + digits.substr(1);
  return text + ExponentText(exponent, minDigits, plusSign);
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        char separator) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value > 0 ? "INF" : "-INF";
  precision = std::clamp(precision, 1, 17);
  const std::string sign = std::signbit(value) && value != 0 ? "-" : "";
  const double magnitude = std::fabs(value);
  auto [significant, exponent] = Significant(magnitude, precision);
  // The exponent is one less than the count of whole digits. 123456.7 at precision 5 has exponent
  // 5 and falls through to the scientific form, where `digits` becomes the least number of
  // exponent digits: with 2 it gives "1.2346E+05".
  if (format == TFloatFormat::ffFixed && exponent < precision) {
    char buffer[400];
    auto res = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed,
                             std::clamp(digits, 0, 18));
    std::string text(buffer, res.ptr);
    if (auto point = text.find('.'); point != std::string::npos)
      text[point] = separator;
    // The point has already been replaced, so the set holds both "." and ",". -0.001 to two
    // decimals gives "0.00" without a sign.
    const bool zero = text.find_first_not_of("0.,") == std::string::npos;
    return (zero ? "" : sign) + text;
  }
  if (format != TFloatFormat::ffGeneral)
    return sign + Scientific(significant, exponent, std::clamp(digits, 0, 4), true, separator);
  if (magnitude == 0)
    return "0";
  // The exponent stays as it is, so no place is lost: 1500 becomes "15" with exponent 3. One digit
  // is kept at least.
  while (significant.size() > 1 && significant.back() == '0')
    significant.pop_back();
  if (exponent < -5 || exponent >= precision)
    return sign + Scientific(significant, exponent, std::clamp(digits, 0, 4), false, separator);
  std::string text;
  if (exponent < 0) {
    // 0.00015 is "15" with exponent -4, so three zeros go between the separator and the digits.
    text = "0" + std::string(1, separator) + std::string(static_cast<size_t>(-exponent - 1), '0') +
           significant;
  } else if (static_cast<int>(significant.size()) <= exponent + 1) {
    // The zeros stripped above come back where they hold whole places: "15" with exponent 3 gets
    // two and reads "1500".
    text = significant + std::string(static_cast<size_t>(exponent + 1) - significant.size(), '0');
  } else {
    // The whole part has exponent + 1 digits: "12345" with exponent 3 splits into "1234" and "5".
    text = significant.substr(0, static_cast<size_t>(exponent) + 1) + separator +
           significant.substr(static_cast<size_t>(exponent) + 1);
  }
  return sign + text;
}

}  // namespace nelvo::platform
