/*
 * Turns a pattern and a list of arguments into text. Run copies the literal text and, at a
 * specifier, lets ReadSpec parse it and Item build its text, then pads that to the width. ReadSpec
 * and Item share next_, the index of the next argument, so a "*" width or precision has to be read
 * before the value it applies to. Whole numbers, reals and texts have separate item methods; a
 * mismatch or a missing argument ends the call with EConvertError and no partial result.
 */
#include "platform/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Exceptions.h"

namespace nelvo::platform {

namespace {

// Far beyond any column layout, small enough that a bad "*" argument cannot
// ask for gigabytes of blanks.
constexpr int kMaxWidth = 65535;
// Reals carry no more than 17 significant digits; more decimals only show
// the binary noise, so the precision stops here.
constexpr int kMaxRealPrecision = 18;

// One parsed specifier. ReadSpec leaves width within 0..kMaxWidth and precision at -1 or within
// the same range, so the item methods need not check them again.
struct Spec {
  bool left = false;
  int width = 0;
  int precision = -1;  // -1: not given
  char type = 0;
};

// Good for a single Run, since next_ is not reset. The pattern and the argument list are views of
// the caller's data, so an object must not outlive the Format call that made it.
class Formatter {
public:
  Formatter(std::string_view pattern, std::initializer_list<FormatArg> args, char separator)
      : pattern_(pattern), args_(args), separator_(separator) {}

  std::string Run();

private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(pattern_) +
                        "' invalid or incompatible with argument");
  }
  const FormatArg& NextArg() {
    // An index such as "%7:d" can set next_ past the end, so the check has to come before the
    // read.
    if (next_ >= args_.size()) {
      throw EConvertError("No argument for format '" + std::string(pattern_) + "'");
    }
    return args_.begin()[next_++];
  }
  // A run of digits, or "*" for a whole-number argument; -1 when neither.
  int ReadNumber(size_t& pos);
  Spec ReadSpec(size_t& pos);
  std::string Item(const Spec& spec);
  std::string WholeItem(const FormatArg& arg, const Spec& spec);
  std::string RealItem(const FormatArg& arg, const Spec& spec);
  std::string TextItem(const FormatArg& arg, const Spec& spec);

  std::string_view pattern_;
  std::initializer_list<FormatArg> args_;
  char separator_;
  size_t next_ = 0;
};

// Counts UTF-8 characters by leaving out continuation bytes, which have the bit form 10xxxxxx: "é"
// is the two bytes C3 A9 and counts as one.
size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` characters of a UTF-8 text, never splitting a character.
std::string_view FirstCodePoints(std::string_view text, size_t count) {
  size_t pos = 0;
  for (size_t seen = 0; pos < text.size(); ++pos) {
    // `seen` grows at lead bytes only, so the loop stops in front of character number `count`.
    // With count 2, "aéb" stops at "b" and gives three bytes. A shorter text is returned whole.
    if ((text[pos] & 0xC0) != 0x80 && seen++ == count)
      break;
  }
  return text.substr(0, pos);
}

std::string Digits(std::uint64_t value, int base) {
  char buffer[72];
  auto res = std::to_chars(buffer, buffer + sizeof buffer, value, base);
  std::string text(buffer, res.ptr);
  // to_chars writes hexadecimal letters in lower case; they are raised here, and decimal digits
  // pass unchanged.
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

std::string ZeroFill(std::string digits, int precision) {
  // The size is cast to int because precision may be -1; compared as unsigned, -1 would be a huge
  // number and ask for that many zeros.
  if (precision > static_cast<int>(digits.size())) {
    digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
  }
  return digits;
}

// "-0.00" would claim a sign the shown value does not have.
void DropSignOfZero(std::string& text) {
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) {
    text.erase(0, 1);
  }
}

std::string Fixed(double value, int decimals) {
  // Room for the longest case: the 309 whole digits of the largest double, a sign, a point and the
  // 18 decimals that RealItem allows at most.
  char buffer[400];
  auto res =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, res.ptr);
  DropSignOfZero(text);
  return text;
}

// Expects `separator` to stand in the text already. Works from the right: "1234567.89" becomes
// "1234,567.89", then "1,234,567.89". `begin` steps over the sign, so "-123456" gives "-123,456"
// and not "-,123,456".
void GroupThousands(std::string& text, char separator) {
  const char group = ThousandSeparator(separator);
  size_t begin = text[0] == '-' ? 1 : 0;
  size_t end = text.find(separator);
  if (end == std::string::npos)
    end = text.size();
  for (size_t pos = end; pos > begin + 3; pos -= 3)
    text.insert(pos - 3, 1, group);
}

// "1.5e+07" to "1.5E+007" (scientific) or "1.5E7" (general).
std::string RunTimeExponent(std::string text, bool scientific) {
  size_t e = text.find('e');
  if (e == std::string::npos)
    return text;
  std::string mantissa = text.substr(0, e);
  char sign = text[e + 1];
  std::string digits = text.substr(e + 2);
  // Drops leading zeros but keeps the last digit: in "00" nothing but zeros is found, so the size
  // minus one is the smaller number and "0" stays.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (scientific)
    return mantissa + "E" + sign + ZeroFill(digits, 3);
  return mantissa + (sign == '-' ? "E-" : "E") + digits;
}

std::string Real(double value, char type, int precision) {
  if (std::isnan(value))
    return "NAN";
  if (std::isinf(value))
    return value > 0 ? "INF" : "-INF";
  char buffer[64];
  switch (type) {
    case 'f':
    case 'n':
      return Fixed(value, precision < 0 ? 2 : precision);
    case 'e': {
      // Precision counts all significant digits while to_chars counts those after the point, hence
      // digits - 1 below; a precision of 0 is raised to 1. 1234.5 under "%.3e" gives "1.23E+003".
      int digits = precision < 0 ? 15 : std::max(precision, 1);
      auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                               digits - 1);
      return RunTimeExponent(std::string(buffer, res.ptr), true);
    }
    default: {
      int digits = precision < 0 ? 15 : std::max(precision, 1);
      auto res =
          std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
      std::string text = RunTimeExponent(std::string(buffer, res.ptr), false);
      DropSignOfZero(text);
      return text;
    }
  }
}

int Formatter::ReadNumber(size_t& pos) {
  if (pos < pattern_.size() && pattern_[pos] == '*') {
    ++pos;
    const auto& arg = NextArg();
    if (const auto* v = std::get_if<std::int64_t>(&arg.value())) {
      // Stops one past the limit on either side, so that the cast fits an int and ReadSpec can
      // still see that the number was too large: a width of 70000 arrives as 65536 and is refused.
      return static_cast<int>(std::clamp<std::int64_t>(*v, -kMaxWidth - 1, kMaxWidth + 1));
    }
    if (const auto* v = std::get_if<std::uint64_t>(&arg.value())) {
      return static_cast<int>(std::min<std::uint64_t>(*v, kMaxWidth + 1));
    }
    Invalid();
  }
  if (pos >= pattern_.size() || pattern_[pos] < '0' || pattern_[pos] > '9')
    return -1;
  int number = 0;
  while (pos < pattern_.size() && pattern_[pos] >= '0' && pattern_[pos] <= '9') {
    // Held at kMaxWidth + 1 after each digit; 65536 * 10 + 9 still fits an int, so a digit run of
    // any length cannot overflow.
    number = std::min(number * 10 + (pattern_[pos++] - '0'), kMaxWidth + 1);
  }
  return number;
}

Spec Formatter::ReadSpec(size_t& pos) {
  Spec spec;
  // Looks ahead without moving `pos`, because digits are an index only when ":" follows: "%1:s"
  // names argument 1, "%10s" has a width of 10.
  size_t digitsEnd = pattern_.find_first_not_of("0123456789", pos);
  if (digitsEnd != pos && digitsEnd != std::string_view::npos && pattern_[digitsEnd] == ':') {
    // An argument index, so that a translated pattern may reorder its items.
    next_ = static_cast<size_t>(ReadNumber(pos));
    ++pos;
  }
  if (pos < pattern_.size() && pattern_[pos] == '-') {
    spec.left = true;
    ++pos;
  }
  // ReadNumber gives -1 both for no number and for a "*" argument of -1, so the star is noted
  // before it is consumed.
  bool starWidth = pos < pattern_.size() && pattern_[pos] == '*';
  int width = ReadNumber(pos);
  if (width < 0 && starWidth) {
    spec.left = true;  // a negative "*" width justifies left, as in C
    width = -width;
  }
  if (width > kMaxWidth)
    Invalid();
  spec.width = std::max(width, 0);
  if (pos < pattern_.size() && pattern_[pos] == '.') {
    ++pos;
    bool star = pos < pattern_.size() && pattern_[pos] == '*';
    int precision = ReadNumber(pos);
    if (precision > kMaxWidth)
      Invalid();
    // A bare point, as in "%.f", means precision 0; a negative "*" precision counts as not given.
    spec.precision = precision < 0 ? (star ? -1 : 0) : precision;
  }
  if (pos >= pattern_.size())
    Invalid();
  spec.type = pattern_[pos++];
  // "%D" works as "%d". "X" can stay as it is, since Item takes both cases and Digits writes
  // capitals for either.
  if (spec.type >= 'A' && spec.type <= 'Z' && spec.type != 'X') {
    spec.type = static_cast<char>(spec.type - 'A' + 'a');
  }
  return spec;
}

std::string Formatter::WholeItem(const FormatArg& arg, const Spec& spec) {
  const auto& value = arg.value();
  std::uint64_t magnitude = 0;
  bool negative = false;
  if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    magnitude = *u;
  } else if (const auto* s = std::get_if<std::int64_t>(&value)) {
    if (spec.type == 'd') {
      negative = *s < 0;
      // Subtracting from zero in unsigned arithmetic also gives the magnitude of the lowest 64-bit
      // value, whose negation does not fit a signed integer.
      magnitude = negative ? 0 - static_cast<std::uint64_t>(*s) : static_cast<std::uint64_t>(*s);
    } else {
      // Under u and x a negative number shows its bit pattern. The mask cuts that to 32 bits for
      // narrow types, so an int of -1 prints as 4294967295 under "%u".
      magnitude = static_cast<std::uint64_t>(*s);
      if (arg.narrow())
        magnitude &= 0xFFFFFFFFu;
    }
  } else {
    Invalid();
  }
  std::string digits =
      ZeroFill(Digits(magnitude, spec.type == 'd' || spec.type == 'u' ? 10 : 16), spec.precision);
  return negative ? "-" + digits : digits;
}

std::string Formatter::RealItem(const FormatArg& arg, const Spec& spec) {
  double number = 0;
  const auto& value = arg.value();
  if (const auto* d = std::get_if<double>(&value)) {
    number = *d;
  } else if (const auto* s = std::get_if<std::int64_t>(&value)) {
    number = static_cast<double>(*s);
  } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
    number = static_cast<double>(*u);
  } else {
    Invalid();
  }
  // The minimum leaves -1 as it is, so Real can still choose the default for the type.
  std::string text = Real(number, spec.type, std::min(spec.precision, kMaxRealPrecision));
  // Must come before the grouping: with "," as separator the groups are marked by ".", and a later
  // replacement would turn those marks into "," too.
  std::replace(text.begin(), text.end(), '.', separator_);
  if (spec.type == 'n' && std::isfinite(number)) GroupThousands(text, separator_);
  return text;
}

std::string Formatter::TextItem(const FormatArg& arg, const Spec& spec) {
  const auto* text = std::get_if<std::string>(&arg.value());
  if (!text)
    Invalid();
  if (spec.precision < 0)
    return *text;
  return std::string(FirstCodePoints(*text, static_cast<size_t>(spec.precision)));
}

std::string Formatter::Item(const Spec& spec) {
  switch (spec.type) {
    case 'd':
    case 'u':
    case 'x':
    case 'X':
      return WholeItem(NextArg(), spec);
    case 'f':
    case 'n':
    case 'e':
    case 'g':
      return RealItem(NextArg(), spec);
    case 's':
      return TextItem(NextArg(), spec);
    default:
      Invalid();
  }
}

std::string Formatter::Run() {
  std::string out;
  size_t pos = 0;
  while (pos < pattern_.size()) {
    size_t percent = pattern_.find('%', pos);
    // Without a further "%" the length is still far larger than the rest of the pattern, and
    // substr cuts it to that rest.
    out.append(pattern_.substr(pos, percent - pos));
    if (percent == std::string_view::npos)
      break;
    pos = percent + 1;
    if (pos < pattern_.size() && pattern_[pos] == '%') {
      out += '%';
      ++pos;
      continue;
    }
    Spec spec = ReadSpec(pos);
    std::string item = Item(spec);
    size_t length = CodePoints(item);
    // Width counts characters, not bytes. The comparison comes before the subtraction, so an item
    // longer than the width gets no padding and is not cut.
    size_t pad = static_cast<size_t>(spec.width) > length ? spec.width - length : 0;
    if (!spec.left)
      out.append(pad, ' ');
    out += item;
    if (spec.left)
      out.append(pad, ' ');
  }
  return out;
}

}  // namespace

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args,
                   char separator) {
  return Formatter(pattern, args, separator).Run();
}

}  // namespace nelvo::platform
