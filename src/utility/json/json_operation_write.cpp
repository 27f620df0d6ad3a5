// The JSON and YAML writers. Every writer appends into one string; numbers are
// formatted in place with the same text as ToText.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "utility/format.h"
#include "utility/json/json_operation.h"

namespace Orvek::Utility {

namespace {

// Only a starting size; Sink grows past it as needed.
constexpr std::size_t kInitialCapacity = 1024;

// An append-only text buffer. Growing the string by doubling and writing through a
// raw pointer avoids the per-append bookkeeping of std::string.
class Sink {
 public:
  // The string is resized, not reserved, so that writing through data_ stays within its size. Its
  // size is therefore the room available, and len_ tells how much of it is text.
  explicit Sink(std::size_t capacity) {
    buf_.resize(capacity);
    data_ = buf_.data();
  }

  // Room for n more characters at the returned position; Advance() commits them.
  char* Room(std::size_t n) {
    // The returned pointer holds only until the next call that may grow the buffer.
    if (len_ + n > buf_.size()) [[unlikely]]
      Grow(n);
    return data_ + len_;
  }
  // n must not exceed what was last asked of Room, as nothing is checked here.
  void Advance(std::size_t n) { len_ += n; }

  void Put(char c) {
    *Room(1) = c;
    ++len_;
  }
  // s must not point into this sink's own buffer, since growing would free the characters before
  // they are copied.
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    len_ += s.size();
  }
  // Cuts off the unused room and moves the string out. The sink must not be used afterwards,
  // because data_ is not refreshed.
  std::string Take() {
    buf_.resize(len_);
    return std::move(buf_);
  }

 private:
  // Doubling keeps the total copying proportional to the output, and the second operand covers one
  // large append: with 1024 bytes of room, 1000 used and 2000 wanted, the new size is max(2048,
  // 3000) = 3000.
  [[gnu::noinline]] void Grow(std::size_t n) {
    buf_.resize(std::max(buf_.size() * 2, len_ + n));
    data_ = buf_.data();
  }

  std::string buf_;
  // Caches buf_.data() and must be set again after each resize that may move the buffer.
  char* data_ = nullptr;
  std::size_t len_ = 0;
};

template <class Int>
void AppendInteger(Sink& out, Int v) {
  // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room. Its 8-bit overloads print numbers too, not characters.
  char* p = out.Room(24);
  out.Advance(static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p));
}

// General format with `digits` significant digits: the text of "%.*G", which
// std::to_chars gives with a lower-case exponent mark.
template <class Real>
void AppendGeneral(Sink& out, Real v, int digits) {
  // to_chars would spell these "inf" or "nan"; DoubleToText supplies the text instead.
  if (!std::isfinite(v)) {
    out.Put(DoubleToText(static_cast<double>(v)));
    return;
  }
  constexpr std::size_t kRoom = 32;  // sign, 17 digits, point, exponent
  char* p = out.Room(kRoom);
  char* end = std::to_chars(p, p + kRoom, v, std::chars_format::general, digits).ptr;
  // The value is finite, so an "e" can only be the exponent mark: 1e+20 becomes 1E+20.
  for (char* q = p; q != end; ++q)
    if (*q == 'e') *q = 'E';
  out.Advance(static_cast<std::size_t>(end - p));
}

// The text form of a scalar; the rare kinds go through ToText.
void AppendText(Sink& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::String: out.Put(*v.TryGet<std::string>()); break;
    // Capitalised as plain text; the JSON writers handle booleans themselves and write them in
    // lower case.
    case JsonType::Bool: out.Put(*v.TryGet<bool>() ? "True" : "False"); break;
    case JsonType::Int64: AppendInteger(out, *v.TryGet<std::int64_t>()); break;
    case JsonType::Int32: AppendInteger(out, *v.TryGet<std::int32_t>()); break;
    case JsonType::Int16: AppendInteger(out, *v.TryGet<std::int16_t>()); break;
    case JsonType::UInt8: AppendInteger(out, *v.TryGet<std::uint8_t>()); break;
    case JsonType::Int8: AppendInteger(out, *v.TryGet<std::int8_t>()); break;
    // At 15 digits 0.30000000000000004 is written as 0.3, so a double that needs 16 or 17 digits
    // does not read back exactly.
    case JsonType::Double: AppendGeneral(out, *v.TryGet<double>(), 15); break;
    case JsonType::Float: AppendGeneral(out, *v.TryGet<float>(), 7); break;
    default: out.Put(ToText(v)); break;
  }
}

void AppendJsonString(Sink& out, std::string_view s) {
  // Worst case every character doubles.
  char* const start = out.Room(s.size() * 2 + 2);
  // Characters go straight through p, and only those written are committed at the end. For a"b the
  // room is 3 * 2 + 2 = 8 and 6 characters are used, quotes and backslash included.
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
      // The continue belongs to the for loop and skips the backslash below. Bytes of multi-byte
      // UTF-8 characters come this way and are copied unchanged.
      default: *p++ = c; continue;
    }
    *p++ = '\\';
    *p++ = escaped;
  }
  *p++ = '"';
  out.Advance(static_cast<std::size_t>(p - start));
}

// Recurses once per nesting level and adds no whitespace. Doubles keep their 15 digits here, while
// the indented writers round them to 4 decimals.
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
    default: AppendText(out, v); break;
  }
}

// Halves away from zero at 4 decimal places. Magnitudes this large have no fraction
// left to round, and scaling them could overflow to infinity.
double RoundTo4(double v) {
  // Written as a negated "less than" so that NaN, which fails every comparison, is returned as it
  // is too. Otherwise 1.23456 scales to 12345.6, rounds to 12346 and gives 1.2346.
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
    // Only Double is rounded; a Float falls to the default case and keeps its 7 digits.
    case JsonType::Double: AppendGeneral(out, RoundTo4(*v.TryGet<double>()), 15); return true;
    case JsonType::Bool: out.Put(*v.TryGet<bool>() ? "true" : "false"); return true;
    case JsonType::Object:
    case JsonType::Array: return false;
    default: AppendText(out, v); return true;
  }
}

// Both indented JSON styles: commas ending lines, or leading the entries after the first.
void WriteIndented(Sink& out, const JsonValue& v, std::int32_t depth, bool leadingComma) {
  // False means that nothing has been written and v is an object or an array.
  if (WriteIndentedScalar(out, v)) return;
  const std::string_view tab = JsonOperation::onetab;
  if (const JsonObject* o = v.TryGet<JsonObject>()) {
    if (o->Empty()) {
      out.Put("{}");
      return;
    }
    // The opening brace goes where the output stands, without indentation; depth affects only the
    // lines after it. Entries sit one step deeper than the closing brace.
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
  // Scalars and objects have returned by now, so the pointer cannot be null.
  const JsonArray& a = *v.TryGet<JsonArray>();
  bool multiLine = false;
  for (const JsonValue& e : a) {
    // A nested container forces one element per line in both styles, a string only in the
    // trailing-comma style. So ["a","b"] stays on one line with leading commas but is split
    // otherwise.
    if (e.IsArray() || e.IsObject() || (!leadingComma && e.IsString())) {
      multiLine = true;
      break;
    }
  }
  // Empty arrays come this way as well and give "[]".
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
    // Each element starts its own line, whereas object entries end theirs; hence the extra newline
    // before the closing bracket.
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
    // Each entry begins with a newline, so a nested object starts on the line below its key and no
    // newline ends the output. A non-empty object at the top makes the text begin with a newline.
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
    // Arrays holding a container become a list of "- " lines; the others, empty ones included,
    // stay in brackets on one line.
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
      // The elements are all scalars here, so depth has no effect, and strings are quoted whether
      // or not NeedsYamlQuotes would ask for it.
      WriteIndented(out, e, depth + 1, false);
    }
    out.Put(']');
    return;
  }
  if (const std::string* s = v.TryGet<std::string>()) {
    if (NeedsYamlQuotes(*s)) AppendJsonString(out, *s);
    else out.Put(*s);
    return;
  }
  // Containers were handled above, so the result can be ignored.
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

// tabdepth is the level at which the text will be embedded: it shifts every line but the first.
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
