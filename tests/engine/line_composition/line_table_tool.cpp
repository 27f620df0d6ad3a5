// Wraps texts at every width of the line table from break opportunities given on
// standard input, so a script can try another break source (the browser's) on the
// shared line composition. Each input line: a language, a tab, the text, a tab, one
// digit per byte of the text (0 must break, 1 allow, 2 no break, 3 inside a character,
// 4 indeterminate). Each output line: a JSON object with "given" (the lines at each
// width from those breaks) and "unibreak" (the same from this build's own source).
#include <iostream>
#include <string>

#include "line_table.h"

namespace {

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      const char* hex = "0123456789abcdef";
      out += "\\u00";
      out += hex[(c >> 4) & 0xF];
      out += hex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Json(const std::vector<std::vector<std::string>>& widths) {
  std::string out = "[";
  for (std::size_t w = 0; w < widths.size(); ++w) {
    out += w ? ",[" : "[";
    for (std::size_t i = 0; i < widths[w].size(); ++i) out += (i ? "," : "") + Quoted(widths[w][i]);
    out += "]";
  }
  return out + "]";
}

}  // namespace

int main() {
  using Orvek::Platform::LineBreak;
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto tab1 = line.find('\t'), tab2 = line.rfind('\t');
    if (tab1 == std::string::npos || tab2 == tab1) {
      std::cerr << "line_table_tool: expected language, text and breaks separated by tabs\n";
      return 2;
    }
    const std::string lang = line.substr(0, tab1);
    const std::string text = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string digits = line.substr(tab2 + 1);
    if (digits.size() != text.size()) {
      std::cerr << "line_table_tool: " << digits.size() << " breaks for " << text.size() << " bytes\n";
      return 2;
    }
    std::vector<LineBreak> breaks;
    for (const char d : digits) {
      constexpr LineBreak kinds[] = {LineBreak::Must, LineBreak::Allow, LineBreak::No, LineBreak::InsideChar,
                                     LineBreak::Indeterminate};
      breaks.push_back(d >= '0' && d <= '4' ? kinds[d - '0'] : LineBreak::No);
    }
    std::cout << "{\"given\":" << Json(LineTable::WrapAtEveryWidth(text, breaks)) << ",\"unibreak\":"
              << Json(LineTable::WrapAtEveryWidth(text, Orvek::Platform::UnicodeLineBreaks(text, lang.c_str())))
              << "}\n";
  }
  return 0;
}
