/*
 * Finds angle-bracket tags in text, expands the registered ones through handlers, and cuts or
 * measures rich text without counting supported tags. makupRegex locates a tag and inmarkRegex
 * splits off its name; ProcessMarkup, Substring and RemoveMarkup are built on this pair. During
 * expansion the rest of the tag goes through GetParams to the handler, which can call
 * ProcArgAndEnc to fill a template; that runs attribute values through ProcessMarkup again, so
 * expansion can nest. The registry is the shared mutable state, and a tag must be registered
 * before a text that uses it is expanded.
 */
#include "commands/rich_text_extension.h"

#include <cstdint>
#include <limits>

#include "base/errors.h"
#include "base/format.h"
#include "base/json/json_operation.h"
#include "base/log.h"
#include "base/text_codec.h"
#include "base/utf8.h"

namespace Orvek::Utility {

namespace {

// Length in bytes of the character at i (1 for a byte that starts no well-formed
// sequence, which reads as U+FFFD).
std::size_t CharLength(std::string_view s, std::size_t i, char32_t* codePoint = nullptr) {
  const auto ch = Utf8::Decode(s, i);
  if (codePoint) *codePoint = ch.codePoint;
  return ch.length;
}

// Byte offset of character number n (the end when the text is shorter).
std::size_t CharOffset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += CharLength(s, i);
  return i;
}

// The white space of regular expressions' \s: \t \n \v \f \r, U+0085 and the Unicode
// separators (Zs, Zl, Zp).
bool IsRegexSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Builds the result in one pass and resumes after each hit, so inserted text is not searched
// again; replacing "&" by "&amp;" would otherwise never end. from must not be empty, or pos would
// stop advancing.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(s, pos, hit - pos);
    out.append(to);
  }
  // A hit always moves pos beyond 0, so 0 means there was none and s can stay as it is.
  if (pos == 0) return;
  out.append(s, pos);
  s = std::move(out);
}

// A function-local static is built on first use, so a registration made during static
// initialisation elsewhere still finds a live map.
std::map<std::string, replaceMarkup, std::less<>>& Registry() {
  static std::map<std::string, replaceMarkup, std::less<>> registTag;
  return registTag;
}

// A markup attribute read as a number the way every handler argument is.
std::int32_t MarkupInt(const std::string& text) {
  // The value is expanded first, so a number may itself come from a tag written as "&lt;...&gt;"
  // in the attribute. The expansion runs with an empty context.
  return JsonOperation::objectToInt(JsonValue(RichTextExtension::ProcessMarkup(text)), 0);
}

}  // namespace

// ---- MarkupParams ----

MarkupParams::MarkupParams(std::initializer_list<Entry> entries) {
  for (const auto& [name, value] : entries) Set(name, value);
}

void MarkupParams::Set(std::string_view name, std::string value) {
  auto it = index_.find(name);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The index stores positions in entries_, not pointers, so growth of the vector does not upset
  // it. Entries are never removed, which keeps the positions right; the size is taken before the
  // append and so is the new entry's position.
  index_.emplace(std::string(name), entries_.size());
  entries_.emplace_back(std::string(name), std::move(value));
}

const std::string* MarkupParams::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

const std::string& MarkupParams::At(std::string_view name) const {
  if (const std::string* v = Find(name)) return *v;
  throw KeyNotFoundError("The given key '" + std::string(name) + "' was not present in the dictionary.");
}

// ---- Scanners ----

std::optional<RichTextExtension::MarkupMatch> RichTextExtension::makupRegex(std::string_view text, std::size_t start) {
  std::size_t i = start;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t stop = text.find_first_of(">\n", open + 1);
    if (stop == std::string_view::npos) return std::nullopt;
    // The content may hold further "<" characters: in "a<b<c>" the match starts at offset 1, has
    // length 5 and content "b<c".
    if (text[stop] == '>') return MarkupMatch{open, stop - open + 1, text.substr(open + 1, stop - open - 1)};
    // A line feed ends every "<" before it as well: none of them can reach a ">".
    i = stop + 1;
  }
  return std::nullopt;
}

RichTextExtension::TagName RichTextExtension::inmarkRegex(std::string_view content) {
  TagName name;
  std::size_t i = 0;
  if (!content.empty() && content[0] == '/') {
    name.closing = true;
    i = 1;
  }
  const std::size_t begin = i;
  while (i < content.size()) {
    char32_t c;
    const std::size_t n = CharLength(content, i, &c);
    if (c == U'=' || IsRegexSpace(c)) break;
    i += n;
  }
  name.tag = content.substr(begin, i - begin);
  // The length includes the slash, so the caller can cut the attributes off right behind it: "/b"
  // gives tag "b" and length 2, "color=red" gives "color" and 5.
  name.length = i;
  return name;
}

const std::vector<std::string>& RichTextExtension::UiSupportedTags() {
  static const std::vector<std::string> tags{"color", "size", "b", "i", "material", "quad"};
  return tags;
}

// ---- Markup expansion ----

void RichTextExtension::AddMarkupTag(std::string tag, replaceMarkup func) {
  Registry().insert_or_assign(std::move(tag), std::move(func));
}

std::string RichTextExtension::ProcessMarkup(std::string_view text, ContextRef context) {
  std::string out;
  std::size_t copied = 0;  // text before this offset is already in out
  std::size_t p = 0;
  while (auto m = makupRegex(text, p)) {
    // p moves on before the handler is looked up, so both continue paths below make progress. They
    // leave copied alone, and the skipped tag goes out unchanged with the next stretch of plain
    // text.
    p = m->index + m->length;
    const TagName name = inmarkRegex(m->content);
    const std::string tag(name.tag);
    replaceMarkup handler;
    {
      auto& registry = Registry();
      auto it = registry.find(tag);
      if (it == registry.end()) continue;
      // A copy: the handler may register tags, even replace itself, while it runs.
      handler = it->second;
    }
    std::string_view attributes = m->content.substr(name.length);
    // The slash of a self-closing tag must go before parsing, or GetParams would take it for an
    // attribute name or for the end of an unquoted value.
    if (!attributes.empty() && attributes.back() == '/') attributes.remove_suffix(1);
    const std::string value(m->content);
    std::optional<std::string> replacement = handler(value, tag, GetParams(attributes), context);
    if (!replacement) continue;
    out.append(text, copied, m->index - copied);
    out.append(*replacement);
    copied = p;
  }
  // A replaced tag ends at offset 2 or later, so 0 means that nothing was replaced.
  if (copied == 0) return std::string(text);
  out.append(text, copied);
  return out;
}

// ---- Attributes ----

void RichTextExtension::passSpace(std::string_view param, std::size_t& i) {
  while (i < param.size() && (param[i] == ' ' || param[i] == '\t')) ++i;
}

std::string RichTextExtension::getId(std::string_view param, std::size_t& i) {
  // The clamp keeps substr from throwing when a caller passes an i beyond the end.
  const std::size_t begin = std::min(i, param.size());
  std::size_t end = begin;
  while (end < param.size() && param[end] != ' ' && param[end] != '=') ++end;
  i = end;
  return xmlDecode(param.substr(begin, end - begin));
}

std::string RichTextExtension::getValue(std::string_view param, std::size_t& i) {
  if (i >= param.size()) return std::string();
  const char quote = param[i];
  // An unquoted value follows the rules of a name: it ends at a space or "=".
  if (quote != '"' && quote != '\'') return getId(param, i);
  std::string raw;
  std::size_t k = i + 1;
  while (k < param.size() && param[k] != quote) {
    // A backslash keeps the next character from ending the value, but both stay in the result:
    // "a\"b" in double quotes reads as a\"b, backslash included.
    if (param[k] == '\\' && k + 1 < param.size()) {
      raw += param[k];
      ++k;
    }
    raw += param[k];
    ++k;
  }
  // Without a closing quote the value runs to the end of the text.
  i = k < param.size() ? k + 1 : param.size();
  // Decoding waits until the closing quote is found, so "&quot;" can stand inside a double-quoted
  // value without ending it.
  return xmlDecode(raw);
}

// Traced on " a=1 b": the blank is skipped, "a" is read up to offset 2, the value "1" ends at 4,
// the separator is stepped over to 5, and "b", having no "=", gets an empty value.
MarkupParams RichTextExtension::GetParams(std::string_view param) {
  MarkupParams result;
  std::size_t i = 0;
  while (i < param.size()) {
    passSpace(param, i);
    // Trailing blanks are no attribute.
    if (i >= param.size()) break;
    std::string name = getId(param, i);
    passSpace(param, i);
    if (i < param.size() && param[i] == '=') {
      ++i;
      std::string value = getValue(param, i);
      result.Set(name, std::move(value));
      // At the end of the text this leaves i one past the size, which the loop condition accepts.
      ++i;  // the separator after the value
    } else {
      result.Set(name, std::string());
    }
  }
  return result;
}

std::string RichTextExtension::xmlDecode(std::string_view src) {
  std::string s(src);
  if (s.find('&') == std::string::npos) return s;
  ReplaceAll(s, "&lt;", "<");
  ReplaceAll(s, "&gt;", ">");
  ReplaceAll(s, "&quot;", "\"");
  ReplaceAll(s, "&apos;", "'");
  // The ampersand comes last so that text is decoded only once: "&amp;lt;" becomes "&lt;", not
  // "<".
  ReplaceAll(s, "&amp;", "&");
  return s;
}

std::string RichTextExtension::xmlEncode(std::string_view src) {
  std::string s(src);
  // The ampersand comes first, or the ones brought in by the other replacements would be encoded
  // again.
  ReplaceAll(s, "&", "&amp;");
  ReplaceAll(s, "<", "&lt;");
  ReplaceAll(s, ">", "&gt;");
  ReplaceAll(s, "\"", "&quot;");
  ReplaceAll(s, "'", "&apos;");
  return s;
}

// ---- Handler toolkit ----

JsonValue RichTextExtension::ProcArg(const MarkupParams& param, std::string_view aname) {
  std::string text = ProcessMarkup(param.At(aname));
  // With arg0="12" and arg0type="int" the result holds the number 12 instead of text, so number
  // formats in the template can apply. Other type names leave it a string.
  if (const std::string* type = param.Find(std::string(aname) + "type")) {
    if (*type == "int") return JsonValue(JsonOperation::objectToInt(JsonValue(text), 0));
    if (*type == "float") return JsonValue(JsonOperation::objectToFloat(JsonValue(text), 0.0f));
  }
  return JsonValue(std::move(text));
}

std::string RichTextExtension::ProcArgAndEnc(std::string_view replace, const MarkupParams* param) {
  if (!param) return std::string(replace);
  try {
    std::string text(replace);
    // Without "arg0" the template is not formatted at all, so its braces stay as written. The loop
    // stops at the first gap: with arg0 and arg2 alone, only arg0 is passed.
    if (param->Contains("arg0")) {
      std::vector<JsonValue> args;
      for (int n = 0; n < 6; ++n) {
        const std::string name = "arg" + std::to_string(n);
        if (!param->Contains(name)) break;
        args.push_back(ProcArg(*param, name));
      }
      text = FormatList(replace, args);
    }
    // Cutting comes before encoding, so an escape such as "%20" is never split. "start" is applied
    // before "length", so the length counts from the new beginning.
    if (const std::string* start = param->Find("start")) {
      const std::int32_t s = MarkupInt(*start);
      if (s < 0) throw ArgumentOutOfRangeError("StartIndex cannot be less than zero.", "startIndex");
      const std::size_t at = CharOffset(text, static_cast<std::size_t>(s));
      text = at < text.size() ? text.substr(at) : std::string();
    }
    if (const std::string* length = param->Find("length")) {
      const std::int32_t n = MarkupInt(*length);
      if (n < 0) throw ArgumentOutOfRangeError("Length cannot be less than zero.", "length");
      // CharOffset never goes past the end, so this resize can only shorten the text.
      text.resize(CharOffset(text, static_cast<std::size_t>(n)));
    }
    if (const std::string* enc = param->Find("enc")) {
      if (*enc == "url") {
        text = Platform::PercentEncode(text);
      } else if (*enc == "url2") {
        // The second pass encodes the percent signs of the first: a space becomes "%20" and then
        // "%2520".
        text = Platform::PercentEncode(Platform::PercentEncode(text));
      } else if (*enc == "base64") {
        text = Platform::Base64Encode(text);
      } else if (*enc == "json") {
        const std::string quoted = JsonOperation::jsonString(text);
        // Only the inside of the quoted string is kept, so the template has to supply the quotes
        // around it.
        text = quoted.substr(1, quoted.size() - 2);
      }
    }
    return text;
  } catch (const FormatError& e) {
    Log::Error(std::string_view(e.what()));
    return std::string();
  }
}

// ---- Rich-text utilities ----

bool RichTextExtension::IsSupportedTag(std::string_view tag, const std::vector<std::string>& supportedTags) {
  for (const std::string& t : supportedTags) {
    if (t == tag) return true;
  }
  return false;
}

void RichTextExtension::StartTags(std::string& outstr, const TagStack& tagstack) {
  for (const auto& [name, content] : tagstack) {
    outstr += '<';
    outstr += content;
    outstr += '>';
  }
}

void RichTextExtension::EndTags(std::string& outstr, const TagStack& tagstack) {
  for (auto it = tagstack.rbegin(); it != tagstack.rend(); ++it) {
    outstr += "</";
    outstr += it->first;
    outstr += '>';
  }
}

// Supported tags cost nothing, and those met before the start are only remembered on the stack.
// With "b" supported, "a<b>bcd</b>" from 2 with length 1 skips "a" and "b", reopens the tag at
// "c", stops as remaining reaches 0 and closes it: "<b>c</b>".
std::string RichTextExtension::Substring(std::string_view text, int startIndex, int length,
                                         const std::vector<std::string>& supportedTags) {
  if (length == 0) return std::string();
  std::int64_t remaining = length < 0 ? std::numeric_limits<std::int64_t>::max() : length;
  std::int64_t skip = startIndex < 0 ? 0 : startIndex;
  // A start of 0 is not the same as a negative one: tags then wait for the first visible
  // character, so "<b></b>x" gives "x" from 0 but is returned whole from -1.
  bool started = startIndex < 0;
  TagStack stack;
  std::string out;

  // One visible character (bytes [at, at + n)).
  const auto visible = [&](std::size_t at, std::size_t n) {
    if (!started) {
      if (skip > 0) {
        --skip;
        return;
      }
      StartTags(out, stack);
      started = true;
    }
    out.append(text, at, n);
    --remaining;
  };

  std::size_t i = 0;
  auto tag = makupRegex(text, 0);
  while (i < text.size() && remaining > 0) {
    // tag is the next tag at or after i and is searched for again only once it has been passed,
    // which avoids a new scan per character.
    if (!tag || tag->index != i) {
      const std::size_t n = CharLength(text, i);
      visible(i, n);
      i += n;
      continue;
    }
    const std::size_t end = tag->index + tag->length;
    const TagName name = inmarkRegex(tag->content);
    if (IsSupportedTag(name.tag, supportedTags)) {
      if (!name.closing) {
        if (started) out.append(text, tag->index, tag->length);
        // The full content is kept so that a reopened tag has its attributes again; the name alone
        // serves to close it.
        stack.emplace_back(std::string(name.tag), std::string(tag->content));
      } else if (!stack.empty() && stack.back().first == name.tag) {
        if (started) out.append(text, tag->index, tag->length);
        stack.pop_back();
      }
      i = end;
    } else {
      // A tag the label does not understand is shown as it is written.
      while (i < end && remaining > 0) {
        const std::size_t n = CharLength(text, i);
        visible(i, n);
        i += n;
      }
    }
    // i falls short of end only when the limit was reached inside an unsupported tag, and then the
    // outer loop ends as well.
    if (i >= end) tag = makupRegex(text, end);
  }
  // Nothing was written when the start lies beyond the text, so nothing needs closing.
  if (started) EndTags(out, stack);
  return out;
}

std::string RichTextExtension::RemoveMarkup(std::string_view text, const std::vector<std::string>& supportedTags) {
  std::string out;
  std::size_t p = 0;
  while (auto m = makupRegex(text, p)) {
    out.append(text, p, m->index - p);
    // The name comes without its slash, so one lookup covers opening and closing tags. An
    // unsupported tag is copied whole, just as Substring shows it.
    if (!IsSupportedTag(inmarkRegex(m->content).tag, supportedTags)) out.append(text, m->index, m->length);
    p = m->index + m->length;
  }
  out.append(text, p);
  return out;
}

int RichTextExtension::Length(std::string_view text, const std::vector<std::string>& supportedTags) {
  const std::size_t n = Utf8::Count(RemoveMarkup(text, supportedTags));
  // The clamp comes before the cast, because a count above the int range would not survive the
  // conversion.
  return n > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                        : static_cast<int>(n);
}

}  // namespace Orvek::Utility
