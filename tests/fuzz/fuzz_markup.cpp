// Markup expansion, attribute parsing and the rich-text cuts on arbitrary bytes.
// Input: two bytes for the cut (start, length as signed bytes), then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/log.h"
#include "commands/rich_text_extension.h"

using namespace Orvek::Utility;

namespace {

// Runs the markup functions on arbitrary bytes and aborts when one of their promises fails. Setup
// registers three tags once per process, then every input goes through expansion, attribute
// parsing, an encode and decode round trip, and the cuts. This check of strict UTF-8 decides how
// much may be asked of the cuts: well-formed text must stay well-formed, while for broken input
// only the size and length checks apply.
bool ValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() - i < n) return false;
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Smallest code point for each sequence length, which rejects overlong forms: E0 80 80 has a
    // valid shape but decodes to 0, below the 0x800 needed for three bytes.
    const char32_t min[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < min[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n;
  }
  return true;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

void Setup() {
  SetLogSink([](LogLevel, const std::string&) {});
  // The three handlers cover different outcomes: "f" formats positional arguments that may be
  // absent, "v" puts the value back inside angle brackets, and "n" returns no replacement.
  RichTextExtension::AddMarkupTag("f", [](const std::string&, const std::string&, const MarkupParams& p,
                                          ContextRef) -> std::optional<std::string> {
    return RichTextExtension::ProcArgAndEnc("{0}|{1:D2}|{2,-3}", &p);
  });
  RichTextExtension::AddMarkupTag("v", [](const std::string& value, const std::string&, const MarkupParams&,
                                          ContextRef) -> std::optional<std::string> {
    return "<" + value + ">";
  });
  RichTextExtension::AddMarkupTag("n", [](const std::string&, const std::string&, const MarkupParams&,
                                          ContextRef) -> std::optional<std::string> { return std::nullopt; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size < 2) return 0;
  // Reading the byte as signed reaches negative positions too: 0xFF becomes -1, and the range is
  // -128 to 127.
  const int start = static_cast<std::int8_t>(data[0]);
  const int length = static_cast<std::int8_t>(data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const bool utf8 = ValidUtf8(text);

  try {
    const std::string expanded = RichTextExtension::ProcessMarkup(text);
    (void)expanded;
  } catch (const Error&) {
    // A negative start or length in an attribute is raised to the caller by design.
  }
  const MarkupParams params = RichTextExtension::GetParams(text);
  // Compares addresses, not values, so a name stored twice would fail: Find can return only one of
  // the two entries.
  for (const auto& [name, value] : params) Check(params.Find(name) == &value);
  Check(RichTextExtension::xmlDecode(RichTextExtension::xmlEncode(text)) == text);

  const auto& ui = RichTextExtension::UiSupportedTags();
  const std::string removed = RichTextExtension::RemoveMarkup(text, ui);
  const std::string cut = RichTextExtension::Substring(text, start, length, ui);
  const int visible = RichTextExtension::Length(text, ui);
  Check(visible >= 0 && removed.size() <= text.size());
  if (utf8) Check(ValidUtf8(removed) && ValidUtf8(cut));
  if (length == 0) Check(cut.empty());
  return 0;
}
