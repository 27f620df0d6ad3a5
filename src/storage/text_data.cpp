#include "storage/text_data.h"

#include <memory>
#include <string>
#include <unordered_map>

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

std::string s_lang;
std::unique_ptr<Table> s_text;

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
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

std::string Expand(std::string text, const Table& table) {
  for (int passes = 0;; ++passes) {
    const std::size_t open = text.find(kOpen);
    if (open == std::string::npos) break;
    const std::size_t close = text.find(kClose, open + kOpen.size());
    if (close == std::string::npos || passes >= kMaxPasses) break;
    const std::string id = text.substr(open + kOpen.size(), close - open - kOpen.size());
    const auto it = table.find(id);
    if (it == table.end()) throw Utility::KeyNotFoundError("Data/text: reference to unknown id \"" + id + "\"");
    text = ReplaceAll(text, std::string(kOpen) + id + std::string(kClose), it->second);
  }
  return text;
}

Table Load(std::string_view lang) {
  const auto source = Platform::ResourceStore::LoadText("Data/text");
  if (!source) throw Utility::IOError("Resource not found : Data/text");
  const Utility::JsonValue rootValue = Platform::ReadJson(*source);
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
    if (text.find(kOpen) != std::string::npos) text = Expand(text, table);
  }
  return table;
}

}  // namespace

std::string TextData::Text(std::string_view id) {
  if (!s_text) SetMasterData();
  if (const auto it = s_text->find(id); it != s_text->end()) return it->second;
  Utility::Log::Error("unknown error : TextData.Text(" + std::string(id) + ")");
  return std::string(id);
}

std::string TextData::GetCurrentLang() {
  if (s_lang.empty()) s_lang = Platform::IsSystemLanguageJapanese() ? "jp" : "en";
  return s_lang;
}

std::optional<std::string> TextData::Optional(std::string_view id) {
  if (!s_text) SetMasterData();
  if (const auto it = s_text->find(id); it != s_text->end() && !it->second.empty()) return it->second;
  return std::nullopt;
}

void TextData::SetMasterData() { ChangeLanguage(GetCurrentLang()); }

void TextData::ChangeLanguage(std::string_view lang) {
  s_lang = std::string(lang);
  // Built aside and installed whole: a broken table leaves nothing half loaded, and the
  // next lookup tries again.
  s_text = std::make_unique<Table>(Load(lang));
}

void TextData::SetLanguage(std::string_view lang) {
  if (s_text) {
    ChangeLanguage(lang);
  } else {
    s_lang = std::string(lang);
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
}

}  // namespace Orvek
