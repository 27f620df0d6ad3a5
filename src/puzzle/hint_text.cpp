#include "puzzle/hint_text.h"

#include <string_view>
#include <vector>

#include "base/format.h"
#include "storage/text_data.h"

namespace LogicPuzzle {

namespace {

using Orvek::TextData;
using Orvek::Utility::Format;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;
using Kind = LogicGrid::Hint::HintType;

// One reason, parsed.
struct Reason {
  bool clue = false;
  JsonValue number;  // a clue's number as stored
  Clue said;         // a clue reason's clue
  bool match = false;
  CategoryItem a, b;  // a cell reason's items, in the stored order

  bool Holds(CategoryItem x) const { return a == x || b == x; }
  CategoryItem Other(CategoryItem x) const { return a == x ? b : a; }
};

std::string StringOf(const JsonObject& o, std::string_view key) {
  const JsonValue* v = o.Find(key);
  if (v == nullptr) return {};
  if (const auto* s = v->TryGet<std::string>()) return *s;
  return {};
}

std::string Cat(CategoryItem x) { return x.category().ToString(); }
std::string ItemText(CategoryItem x) { return x.ToReadableString(); }

// The subject phrase of an item ("the tea drinker", "紅茶を飲む人は").
std::string Subject(CategoryItem x) { return Format(TextData::Text(Cat(x) + ":"), ItemText(x)); }
// A predicate with an item ("drinks tea", "紅茶を飲みません"); op is "==" or "!=".
std::string Predicate(std::string_view op, CategoryItem x) {
  return Format(TextData::Text(std::string(op) + Cat(x)), ItemText(x));
}
// A clause without its full stop: the clue patterns' subject and predicate.
std::string Clause(CategoryItem subject, std::string_view op, CategoryItem object) {
  return Format(TextData::Text("CLAUSE"), Subject(subject), Predicate(op, object));
}
// An item as a noun where a sentence names it ("the cat", "tea", "Alice").
std::string Noun(CategoryItem x) {
  if (auto pattern = TextData::Optional("NOUN:" + Cat(x))) return Format(*pattern, ItemText(x));
  return ItemText(x);
}
// What stands for an item named just before ("it"; a name is said again).
std::string Again(CategoryItem x) {
  if (auto pattern = TextData::Optional("IT:" + Cat(x))) return Format(*pattern, Noun(x));
  return TextData::Text("HINT_IT");
}

// "a, b or c" / "a・b・c" (kind "OR"), "a, b and c" / "a、b、c" (kind "AND").
std::string List(const std::vector<std::string>& parts, std::string_view kind) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0)
      out += TextData::Text(std::string("LIST_") + std::string(kind) + (i + 1 == parts.size() ? "_LAST" : "_SEP"));
    out += parts[i];
  }
  return out;
}

std::string ClueClause(const Clue& c) {
  if (c.HasThreeItems()) return TextData::ProcSentence(c.ToReadableClause());
  const std::string subject = Format(TextData::Text(Cat(c.v1()) + ":"), ItemText(c.v1()));
  const std::string predicate = Format(TextData::Text(Clue::OpecodeToString(c.op()) + Cat(c.v2())), ItemText(c.v2()));
  return TextData::ProcSentence(Format(TextData::Text("CLAUSE"), subject, predicate));
}

// What the hint concludes, as a clause without its stop.
std::string Conclusion(const LogicGrid::Hint& h) {
  switch (h.hint) {
    case Kind::VCheck: return Clause(h.ci1, "==", h.ci2);
    case Kind::XCheck: return Clause(h.ci1, "!=", h.ci2);
    case Kind::VMiss:
    case Kind::XMiss: break;
  }
  const char* mark = h.hint == Kind::VMiss ? "MARK_VCHECK" : "MARK_XCHECK";
  return Format(TextData::Text("HINT_MISTAKE"), TextData::Text(mark), Noun(h.ci1), Noun(h.ci2));
}

// A match forced as the last one open on a line: item f goes with none of the others of
// o's category, each excluded outright or already matched elsewhere.
std::optional<std::string> LineText(const LogicGrid::Hint& h, const std::vector<Reason>& reasons) {
  if (h.hint != Kind::VCheck || reasons.empty()) return std::nullopt;
  for (const CategoryItem f : {h.ci1, h.ci2}) {
    const CategoryItem o = f == h.ci1 ? h.ci2 : h.ci1;
    std::vector<std::string> excluded, taken;
    bool fits = true;
    for (const Reason& r : reasons) {
      if (r.clue) {
        fits = false;
      } else if (!r.match && r.Holds(f) && r.Other(f).category() == o.category() && r.Other(f) != o) {
        excluded.push_back(Noun(r.Other(f)));
      } else if (r.match && (r.a.category() == o.category() || r.b.category() == o.category())) {
        const CategoryItem x = r.a.category() == o.category() ? r.a : r.b, y = r.Other(x);
        if (x == o || y == f || y.category() != f.category()) fits = false;
        taken.push_back(
            Format(TextData::Text(taken.empty() ? "HINT_TAKEN_FIRST" : "HINT_TAKEN_MORE"), Noun(x), Noun(y)));
      } else {
        fits = false;
      }
      if (!fits) break;
    }
    if (!fits) continue;
    std::string exclusion;
    if (excluded.size() == 1)
      exclusion = Format(TextData::Text("HINT_NOT_WITH"), Noun(f), excluded[0]);
    else if (excluded.size() == 2)
      exclusion = Format(TextData::Text("HINT_NEITHER"), Noun(f), excluded[0], excluded[1]);
    else if (!excluded.empty())
      exclusion = Format(TextData::Text("HINT_NONE_OF"), Noun(f), List(excluded, "OR"));
    const std::string matched = taken.empty() ? "" : Format(TextData::Text("HINT_TAKEN"), List(taken, "AND"));
    if (taken.empty()) return Format(TextData::Text("HINT_LINE_EXCL"), exclusion, Again(f), Noun(o));
    if (excluded.empty()) return Format(TextData::Text("HINT_LINE_TAKEN"), matched, Noun(f), Noun(o));
    return Format(TextData::Text("HINT_LINE_BOTH"), exclusion, matched, Noun(o), Noun(f));
  }
  return std::nullopt;
}

// Two matches with one partner each: a match both share (ci1 and ci2 both go with y),
// or an exclusion through a third category (ci1 goes with y, ci2 with another item of
// y's category).
std::optional<std::string> PartnerText(const LogicGrid::Hint& h, const std::vector<Reason>& reasons) {
  if (reasons.size() != 2 || reasons[0].clue || reasons[1].clue || !reasons[0].match || !reasons[1].match)
    return std::nullopt;
  const Reason& r1 = reasons[0].Holds(h.ci1) ? reasons[0] : reasons[1];
  const Reason& r2 = &r1 == &reasons[0] ? reasons[1] : reasons[0];
  if (!r1.Holds(h.ci1) || !r2.Holds(h.ci2) || r1.Holds(h.ci2) || r2.Holds(h.ci1)) return std::nullopt;
  const CategoryItem y = r1.Other(h.ci1), z = r2.Other(h.ci2);
  if (h.hint == Kind::VCheck && y == z) {
    return Format(TextData::Text("HINT_SHARED"), Subject(y), Predicate("==", h.ci1), Predicate("==", h.ci2),
                  Conclusion(h), Noun(y), Noun(h.ci1), Noun(h.ci2));
  }
  if (h.hint == Kind::XCheck && y != z && y.category() == z.category()) {
    return Format(TextData::Text("HINT_PARTNERS"), Subject(h.ci1), Predicate("==", y), Subject(h.ci2),
                  Predicate("==", z), Conclusion(h), ItemText(y), ItemText(z));
  }
  return std::nullopt;
}

// Any other set of reasons: each its own sentence, then the conclusion.
std::string GenericText(const LogicGrid::Hint& h, const std::vector<Reason>& reasons) {
  std::string said;
  for (const Reason& r : reasons) {
    if (!said.empty()) said += TextData::Text("HINT_SENTENCE_SEP");
    said += r.clue ? Format(TextData::Text("HINT_CLUE_SAYS"), r.number, ClueClause(r.said))
                   : TextData::ProcSentence(
                         Format(TextData::Text("*IS*"), Subject(r.a), Predicate(r.match ? "==" : "!=", r.b)));
  }
  return Format(TextData::Text("HINT_GENERIC"), said, Conclusion(h));
}

}  // namespace

std::optional<std::string> ComposeHintText(const LogicGrid::Hint& h) {
  if (!TextData::Has("HINT_GENERIC")) return std::nullopt;
  std::vector<Reason> reasons;
  for (const JsonObject& r : h.reason) {
    const std::string o = StringOf(r, "o");
    Reason parsed;
    if (o == "c") {
      parsed.clue = true;
      if (const JsonValue* n = r.Find("n")) parsed.number = *n;
      parsed.said = Clue(StringOf(r, "c"));
    } else if (o == "==" || o == "!=") {
      parsed.match = o == "==";
      parsed.a = CategoryItem(StringOf(r, "r1"));
      parsed.b = CategoryItem(StringOf(r, "r2"));
    } else {
      continue;  // a kind of reason this game never writes says nothing
    }
    reasons.push_back(parsed);
  }
  std::string text;
  if (reasons.empty()) {
    text = Format(TextData::Text("HINT_BARE"), Conclusion(h));
  } else if (reasons.size() == 1 && reasons[0].clue) {
    // A clue that says the move outright is not quoted only to be said again.
    const Clue& c = reasons[0].said;
    const bool outright = c.v1() == h.ci1 && c.v2() == h.ci2 &&
                          ((c.op() == Clue::Opecode::Equal && h.hint == Kind::VCheck) ||
                           (c.op() == Clue::Opecode::NotEqual && h.hint == Kind::XCheck));
    text = Format(TextData::Text(outright ? "HINT_CLUE_AS" : "HINT_CLUE"), reasons[0].number, ClueClause(c),
                  Conclusion(h));
  } else if (auto line = LineText(h, reasons)) {
    text = *line;
  } else if (auto partners = PartnerText(h, reasons)) {
    text = *partners;
  } else {
    text = GenericText(h, reasons);
  }
  return TextData::ProcSentence(text);
}

}  // namespace LogicPuzzle
