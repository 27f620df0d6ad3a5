// The JSON and YAML writers. Every writer appends into one string; numbers are
// formatted in place with the same text as ToText.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "base/float_chars.h"
#include "base/format.h"
#include "base/json/json_operation.h"

namespace Orvek::Utility {

namespace {

constexpr std::size_t kInitialCapacity = 1024;

// An append-only text buffer. Growing the string by doubling and writing through a
// raw pointer avoids the per-append bookkeeping of std::string.
class Sink {
 public:
  explicit Sink(std::size_t capacity) {
    buf_.resize(capacity);
    data_ = buf_.data();
  }

  // Room for n more characters at the returned position; Advance() commits them.
  char* Room(std::size_t n) {
    if (len_ + n > buf_.size()) [[unlikely]]
      Grow(n);
    return data_ + len_;
  }
  void Advance(std::size_t n) { len_ += n; }

  void Put(char c) {
    *Room(1) = c;
    ++len_;
  }
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    len_ += s.size();
  }
  std::string Take() {
    buf_.resize(len_);
    return std::move(buf_);
  }

 private:
  [[gnu::noinline]] void Grow(std::size_t n) {
    buf_.resize(std::max(buf_.size() * 2, len_ + n));
    data_ = buf_.data();
  }

  std::string buf_;
  char* data_ = nullptr;
  std::size_t len_ = 0;
};

template <class Int>
void AppendInteger(Sink& out, Int v) {
  char* p = out.Room(24);
  out.Advance(static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p));
}

// General format with `digits` significant digits: the text of "%.*G", which
// std::to_chars gives with a lower-case exponent mark.
template <class Real>
char* WriteGeneral(char* p, char* end, Real v, int digits) {
  char* last = FloatChars::General(p, end, v, digits).ptr;
  for (char* q = p; q != last; ++q)
    if (*q == 'e') *q = 'E';
  return last;
}

constexpr int kDoubleDigits = 15;

// Digits d[0..n) (no trailing zeros) with the decimal exponent of the first one, laid
// out as %G does: scientific below 1E-04 and from 1E+15 on, else fixed.
char* LayoutGeneral(char* p, char* end, bool negative, const char* d, int n, int exp) {
  if (negative) *p++ = '-';
  if (exp < -4 || exp >= kDoubleDigits) {
    *p++ = d[0];
    if (n > 1) {
      *p++ = '.';
      std::memcpy(p, d + 1, static_cast<std::size_t>(n - 1));
      p += n - 1;
    }
    *p++ = 'E';
    *p++ = exp < 0 ? '-' : '+';
    int a = exp < 0 ? -exp : exp;
    if (a < 10) *p++ = '0';
    return std::to_chars(p, end, a).ptr;
  }
  if (exp < 0) {
    *p++ = '0';
    *p++ = '.';
    for (int i = -1; i > exp; --i) *p++ = '0';
    std::memcpy(p, d, static_cast<std::size_t>(n));
    return p + n;
  }
  int whole = exp + 1;
  for (int i = 0; i < whole; ++i) *p++ = i < n ? d[i] : '0';
  if (n > whole) {
    *p++ = '.';
    std::memcpy(p, d + whole, static_cast<std::size_t>(n - whole));
    p += n - whole;
  }
  return p;
}

// The 15 significant digits of a (positive, from 1E-08 to below 1E+15) by one exact
// scaling: a times a power of ten of at most 22 is within 1/8 of the exact product, so
// its rounding is the exact rounding unless the product lies near a half. False then.
bool ScaledDigits(double a, char* d, int& n, int& exp) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (!(a >= 1e-8 && a < 1e15)) return false;
  int x;
  if (a >= 1) {
    x = 0;
    while (x < 14 && a >= kPow10[x + 1]) ++x;
  } else {
    x = -1;
    while (x > -8 && a * kPow10[-x] < 1) --x;
  }
  const double scaled = a * kPow10[14 - x];
  // Also catches an exponent guessed one off; the product then lies a decade away.
  if (!(scaled >= 1e14 && scaled < 1e15)) return false;
  const double floor = std::floor(scaled);
  const double fraction = scaled - floor;
  if (fraction > 0.375 && fraction < 0.625) return false;
  auto m = static_cast<std::uint64_t>(fraction >= 0.5 ? floor + 1 : floor);
  if (m == 1000000000000000u) {  // rounded up to the next power of ten
    d[0] = '1';
    n = 1;
    exp = x + 1;
    return true;
  }
  std::to_chars(d, d + kDoubleDigits, m);
  n = kDoubleDigits;
  while (n > 1 && d[n - 1] == '0') --n;
  exp = x;
  return true;
}

// The 15-digit rounding of a normal double from its shortest round-trip digits. When
// those are 15 or fewer they are the rounding itself (the precision guarantee of the
// format). With 16 or 17 the rounding is read off digit 16, except when the digits end
// exactly on a tie, where the shortest text cannot tell the side: false then.
bool ShortestDigits(double v, char* d, int& n, int& exp) {
  char sci[32];
  const char* const sciEnd = FloatChars::ShortestScientific(sci, sci + sizeof sci, v).ptr;
  const char* q = sci;
  if (*q == '-') ++q;
  n = 0;
  for (; q != sciEnd && *q != 'e'; ++q)
    if (*q != '.') d[n++] = *q;
  exp = 0;
  std::from_chars(q + 1 + (q[1] == '+'), sciEnd, exp);
  if (n <= kDoubleDigits) return true;
  if (n == kDoubleDigits + 1 && d[kDoubleDigits] == '5') return false;
  const bool up = d[kDoubleDigits] >= '5';
  n = kDoubleDigits;
  if (up) {
    int i = kDoubleDigits - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i < 0) {
      d[0] = '1';
      ++exp;
    } else {
      ++d[i];
    }
  }
  while (n > 1 && d[n - 1] == '0') --n;
  return true;
}

// A finite double as "%.15G" writes it. The correctly rounded 15-digit expansion is
// costly, so two cheaper exact routes are tried first; subnormals (whose shortest
// digits are not their 15-digit rounding) and ties take the full route.
char* WriteDouble15(char* p, char* end, double v) {
  char d[24];
  int n, exp;
  const double a = std::fabs(v);
  if (a == 0) {
    d[0] = '0';
    return LayoutGeneral(p, end, std::signbit(v), d, 1, 0);
  }
  if (ScaledDigits(a, d, n, exp) || (a >= std::numeric_limits<double>::min() && ShortestDigits(v, d, n, exp)))
    return LayoutGeneral(p, end, v < 0, d, n, exp);
  return WriteGeneral(p, end, v, kDoubleDigits);
}

// Sign, 17 digits, point and exponent; or "0.0000" and 15 digits.
constexpr std::size_t kNumberRoom = 40;

void AppendDouble(Sink& out, double v) {
  if (!std::isfinite(v)) {
    out.Put(DoubleToText(v));
    return;
  }
  char* p = out.Room(kNumberRoom);
  // Fifteen digits round the few doubles above 1.79769313486231E+308 up past the
  // largest double, a number no reader accepts; those keep all 17 digits.
  if (std::fabs(v) > 1.79769313486231e308) {
    out.Advance(static_cast<std::size_t>(WriteGeneral(p, p + kNumberRoom, v, 17) - p));
    return;
  }
  out.Advance(static_cast<std::size_t>(WriteDouble15(p, p + kNumberRoom, v) - p));
}

// Float texts keep the exact 7-digit rounding: 7 digits exceed what a float
// guarantees to round-trip, so its shortest digits are no shortcut.
void AppendFloat(Sink& out, float v) {
  if (!std::isfinite(v)) {
    out.Put(FloatToText(v));
    return;
  }
  char* p = out.Room(kNumberRoom);
  out.Advance(static_cast<std::size_t>(WriteGeneral(p, p + kNumberRoom, v, 7) - p));
}

// The text form of a scalar; the rare kinds go through ToText.
void AppendText(Sink& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::String: out.Put(*v.TryGet<std::string>()); break;
    case JsonType::Bool: out.Put(*v.TryGet<bool>() ? "True" : "False"); break;
    case JsonType::Int64: AppendInteger(out, *v.TryGet<std::int64_t>()); break;
    case JsonType::Int32: AppendInteger(out, *v.TryGet<std::int32_t>()); break;
    case JsonType::Int16: AppendInteger(out, *v.TryGet<std::int16_t>()); break;
    case JsonType::UInt8: AppendInteger(out, *v.TryGet<std::uint8_t>()); break;
    case JsonType::Int8: AppendInteger(out, *v.TryGet<std::int8_t>()); break;
    case JsonType::Double: AppendDouble(out, *v.TryGet<double>()); break;
    case JsonType::Float: AppendFloat(out, *v.TryGet<float>()); break;
    default: out.Put(ToText(v)); break;
  }
}

void AppendJsonString(Sink& out, std::string_view s) {
  // Worst case every character becomes a six-character escape.
  char* const start = out.Room(s.size() * 6 + 2);
  char* p = start;
  *p++ = '"';
  for (char c : s) {
    char escaped;
    switch (c) {
      case '\\': escaped = '\\'; break;
      case '\n': escaped = 'n'; break;
      case '\r': escaped = 'r'; break;
      case '\t': escaped = 't'; break;
      case '"': escaped = '"'; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          // Other control characters are not allowed raw in JSON text: a record
          // holding one could never be read back.
          static constexpr char kHex[] = "0123456789ABCDEF";
          *p++ = '\\';
          *p++ = 'u';
          *p++ = '0';
          *p++ = '0';
          *p++ = kHex[(c >> 4) & 0xF];
          *p++ = kHex[c & 0xF];
        } else {
          *p++ = c;
        }
        continue;
    }
    *p++ = '\\';
    *p++ = escaped;
  }
  *p++ = '"';
  out.Advance(static_cast<std::size_t>(p - start));
}

// JSON has no NaN or infinity: a bare word there makes the whole text unreadable, so
// a non-finite number is written as null, which readers take as "no value" (a saved
// clock of null reads as no time). The largest finite value would instead pass a
// made-up number on as if it had been measured.
bool IsNonFinite(const JsonValue& v) {
  if (const double* d = v.TryGet<double>()) return !std::isfinite(*d);
  if (const float* f = v.TryGet<float>()) return !std::isfinite(*f);
  return false;
}

// A scalar other than null, string and boolean in a JSON text.
void AppendJsonScalar(Sink& out, const JsonValue& v) {
  if (IsNonFinite(v))
    out.Put("null");
  else
    AppendText(out, v);
}

void WriteCompact(Sink& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::Object: {
      out.Put('{');
      bool first = true;
      for (const auto& [key, value] : *v.TryGet<JsonObject>()) {
        if (!first) out.Put(',');
        first = false;
        AppendJsonString(out, key);
        out.Put(':');
        WriteCompact(out, value);
      }
      out.Put('}');
      break;
    }
    case JsonType::Array: {
      out.Put('[');
      bool first = true;
      for (const JsonValue& e : *v.TryGet<JsonArray>()) {
        if (!first) out.Put(',');
        first = false;
        WriteCompact(out, e);
      }
      out.Put(']');
      break;
    }
    case JsonType::Null: out.Put("null"); break;
    case JsonType::String: AppendJsonString(out, *v.TryGet<std::string>()); break;
    case JsonType::Bool: out.Put(*v.TryGet<bool>() ? "true" : "false"); break;
    default: AppendJsonScalar(out, v); break;
  }
}

// Halves away from zero at 4 decimal places. Magnitudes this large have no fraction
// left to round, and scaling them could overflow to infinity.
double RoundTo4(double v) {
  if (!(std::fabs(v) < 1e16)) return v;
  return std::round(v * 10000.0) / 10000.0;
}

void Indent(Sink& out, std::int32_t depth, std::string_view step) {
  for (std::int32_t i = 0; i < depth; ++i) out.Put(step);
}

// The scalars of the indented writers; false for containers.
bool WriteIndentedScalar(Sink& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::Null: out.Put("null"); return true;
    case JsonType::String: AppendJsonString(out, *v.TryGet<std::string>()); return true;
    case JsonType::Double:
      if (IsNonFinite(v))
        out.Put("null");
      else
        AppendDouble(out, RoundTo4(*v.TryGet<double>()));
      return true;
    case JsonType::Bool: out.Put(*v.TryGet<bool>() ? "true" : "false"); return true;
    case JsonType::Object:
    case JsonType::Array: return false;
    default: AppendJsonScalar(out, v); return true;
  }
}

// Both indented JSON styles: commas ending lines, or leading the entries after the first.
void WriteIndented(Sink& out, const JsonValue& v, std::int32_t depth, bool leadingComma) {
  if (WriteIndentedScalar(out, v)) return;
  const std::string_view tab = JsonOperation::onetab;
  if (const JsonObject* o = v.TryGet<JsonObject>()) {
    if (o->Empty()) {
      out.Put("{}");
      return;
    }
    out.Put("{\n");
    std::size_t i = 0, count = o->Count();
    for (const auto& [key, value] : *o) {
      Indent(out, depth, tab);
      out.Put(tab);
      if (leadingComma && i > 0) out.Put(',');
      AppendJsonString(out, key);
      out.Put(": ");
      WriteIndented(out, value, depth + 1, leadingComma);
      out.Put((!leadingComma && i + 1 < count) ? ",\n" : "\n");
      ++i;
    }
    Indent(out, depth, tab);
    out.Put('}');
    return;
  }
  const JsonArray& a = *v.TryGet<JsonArray>();
  bool multiLine = false;
  for (const JsonValue& e : a) {
    if (e.IsArray() || e.IsObject() || (!leadingComma && e.IsString())) {
      multiLine = true;
      break;
    }
  }
  if (!multiLine) {
    out.Put('[');
    bool first = true;
    for (const JsonValue& e : a) {
      if (!first) out.Put(leadingComma ? "," : ", ");
      first = false;
      WriteIndented(out, e, depth + 1, leadingComma);
    }
    out.Put(']');
    return;
  }
  out.Put('[');
  std::size_t i = 0, count = a.Count();
  for (const JsonValue& e : a) {
    out.Put('\n');
    Indent(out, depth, tab);
    out.Put(tab);
    if (leadingComma && i > 0) out.Put(',');
    WriteIndented(out, e, depth + 1, leadingComma);
    if (!leadingComma && i + 1 < count) out.Put(',');
    ++i;
  }
  out.Put('\n');
  Indent(out, depth, tab);
  out.Put(']');
}

bool NeedsYamlQuotes(std::string_view s) {
  for (char c : s)
    for (char special : JsonOperation::strescape)
      if (c == special) return true;
  return false;
}

void WriteYaml(Sink& out, const JsonValue& v, std::int32_t depth) {
  const std::string_view step = JsonOperation::yamltab;
  if (const JsonObject* o = v.TryGet<JsonObject>()) {
    if (o->Empty()) {
      out.Put("{}");
      return;
    }
    for (const auto& [key, value] : *o) {
      out.Put('\n');
      Indent(out, depth, step);
      out.Put(step);
      out.Put(key);
      out.Put(": ");
      WriteYaml(out, value, depth + 1);
    }
    return;
  }
  if (const JsonArray* a = v.TryGet<JsonArray>()) {
    bool block = false;
    for (const JsonValue& e : *a) {
      if (e.IsArray() || e.IsObject()) {
        block = true;
        break;
      }
    }
    if (block) {
      for (const JsonValue& e : *a) {
        out.Put('\n');
        Indent(out, depth, step);
        out.Put(step);
        out.Put("- ");
        WriteYaml(out, e, depth + 1);
      }
      return;
    }
    out.Put('[');
    bool first = true;
    for (const JsonValue& e : *a) {
      if (!first) out.Put(", ");
      first = false;
      WriteIndented(out, e, depth + 1, false);
    }
    out.Put(']');
    return;
  }
  if (const std::string* s = v.TryGet<std::string>()) {
    if (NeedsYamlQuotes(*s))
      AppendJsonString(out, *s);
    else
      out.Put(*s);
    return;
  }
  WriteIndentedScalar(out, v);
}

}  // namespace

std::string JsonOperation::jsonString(std::string_view str) {
  Sink out(str.size() + 2);
  AppendJsonString(out, str);
  return out.Take();
}

std::string JsonOperation::objectToJson(const JsonValue& obj) {
  Sink out(kInitialCapacity);
  WriteCompact(out, obj);
  return out.Take();
}

std::string JsonOperation::objectToFormatJson(const JsonValue& obj, std::int32_t tabdepth) {
  Sink out(kInitialCapacity);
  WriteIndented(out, obj, tabdepth, false);
  return out.Take();
}

std::string JsonOperation::objectToFormatJsonFistComma(const JsonValue& obj, std::int32_t tabdepth) {
  Sink out(kInitialCapacity);
  WriteIndented(out, obj, tabdepth, true);
  return out.Take();
}

std::string JsonOperation::objectToYaml(const JsonValue& obj, std::int32_t tabdepth) {
  Sink out(kInitialCapacity);
  WriteYaml(out, obj, tabdepth);
  return out.Take();
}

}  // namespace Orvek::Utility
