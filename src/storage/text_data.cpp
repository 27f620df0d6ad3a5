#include "storage/text_data.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "base/errors.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "platform/resource_store.h"
#include "platform/system_info.h"

namespace Orvek {
namespace {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using Table = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

constexpr std::string_view kOpen = "【";
constexpr std::string_view kClose = "】";
constexpr int kMaxPasses = 100;
// The longest shipped text is a few hundred bytes; a text that expands past this
// refers to itself more than once and would double at every pass.
constexpr std::size_t kMaxExpandedBytes = 64 * 1024;

std::string s_lang;
std::unique_ptr<Table> s_text;
// Ids already reported missing, and whether the failure of the table was reported: a
// label asks every frame until it gets a text, and one line per cause is enough.
std::unordered_set<std::string, StringHash, std::equal_to<>> s_reported;
bool s_failed = false;

// Every occurrence of from replaced by to; nullopt when the result would pass limit.
std::optional<std::string> ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                                      std::size_t limit) {
  std::size_t hits = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, at + from.size())) ++hits;
  if (to.size() > from.size() && hits > 0 && (to.size() - from.size()) > (limit - std::min(limit, text.size())) / hits)
    return std::nullopt;
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text, pos, hit - pos);
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text, pos, std::string_view::npos);
  return out;
}

std::string Expand(std::string_view key, std::string text, const Table& table) {
  for (int passes = 0;; ++passes) {
    const std::size_t open = text.find(kOpen);
    if (open == std::string::npos) break;
    const std::size_t close = text.find(kClose, open + kOpen.size());
    if (close == std::string::npos || passes >= kMaxPasses) break;
    const std::string id = text.substr(open + kOpen.size(), close - open - kOpen.size());
    const auto it = table.find(id);
    if (it == table.end()) throw Utility::KeyNotFoundError("Data/text: reference to unknown id \"" + id + "\"");
    auto expanded = ReplaceAll(text, std::string(kOpen) + id + std::string(kClose), it->second, kMaxExpandedBytes);
    if (!expanded)
      throw Utility::FormatError("Data/text: \"" + std::string(key) + "\" expands beyond " +
                                 std::to_string(kMaxExpandedBytes) + " bytes");
    text = std::move(*expanded);
  }
  return text;
}

Table Load(std::string_view lang) {
  const auto source = Platform::ResourceStore::LoadText("Data/text");
  if (!source) throw Utility::IOError("Resource not found : Data/text");
  Utility::JsonValue rootValue;
  try {
    rootValue = Platform::ReadJson(*source);
  } catch (const Utility::Error& e) {
    throw Utility::FormatError("Data/text: " + std::string(e.what()));
  }
  const auto* root = rootValue.TryGet<Utility::JsonObject>();
  if (!root) throw Utility::FormatError("Data/text is not a JSON object");
  const auto* langsValue = root->Find("");
  const auto* langs = langsValue ? langsValue->TryGet<Utility::JsonArray>() : nullptr;
  if (!langs) throw Utility::FormatError("Data/text has no language list");

  std::size_t column = 0;
  for (std::size_t i = 0; i < langs->Count(); ++i) {
    const auto* code = (*langs)[i].TryGet<std::string>();
    if (code && *code == lang) {
      column = i;
      break;
    }
  }

  Table table;
  table.reserve(root->Count());
  for (const auto& [key, value] : *root) {
    const auto* texts = value.TryGet<Utility::JsonArray>();
    const auto* text = texts && texts->Count() > column ? (*texts)[column].TryGet<std::string>() : nullptr;
    if (!text) throw Utility::FormatError("Data/text: \"" + key + "\" has no text in column " + std::to_string(column));
    table[key] = *text;
  }
  // In table order, so a text expanded earlier is already final when a later one uses it.
  for (const auto& [key, value] : *root) {
    std::string& text = table[key];
    if (text.find(kOpen) != std::string::npos) text = Expand(key, text, table);
  }
  return table;
}

}  // namespace

namespace {

// The table, loaded on first use. A table that fails to load is reported once and
// stands empty, so every id answers itself, until a language is chosen again.
const Table& Current() {
  if (!s_text) {
    try {
      TextData::SetMasterData();
    } catch (const std::exception& e) {
      if (!s_failed) Utility::Log::Error("Text table not loaded : {0}", std::string(e.what()));
      s_failed = true;
      s_text = std::make_unique<Table>();
    }
  }
  return *s_text;
}

}  // namespace

std::string TextData::Text(std::string_view id) {
  const Table& table = Current();
  if (const auto it = table.find(id); it != table.end()) return it->second;
  // Without a table every id is unknown; the one line saying why the table failed is
  // enough.
  if (!s_failed && s_reported.insert(std::string(id)).second)
    Utility::Log::Error("unknown error : TextData.Text(" + std::string(id) + ")");
  return std::string(id);
}

bool TextData::Has(std::string_view id) { return Current().count(id) != 0; }

bool TextData::Loaded() {
  Current();
  return !s_failed;
}

std::string TextData::GetCurrentLang() {
  if (s_lang.empty()) s_lang = Platform::IsSystemLanguageJapanese() ? "jp" : "en";
  return s_lang;
}

std::optional<std::string> TextData::Optional(std::string_view id) {
  const Table& table = Current();
  if (const auto it = table.find(id); it != table.end() && !it->second.empty()) return it->second;
  return std::nullopt;
}

void TextData::SetMasterData() { ChangeLanguage(GetCurrentLang()); }

void TextData::ChangeLanguage(std::string_view lang) {
  // Built aside and installed whole with its language: a broken table raises and
  // leaves the previous language and texts current.
  auto table = std::make_unique<Table>(Load(lang));
  s_text = std::move(table);
  s_lang = std::string(lang);
  s_reported.clear();
  s_failed = false;
}

void TextData::SetLanguage(std::string_view lang) {
  if (s_text && !s_failed) {
    ChangeLanguage(lang);
  } else {
    s_lang = std::string(lang);
    s_text.reset();
  }
}

std::string TextData::ProcSentence(std::string_view txt) {
  if (s_lang != "en" || txt.empty() || txt.front() < 'a' || txt.front() > 'z') return std::string(txt);
  std::string out(txt);
  out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

void TextData::Reset() {
  s_lang.clear();
  s_text.reset();
  s_reported.clear();
  s_failed = false;
}

}  // namespace Orvek
