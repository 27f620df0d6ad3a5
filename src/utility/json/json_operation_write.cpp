// The JSON and YAML writers. Every writer appends into one string; numbers are
// formatted in place with the same text as ToText.
#include <charconv>
#include <cmath>

#include "utility/format.h"
#include "utility/json/json_operation.h"

namespace Orvek::Utility {

namespace {

template <class Int>
void AppendInteger(std::string& out, Int v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// General format with `digits` significant digits: the text of "%.*G", which
// std::to_chars gives with a lower-case exponent mark.
template <class Real>
void AppendGeneral(std::string& out, Real v, int digits) {
  if (!std::isfinite(v)) {
    out += DoubleToText(static_cast<double>(v));
    return;
  }
  char buf[48];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buf, r.ptr);
}

// The text form of a scalar; the rare kinds go through ToText.
void AppendText(std::string& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::String: out += *v.TryGet<std::string>(); break;
    case JsonType::Bool: out += *v.TryGet<bool>() ? "True" : "False"; break;
    case JsonType::Int64: AppendInteger(out, *v.TryGet<std::int64_t>()); break;
    case JsonType::Int32: AppendInteger(out, *v.TryGet<std::int32_t>()); break;
    case JsonType::Int16: AppendInteger(out, *v.TryGet<std::int16_t>()); break;
    case JsonType::UInt8: AppendInteger(out, *v.TryGet<std::uint8_t>()); break;
    case JsonType::Int8: AppendInteger(out, *v.TryGet<std::int8_t>()); break;
    case JsonType::Double: AppendGeneral(out, *v.TryGet<double>(), 15); break;
    case JsonType::Float: AppendGeneral(out, *v.TryGet<float>(), 7); break;
    default: out += ToText(v); break;
  }
}

void AppendJsonString(std::string& out, std::string_view s) {
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char* escape;
    switch (s[i]) {
      case '\\': escape = "\\\\"; break;
      case '\n': escape = "\\n"; break;
      case '\r': escape = "\\r"; break;
      case '\t': escape = "\\t"; break;
      case '"': escape = "\\\""; break;
      default: continue;
    }
    out.append(s.data() + run, i - run);
    out.append(escape, 2);
    run = i + 1;
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

void WriteCompact(std::string& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, value] : *v.TryGet<JsonObject>()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        WriteCompact(out, value);
      }
      out += '}';
      break;
    }
    case JsonType::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& e : *v.TryGet<JsonArray>()) {
        if (!first) out += ',';
        first = false;
        WriteCompact(out, e);
      }
      out += ']';
      break;
    }
    case JsonType::Null: out += "null"; break;
    case JsonType::String: AppendJsonString(out, *v.TryGet<std::string>()); break;
    case JsonType::Bool: out += *v.TryGet<bool>() ? "true" : "false"; break;
    default: AppendText(out, v); break;
  }
}

// Halves away from zero at 4 decimal places. Magnitudes this large have no fraction
// left to round, and scaling them could overflow to infinity.
double RoundTo4(double v) {
  if (!(std::fabs(v) < 1e16)) return v;
  return std::round(v * 10000.0) / 10000.0;
}

void Indent(std::string& out, std::int32_t depth, std::string_view step) {
  for (std::int32_t i = 0; i < depth; ++i) out += step;
}

// The scalars of the indented writers; false for containers.
bool WriteIndentedScalar(std::string& out, const JsonValue& v) {
  switch (v.Type()) {
    case JsonType::Null: out += "null"; return true;
    case JsonType::String: AppendJsonString(out, *v.TryGet<std::string>()); return true;
    case JsonType::Double: AppendGeneral(out, RoundTo4(*v.TryGet<double>()), 15); return true;
    case JsonType::Bool: out += *v.TryGet<bool>() ? "true" : "false"; return true;
    case JsonType::Object:
    case JsonType::Array: return false;
    default: AppendText(out, v); return true;
  }
}

// Both indented JSON styles: commas ending lines, or leading the entries after the first.
void WriteIndented(std::string& out, const JsonValue& v, std::int32_t depth, bool leadingComma) {
  if (WriteIndentedScalar(out, v)) return;
  const std::string_view tab = JsonOperation::onetab;
  if (const JsonObject* o = v.TryGet<JsonObject>()) {
    if (o->Empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    std::size_t i = 0, count = o->Count();
    for (const auto& [key, value] : *o) {
      Indent(out, depth, tab);
      out += tab;
      if (leadingComma && i > 0) out += ',';
      AppendJsonString(out, key);
      out += ": ";
      WriteIndented(out, value, depth + 1, leadingComma);
      out += (!leadingComma && i + 1 < count) ? ",\n" : "\n";
      ++i;
    }
    Indent(out, depth, tab);
    out += '}';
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
    out += '[';
    bool first = true;
    for (const JsonValue& e : a) {
      if (!first) out += leadingComma ? "," : ", ";
      first = false;
      WriteIndented(out, e, depth + 1, leadingComma);
    }
    out += ']';
    return;
  }
  out += '[';
  std::size_t i = 0, count = a.Count();
  for (const JsonValue& e : a) {
    out += '\n';
    Indent(out, depth, tab);
    out += tab;
    if (leadingComma && i > 0) out += ',';
    WriteIndented(out, e, depth + 1, leadingComma);
    if (!leadingComma && i + 1 < count) out += ',';
    ++i;
  }
  out += '\n';
  Indent(out, depth, tab);
  out += ']';
}

bool NeedsYamlQuotes(std::string_view s) {
  for (char c : s)
    for (char special : JsonOperation::strescape)
      if (c == special) return true;
  return false;
}

void WriteYaml(std::string& out, const JsonValue& v, std::int32_t depth) {
  const std::string_view step = JsonOperation::yamltab;
  if (const JsonObject* o = v.TryGet<JsonObject>()) {
    if (o->Empty()) {
      out += "{}";
      return;
    }
    for (const auto& [key, value] : *o) {
      out += '\n';
      Indent(out, depth, step);
      out += step;
      out += key;
      out += ": ";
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
        out += '\n';
        Indent(out, depth, step);
        out += step;
        out += "- ";
        WriteYaml(out, e, depth + 1);
      }
      return;
    }
    out += '[';
    bool first = true;
    for (const JsonValue& e : *a) {
      if (!first) out += ", ";
      first = false;
      WriteIndented(out, e, depth + 1, false);
    }
    out += ']';
    return;
  }
  if (const std::string* s = v.TryGet<std::string>()) {
    if (NeedsYamlQuotes(*s)) AppendJsonString(out, *s);
    else out += *s;
    return;
  }
  WriteIndentedScalar(out, v);
}

}  // namespace

std::string JsonOperation::jsonString(std::string_view str) {
  std::string out;
  out.reserve(str.size() + 2);
  AppendJsonString(out, str);
  return out;
}

std::string JsonOperation::objectToJson(const JsonValue& obj) {
  std::string out;
  out.reserve(256);
  WriteCompact(out, obj);
  return out;
}

std::string JsonOperation::objectToFormatJson(const JsonValue& obj, std::int32_t tabdepth) {
  std::string out;
  out.reserve(256);
  WriteIndented(out, obj, tabdepth, false);
  return out;
}

std::string JsonOperation::objectToFormatJsonFistComma(const JsonValue& obj, std::int32_t tabdepth) {
  std::string out;
  out.reserve(256);
  WriteIndented(out, obj, tabdepth, true);
  return out;
}

std::string JsonOperation::objectToYaml(const JsonValue& obj, std::int32_t tabdepth) {
  std::string out;
  out.reserve(256);
  WriteYaml(out, obj, tabdepth);
  return out;
}

}  // namespace Orvek::Utility
