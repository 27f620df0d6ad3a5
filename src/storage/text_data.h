#pragma once
// The localized text table: every visible text is asked for by id and answered in the
// current language. The table is the resource "Data/text": a JSON object whose member
// "" lists the language codes and whose other members map an id to one text per
// language. References written "【id】" are expanded once, when the table is loaded.
//
// Process-wide state, main thread only. The first Text call loads the table for the
// language chosen from the system language ("jp" for Japanese, "en" otherwise), unless
// SetLanguage chose one before. A table that fails to load there is logged once and
// left empty; a missing id is logged once per id.
#include <optional>
#include <string>
#include <string_view>

namespace Orvek {

class TextData {
 public:
  TextData() = delete;

  // The text of id in the current language, or id itself (with an error log, once per
  // id) when the table lacks it or could not be loaded.
  static std::string Text(std::string_view id);
  // Whether the table has a text for id; loads it like Text, logs nothing else.
  static bool Has(std::string_view id);
  // Whether a table is loaded; false after a failed load, when every id answers itself.
  static bool Loaded();

  // The text of id when the table holds it and it is not empty, without a log: for
  // texts a language may leave out (whole-sentence hint patterns).
  static std::optional<std::string> Optional(std::string_view id);

  // The current language code, chosen on first call.
  static std::string GetCurrentLang();

  // Loads the table for GetCurrentLang().
  static void SetMasterData();

  // Loads the table for lang, replacing the current one. A code the table does not list
  // selects its first column. A broken table (or a text whose references expand past
  // 64 KiB) raises and leaves the previous language and table current.
  static void ChangeLanguage(std::string_view lang);

  // Forces the language (the tools' --lang option). Before first use (or after a
  // failed load) it only fixes the choice; once a table is loaded it reloads it in that
  // language.
  static void SetLanguage(std::string_view lang);

  // English only: the first letter capitalised when it is a lowercase ASCII letter.
  static std::string ProcSentence(std::string_view txt);

  // Forgets the table and the language, as at process start (tests, tools).
  static void Reset();
};

}  // namespace Orvek
