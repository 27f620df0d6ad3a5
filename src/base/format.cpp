/*
 * Turns values into text, either plainly or by a format string such as "{0,8:N1}". FormatList
 * walks the string and hands each placeholder's value and specifier to FormatValue, which picks
 * between a standard specifier (a letter with an optional precision) and a custom pattern of '0'
 * and '#'. Both rely on FixedAbs for rounding and work on the magnitude, with the sign put back at
 * the end so that a result rounded to zero can lose it. Malformed strings raise FormatError;
 * values that are not numbers ignore their specifier.
 */
#include "base/format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/errors.h"

namespace Orvek::Utility {

namespace {

const char* const kBadFormat = "Input string was not in a correct format.";

std::string NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// General format with at most `digits` significant digits. C's %G already drops
// trailing zeros and switches to "1E+15"/"1E-05" at the same thresholds.
std::string General(double v, int digits) {
  if (!std::isfinite(v)) return NonFinite(v);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*G", digits, v);
  return buf;
}

// |v| rounded half away from zero to `decimals` places, as "123.45" (no sign).
std::string FixedAbs(double v, int decimals) {
  v = std::fabs(v);
  const int extra = 25;
  int n = std::snprintf(nullptr, 0, "%.*f", decimals + extra, v);
  std::string s(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", decimals + extra, v);
  s.resize(static_cast<std::size_t>(n));
  std::size_t dot = s.find('.');
  bool up = s[dot + 1 + static_cast<std::size_t>(decimals)] >= '5';
  s.resize(dot + 1 + static_cast<std::size_t>(decimals));
  if (up) {
    std::size_t i = s.size();
    // Carries leftwards through the nines, stepping over the point: 9.996 to two places is cut to
    // "9.99", turns into "0.00" and gets a 1 in front, "10.00".
    while (i > 0) {
      --i;
      if (s[i] == '.') continue;
      if (s[i] == '9') {
        s[i] = '0';
        if (i == 0) s.insert(s.begin(), '1');
      } else {
        ++s[i];
        break;
      }
    }
  }
  if (decimals == 0) s.pop_back();  // the '.'
  return s;
}

// Counts from the right, so the first group may be short: "1234567" becomes "1,234,567". Expects
// digits only, without a sign.
std::string Group(const std::string& intDigits) {
  std::string out;
  int count = 0;
  for (auto it = intDigits.rbegin(); it != intDigits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

// A numeric value in one shape for all formatters. Integers keep their exact 64-bit value beside
// the double, which cannot hold all of them.
struct Number {
  bool isInteger = false;
  bool isNegative = false;
  std::int64_t integer = 0;  // when isInteger
  double real = 0;           // always usable
  int bits = 64;             // width of the integer kind (for hexadecimal)
};

// Returns false and leaves n alone for anything that is not a number, booleans and strings
// included.
bool ToNumber(const JsonValue& v, Number& n) {
  auto setInt = [&](std::int64_t x, int bits) {
    n.isInteger = true;
    n.integer = x;
    n.real = static_cast<double>(x);
    n.isNegative = x < 0;
    n.bits = bits;
  };
  switch (v.Type()) {
    case JsonType::Int64: setInt(*v.TryGet<std::int64_t>(), 64); return true;
    case JsonType::Int32: setInt(*v.TryGet<std::int32_t>(), 32); return true;
    case JsonType::Int16: setInt(*v.TryGet<std::int16_t>(), 16); return true;
    case JsonType::UInt8: setInt(*v.TryGet<std::uint8_t>(), 8); return true;
    case JsonType::Int8: setInt(*v.TryGet<std::int8_t>(), 8); return true;
    case JsonType::Double:
      n.real = *v.TryGet<double>();
      // The sign bit also marks -0.0 as negative; the formatters that drop the sign of a zero
      // result check for that themselves.
      n.isNegative = std::signbit(n.real);
      return true;
    case JsonType::Float:
      n.real = *v.TryGet<float>();
      n.isNegative = std::signbit(n.real);
      return true;
    default: return false;
  }
}

std::string IntegerDigits(const Number& n) {
  if (n.isInteger) {
    // Magnitude without overflow for INT64_MIN.
    std::uint64_t mag = n.integer < 0 ? 0 - static_cast<std::uint64_t>(n.integer) : static_cast<std::uint64_t>(n.integer);
    return std::to_string(mag);
  }
  return FixedAbs(n.real, 0);
}

// Rewrites C's exponent with at least three digits: 12345.678 with two decimals is printed as
// "1.23e+04" and returned as "1.23E+004" for 'E'. The caller adds the sign.
std::string Scientific(const Number& n, int decimals, char e) {
  double v = std::fabs(n.real);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", decimals, v);
  std::string s = buf;
  auto pos = s.find('e');
  std::string mant = s.substr(0, pos);
  int exp = std::atoi(s.c_str() + pos + 1);
  char expBuf[16];
  std::snprintf(expBuf, sizeof expBuf, "%c%c%03d", e, exp < 0 ? '-' : '+', std::abs(exp));
  return mant + expBuf;
}

// Accepts one letter and at most three digits: "N2" gives 'N' and 2, and "N" alone gives -1,
// meaning no precision was named. Anything else, such as "0.00", returns false and is read as a
// custom pattern. The letter itself is not checked here; FormatStandard rejects unknown ones.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
  if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
  precision = -1;
  if (spec.size() > 1) {
    if (spec.size() > 4) return false;
    precision = 0;
    for (std::size_t i = 1; i < spec.size(); ++i) {
      if (spec[i] < '0' || spec[i] > '9') return false;
      precision = precision * 10 + (spec[i] - '0');
    }
  }
  letter = spec[0];
  return true;
}

std::string FormatStandard(const Number& n, char letter, int precision) {
  const std::string sign = n.isNegative ? "-" : "";
  // Comes before the switch, so infinities and NaN give their names under every letter, even those
  // meant for integers.
  if (!n.isInteger && !std::isfinite(n.real)) return NonFinite(n.real);
  switch (letter) {
    case 'D':
    case 'd': {
      if (!n.isInteger) throw FormatError("Format specifier was invalid.");
      std::string d = IntegerDigits(n);
      // The precision counts digits without the sign: -5 with "D3" is "-005".
      if (precision > 0 && static_cast<int>(d.size()) < precision) d.insert(0, static_cast<std::size_t>(precision) - d.size(), '0');
      return sign + d;
    }
    case 'X':
    case 'x': {
      if (!n.isInteger) throw FormatError("Format specifier was invalid.");
      std::uint64_t bitsValue = static_cast<std::uint64_t>(n.integer);
      // Cuts the sign extension down to the value's own width, so an 8-bit -1 prints as "FF" and
      // not as sixteen digits. The test for 64 is needed because shifting by the full width is
      // undefined.
      if (n.bits < 64) bitsValue &= (std::uint64_t{1} << n.bits) - 1;
      char buf[32];
      std::snprintf(buf, sizeof buf, letter == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bitsValue));
      std::string d = buf;
      if (precision > 0 && static_cast<int>(d.size()) < precision) d.insert(0, static_cast<std::size_t>(precision) - d.size(), '0');
      return d;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      int dec = precision < 0 ? 2 : precision;
      // An integer gets its zeros appended as text, which keeps large 64-bit values exact instead
      // of passing them through a double.
      std::string body = n.isInteger ? IntegerDigits(n) + (dec > 0 ? "." + std::string(static_cast<std::size_t>(dec), '0') : "")
                                     : FixedAbs(n.real, dec);
      if (letter == 'N' || letter == 'n') {
        auto dot = body.find('.');
        std::string ip = body.substr(0, dot);
        body = Group(ip) + (dot == std::string::npos ? "" : body.substr(dot));
      }
      // A value that rounds to nothing loses its minus: -0.001 with "F2" is "0.00".
      bool allZero = body.find_first_not_of("0.,") == std::string::npos;
      return (allZero ? "" : sign) + body;
    }
    case 'E':
    case 'e': {
      int dec = precision < 0 ? 6 : precision;
      return sign + Scientific(n, dec, letter);
    }
    case 'G':
    case 'g': {
      // Integers are written in full whatever the precision; for reals, a precision of 0 counts as
      // none.
      if (n.isInteger) return sign + IntegerDigits(n);
      if (precision <= 0) return ToText(n.real);
      return General(n.real, precision);
    }
    case 'P':
    case 'p': {
      int dec = precision < 0 ? 2 : precision;
      // Scaled before rounding, so the decimals apply to the percentage: 0.5 gives "50.00 %".
      std::string body = FixedAbs(n.real * 100.0, dec);
      bool allZero = body.find_first_not_of("0.") == std::string::npos;
      return (allZero ? "" : sign) + body + " %";
    }
    case 'R':
    case 'r': return n.isInteger ? sign + IntegerDigits(n) : ToText(n.real);
    default: throw FormatError("Format specifier was invalid.");
  }
}

// Custom numeric format: '0' and '#' placeholders, one '.', ',' for grouping, '%',
// sections separated by ';' (positive;negative;zero), quoted literals.
std::string FormatCustom(const Number& n, std::string_view spec) {
  // Splits at ';' but copies escapes and quoted text whole, so a ';' inside them does not split.
  // The quotes and backslashes stay in the sections because the later passes need them to tell
  // literals from placeholders.
  std::vector<std::string> sections{""};
  for (std::size_t i = 0; i < spec.size(); ++i) {
    char c = spec[i];
    if (c == '\\' && i + 1 < spec.size()) {
      sections.back() += c;
      sections.back() += spec[++i];
    } else if (c == '\'' || c == '"') {
      std::size_t j = spec.find(c, i + 1);
      // An unclosed quote takes the rest of the pattern.
      if (j == std::string_view::npos) j = spec.size() - 1;
      sections.back() += spec.substr(i, j - i + 1);
      i = j;
    } else if (c == ';') {
      sections.emplace_back();
    } else {
      sections.back() += c;
    }
  }
  double value = n.isInteger ? static_cast<double>(n.integer) : n.real;
  std::string section = sections[0];
  bool useSign = true;
  // The negative section replaces the minus with its own text: -5 with "0;(0)" is "(5)". If that
  // section is empty, the first one is used and the minus is kept.
  if (n.isNegative && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    useSign = false;
  }

  // Analyse the placeholders.
  int intZeros = -1, intPlaces = 0, fracZeros = 0, fracPlaces = 0;
  bool seenDot = false, grouping = false, percent = false;
  // Bounds of the stretch that the number replaces; what lies before and after is printed as
  // literal text.
  std::size_t firstPh = std::string::npos, lastPh = 0;
  for (std::size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == '\'' || c == '"') {
      std::size_t j = section.find(c, i + 1);
      i = j == std::string::npos ? section.size() : j;
      continue;
    }
    if (c == '0' || c == '#') {
      if (firstPh == std::string::npos) firstPh = i;
      lastPh = i;
      if (!seenDot) {
        ++intPlaces;
        // Remembers where the first '0' stands, as every integer place from there on must be
        // filled: "#00" has it at place 2 of 3, which makes minInt 2.
        if (c == '0' && intZeros < 0) intZeros = intPlaces;
      } else {
        ++fracPlaces;
        // Ends up as the place of the last '0', up to which zeros are kept: "0.0#" writes 2 as
        // "2.0" and 1.5 as "1.5".
        if (c == '0') fracZeros = fracPlaces;
      }
    } else if (c == '.' && !seenDot) {
      seenDot = true;
      if (firstPh == std::string::npos) firstPh = i;
      lastPh = i;
    } else if (c == ',' && !seenDot && firstPh != std::string::npos) {
      grouping = true;
    } else if (c == '%') {
      percent = true;
    }
  }
  // The number and its sign do not appear at all in this case.
  if (firstPh == std::string::npos) {
    // No placeholder: the section is all literal.
    std::string out;
    for (std::size_t i = 0; i < section.size(); ++i) {
      char c = section[i];
      if (c == '\\' && i + 1 < section.size()) out += section[++i];
      else if (c != '\'' && c != '"') out += c;
    }
    return out;
  }
  int minInt = intZeros < 0 ? 0 : intPlaces - intZeros + 1;
  // The '%' itself is printed later as literal text: 0.256 with "0%" becomes 25.6 and then "26%".
  if (percent) value *= 100.0;
  std::string body = FixedAbs(value, fracPlaces);
  // Replaces the digits made from the double with exact ones; a percentage has been scaled, so it
  // keeps the rounded double.
  if (n.isInteger && !percent) body = IntegerDigits(n) + (fracPlaces > 0 ? "." + std::string(static_cast<std::size_t>(fracPlaces), '0') : "");
  auto dot = body.find('.');
  std::string ip = body.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : body.substr(dot + 1);
  while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
  // Judged on the rounded digits, so -0.4 with "0" counts as zero and prints without a minus.
  bool isZero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  if (isZero && ip.size() > 0) ip = "0";
  // With no '0' before the point a lone zero is left out: 0.5 with "#.##" is ".5".
  if (ip == "0" && minInt == 0) ip.clear();
  while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
  // Grouping follows the padding, so filled-in zeros are grouped too: 5 with "0,000" is "0,005".
  if (grouping) ip = Group(ip);
  // The zero section is formatted as a pattern of its own with a plain zero. It holds no ';'
  // outside quotes or escapes, so this recurses only once.
  if (isZero && sections.size() > 2 && !sections[2].empty()) return FormatCustom(Number{}, sections[2]);

  // Drops quotes, backslashes and bare commas, and keeps whatever was quoted or escaped.
  auto literal = [](const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (c == '\\' && i + 1 < s.size()) out += s[++i];
      else if (c == '\'' || c == '"') {
        std::size_t j = s.find(c, i + 1);
        if (j == std::string::npos) j = s.size();
        out += s.substr(i + 1, j - i - 1);
        i = j;
      } else if (c != ',') out += c;
    }
    return out;
  };
  std::string out = literal(section.substr(0, firstPh));
  // The minus goes before the literal prefix: -5 with "$0" is "-$5".
  if (useSign && n.isNegative && !isZero) out.insert(0, "-");
  out += ip;
  if (!fp.empty()) out += "." + fp;
  out += literal(section.substr(lastPh + 1));
  return out;
}

}  // namespace

// Seven significant digits for a float and fifteen for a double hide the noise of binary storage,
// so 0.1 prints as "0.1" in either type.
std::string FloatToText(float value) { return General(value, 7); }
std::string DoubleToText(double value) { return General(value, 15); }

// Null gives an empty text, and containers, opaque values and actions give only the name of their
// kind, not their contents.
std::string ToText(const JsonValue& value) {
  switch (value.Type()) {
    case JsonType::Null: return "";
    case JsonType::Bool: return *value.TryGet<bool>() ? "True" : "False";
    case JsonType::String: return *value.TryGet<std::string>();
    case JsonType::Int64: return std::to_string(*value.TryGet<std::int64_t>());
    case JsonType::Double: return DoubleToText(*value.TryGet<double>());
    case JsonType::Int32: return std::to_string(*value.TryGet<std::int32_t>());
    case JsonType::Float: return FloatToText(*value.TryGet<float>());
    case JsonType::Int16: return std::to_string(*value.TryGet<std::int16_t>());
    case JsonType::UInt8: return std::to_string(*value.TryGet<std::uint8_t>());
    case JsonType::Int8: return std::to_string(*value.TryGet<std::int8_t>());
    case JsonType::Vec2: {
      auto v = *value.TryGet<Vec2>();
      return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ")";
    }
    case JsonType::Vec3: {
      auto v = *value.TryGet<Vec3>();
      return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z) + ")";
    }
    case JsonType::Vec4: {
      auto v = *value.TryGet<Vec4>();
      return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z) + ", " + FloatToText(v.w) + ")";
    }
    case JsonType::Quat: {
      auto v = *value.TryGet<Quat>();
      return "(" + FloatToText(v.x) + ", " + FloatToText(v.y) + ", " + FloatToText(v.z) + ", " + FloatToText(v.w) + ")";
    }
    case JsonType::Rgba: {
      auto v = *value.TryGet<Rgba>();
      return "RGBA(" + FloatToText(v.r) + ", " + FloatToText(v.g) + ", " + FloatToText(v.b) + ", " + FloatToText(v.a) + ")";
    }
    case JsonType::Rgba8: {
      auto v = *value.TryGet<Rgba8>();
      return "RGBA(" + std::to_string(v.r) + ", " + std::to_string(v.g) + ", " + std::to_string(v.b) + ", " +
             std::to_string(v.a) + ")";
    }
    case JsonType::Array: return "JsonArray";
    case JsonType::Object: return "JsonObject";
    case JsonType::Opaque: return "Opaque";
    case JsonType::Action: return "Action";
  }
  return "";
}

// The standard form is tried first, so a lone letter is never taken for literal text in a custom
// pattern.
std::string FormatValue(const JsonValue& value, std::string_view spec) {
  if (spec.empty()) return ToText(value);
  Number n;
  if (!ToNumber(value, n)) return ToText(value);
  char letter;
  int precision;
  if (ParseStandard(spec, letter, precision)) return FormatStandard(n, letter, precision);
  // FormatStandard makes this check itself; here it keeps infinities and NaN from FormatCustom,
  // which needs digits to work on.
  if (!n.isInteger && !std::isfinite(n.real)) return NonFinite(n.real);
  return FormatCustom(n, spec);
}

// Copies the text and replaces each placeholder: "{0,8:N1}" with 1234.5 gives "1,234.5" padded to
// " 1,234.5". Braces meant as text must be doubled, and a single '}' is an error.
std::string FormatList(std::string_view format, const std::vector<JsonValue>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  std::size_t i = 0;
  const std::size_t n = format.size();
  while (i < n) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatError(kBadFormat);
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // Placeholder: {index[,alignment][:format]}
    ++i;
    std::size_t start = i;
    std::size_t index = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<std::size_t>(format[i] - '0');
      // Checked at each digit, so a long run of digits is refused before it can overflow.
      if (index > 1000000) throw FormatError(kBadFormat);
      ++i;
    }
    // At least one digit is required, so "{}" and "{name}" are refused.
    if (i == start) throw FormatError(kBadFormat);
    while (i < n && format[i] == ' ') ++i;
    long width = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool left = false;
      if (i < n && format[i] == '-') {
        left = true;
        ++i;
      }
      std::size_t ws = i;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        if (width > 1000000) throw FormatError(kBadFormat);
        ++i;
      }
      if (i == ws) throw FormatError(kBadFormat);
      // A negative width marks left alignment from here on: "42" in "{0,5}" gets three spaces
      // before it, in "{0,-5}" three after it.
      if (left) width = -width;
      while (i < n && format[i] == ' ') ++i;
    }
    std::string spec;
    if (i < n && format[i] == ':') {
      ++i;
      // The specifier ends at the first '}', so it cannot contain a brace, not even a doubled one.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') throw FormatError(kBadFormat);
        spec += format[i++];
      }
    }
    if (i >= n || format[i] != '}') throw FormatError(kBadFormat);
    ++i;
    // Tested after the whole placeholder has been read, so a malformed one is reported as such
    // even if its index is also too large.
    if (index >= args.size())
      throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
    std::string text = FormatValue(args[index], spec);
    // The width is a minimum measured in bytes; longer text is never cut.
    std::size_t w = static_cast<std::size_t>(width < 0 ? -width : width);
    if (text.size() < w) {
      if (width > 0) out.append(w - text.size(), ' ');
      out += text;
      if (width < 0) out.append(w - text.size(), ' ');
    } else {
      out += text;
    }
  }
  return out;
}

}  // namespace Orvek::Utility
