/*
 * Counts games, solves and hints per level, keeps recent solve times and the days whose daily
 * puzzle was solved, and stores it all as one JSON file. A caller loads a value, changes it
 * through the Record methods and saves it; recording alone writes nothing. RecordStart comes first
 * for each game, because it resets the current game that RecordHint and RecordSolved then update.
 * The streaks rely on the list of days being sorted and free of duplicates, which FromJson and
 * RecordSolved both maintain.
 */
#include "screens/play_statistics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "base/json/json_operation.h"
#include "base/json/json_reader.h"
#include "base/log.h"
#include "storage/local_file.h"

namespace LogicPuzzle {

using Orvek::LocalFile;
using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonValue;

namespace {

// FromJson accepts exactly this number. Raising it makes Load set aside files saved with the old
// one, unless FromJson learns to read them.
constexpr std::int32_t kVersion = 1;

// A whole number from 0 to 2^31 - 1 as written, or nullopt: a larger one is out of
// range, never wrapped into a small one.
std::optional<std::int32_t> WholeNumber(const JsonValue& v) {
  if (!v.IsInteger()) return std::nullopt;
  const auto wide = v.TryGet<std::int64_t>();
  // A -1 from the fallback is turned away by the range test below, as is 3000000000, which is
  // above 2147483647.
  const std::int64_t n = wide ? *wide : Orvek::Utility::JsonOperation::objectToInt(v, -1);
  if (n < 0 || n > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// A missing key and an unusable value look the same to the caller: both give nullopt.
std::optional<std::int32_t> Count(const JsonObject& o, std::string_view key) {
  const JsonValue* v = o.Find(key);
  return v ? WholeNumber(*v) : std::nullopt;
}

}  // namespace

std::optional<float> PlayStatistics::Level::BestTime() const {
  if (times.empty()) return std::nullopt;
  return *std::min_element(times.begin(), times.end());
}

std::optional<float> PlayStatistics::Level::MedianTime() const {
  if (times.empty()) return std::nullopt;
  // Sorts a copy, because times must stay in the order of solving for the oldest to be dropped
  // first. For 90, 60, 120, 80 the sorted middle pair is 80 and 90, so the median is 85.
  std::vector<float> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t mid = sorted.size() / 2;
  return sorted.size() % 2 == 1 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

// A missing file is a normal first start and gives empty statistics without a warning. An
// unreadable file, refused content or an exception all leave their reason in why and go on to the
// renaming below.
PlayStatistics PlayStatistics::Load() {
  std::string why;
  try {
    if (!LocalFile::Exists(kFile)) return {};
    const std::optional<Orvek::Bytes> bytes = LocalFile::Load(kFile);
    if (bytes) {
      const JsonValue tree =
          Orvek::Platform::ReadJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
      if (auto stats = FromJson(tree, why)) return std::move(*stats);
    } else {
      why = "the file cannot be read";
    }
  } catch (const std::exception& e) {
    why = e.what();
  }
  // Kept aside, as an unusable saved game is: the next save starts a fresh file (0600)
  // instead of writing over what may still be worth a look.
  const std::string aside = std::string(kFile) + ".bad";
  if (LocalFile::Rename(kFile, aside))
    Orvek::Utility::Log::Warning("Statistics reset: {0}; kept as {1}", why, aside);
  else
    Orvek::Utility::Log::Warning("Statistics reset: {0}", why);
  return {};
}

// False covers both a failed save and an exception; the exception is also logged here.
bool PlayStatistics::Save() const {
  const std::string text = Orvek::Utility::JsonOperation::objectToJson(JsonValue(ToJson()));
  try {
    return LocalFile::Save(kFile, Orvek::Bytes(text.begin(), text.end())) == LocalFile::SaveOk;
  } catch (const std::exception& e) {
    Orvek::Utility::Log::Error("Save IO Error : {0}", std::string(e.what()));
    return false;
  }
}

JsonObject PlayStatistics::ToJson() const {
  JsonArray levelList;
  // Takes the longer of the two lists. Levels beyond the table survive loading and saving, and
  // table levels without an entry yet are written with zeros and no times.
  const std::size_t count = std::max(levels.size(), static_cast<std::size_t>(LevelTable::Count()));
  for (std::size_t i = 0; i < count; ++i) {
    const Level none;
    const Level& l = i < levels.size() ? levels[i] : none;
    JsonArray times;
    for (float t : l.times) times.Add(JsonValue(t));
    levelList.Add(JsonValue(JsonObject{{"started", JsonValue(l.started)},
                                       {"solved", JsonValue(l.solved)},
                                       {"hints", JsonValue(l.hints)},
                                       {"times", JsonValue(times)}}));
  }
  JsonArray days;
  for (std::int32_t d : dailyDays) days.Add(JsonValue(d));
  JsonObject now{{"code", JsonValue(current.code)}, {"solved", JsonValue(current.solved)}};
  // Hints and the day are left out when there are none, and FromJson reads their absence the same
  // way.
  if (current.hints > 0) now.Add("hints", JsonValue(current.hints));
  if (current.daily) now.Add("daily", JsonValue(*current.daily));
  return JsonObject{{"version", JsonValue(kVersion)},
                    {"levels", JsonValue(levelList)},
                    {"daily", JsonValue(days)},
                    {"current", JsonValue(now)}};
}

// Builds a separate value and returns it only at the end, so a refusal never hands out half-read
// statistics. The reason in why is set only on refusal.
std::optional<PlayStatistics> PlayStatistics::FromJson(const JsonValue& value, std::string& why) {
  auto bad = [&](const char* what) -> std::optional<PlayStatistics> {
    why = what;
    return std::nullopt;
  };
  if (!value.IsObject()) return bad("not a JSON object");
  const JsonObject& o = value.AsObject();
  // A missing version is nullopt, which compares unequal to the number, so it is refused too.
  if (Count(o, "version") != kVersion) return bad("not statistics of this game (version)");
  const JsonValue* levelList = o.Find("levels");
  if (levelList == nullptr || !levelList->IsArray()) return bad("\"levels\" is not a list");
  PlayStatistics s;
  // Levels the file does not know yet start empty; levels this table does not know stay.
  s.levels.resize(std::max(s.levels.size(), levelList->AsArray().Count()));
  for (std::size_t i = 0; i < levelList->AsArray().Count(); ++i) {
    const JsonValue& entry = levelList->AsArray()[i];
    if (!entry.IsObject()) return bad("a level is not an object");
    const JsonObject& l = entry.AsObject();
    const auto started = Count(l, "started"), solved = Count(l, "solved"), hints = Count(l, "hints");
    if (!started || !solved || !hints) return bad("a level count is missing or negative");
    Level& level = s.levels[i];
    level.started = *started;
    level.solved = *solved;
    level.hints = *hints;
    const JsonValue* times = l.Find("times");
    if (times == nullptr || !times->IsArray()) return bad("a level has no list of times");
    for (std::size_t k = 0; k < times->AsArray().Count(); ++k) {
      const JsonValue& t = times->AsArray()[k];
      const float seconds = t.IsNumber() ? Orvek::Utility::JsonOperation::objectToFloat(t, -1) : -1;
      // The negated comparison also catches NaN, for which every ordering test is false. Entries
      // that are not numbers arrive as -1 and fail here as well.
      if (!(seconds >= 0) || !std::isfinite(seconds)) return bad("a solve time is not a number of seconds");
      level.times.push_back(seconds);
    }
    // Drops from the front, where the oldest times are: a list three too long loses its first
    // three.
    if (level.times.size() > kTimesKept) level.times.erase(level.times.begin(), level.times.end() - kTimesKept);
  }
  const JsonValue* days = o.Find("daily");
  if (days == nullptr || !days->IsArray()) return bad("\"daily\" is not a list");
  for (std::size_t k = 0; k < days->AsArray().Count(); ++k) {
    const JsonValue& d = days->AsArray()[k];
    const std::optional<std::int32_t> day = WholeNumber(d);
    if (!day) return bad("a daily day is not a day number");
    s.dailyDays.push_back(*day);
  }
  // DailySolved searches by halves and needs the order. A duplicate would break a run in
  // BestStreak: 5, 6, 6, 7 would count 2 instead of 3.
  std::sort(s.dailyDays.begin(), s.dailyDays.end());
  s.dailyDays.erase(std::unique(s.dailyDays.begin(), s.dailyDays.end()), s.dailyDays.end());
  // Read more leniently than the rest: missing fields or ones of the wrong type keep their
  // defaults. The exception is a whole-number day out of range, which refuses the file.
  if (const JsonValue* now = o.Find("current"); now != nullptr && now->IsObject()) {
    const JsonObject& c = now->AsObject();
    if (const JsonValue* code = c.Find("code"); code != nullptr && code->IsString()) s.current.code = code->AsString();
    if (const JsonValue* daily = c.Find("daily"); daily != nullptr && daily->IsInteger()) {
      s.current.daily = WholeNumber(*daily);
      if (!s.current.daily) return bad("the current game's day is not a day number");
    }
    if (const JsonValue* solved = c.Find("solved"); solved != nullptr && solved->IsBool())
      s.current.solved = solved->Get<bool>();
    // Written only once a game used hints; absent or not a count, none.
    s.current.hints = Count(c, "hints").value_or(0);
  }
  return s;
}

// Replaces the whole current game, so its solved mark and hint count start afresh. For a level
// outside the table nothing changes, and the previous game stays current.
void PlayStatistics::RecordStart(int level, std::string code, std::optional<std::int32_t> daily) {
  if (!LevelTable::Has(level)) return;
  ++Entry(level).started;
  current = Current{std::move(code), daily, false, 0};
}

// Counted twice on purpose: the level's total is for display, while the current game's count
// decides in RecordSolved whether the time is kept.
void PlayStatistics::RecordHint(int level) {
  if (!LevelTable::Has(level)) return;
  ++Entry(level).hints;
  ++current.hints;
}

// Counts a game once, as the solved mark turns away a repeated call. True means a new best time,
// not merely that the solve was recorded.
bool PlayStatistics::RecordSolved(int level, float seconds) {
  if (!LevelTable::Has(level) || current.solved) return false;
  current.solved = true;
  Level& l = Entry(level);
  // Read before the new time is added; afterwards the time would be compared with itself and could
  // never be lower.
  const std::optional<float> best = l.BestTime();
  ++l.solved;
  if (current.daily && !DailySolved(*current.daily)) {
    // Inserting at the upper bound keeps the days sorted, and the test above keeps them unique.
    dailyDays.insert(std::upper_bound(dailyDays.begin(), dailyDays.end(), *current.daily), *current.daily);
  }
  // A solve with hints still counts for the level and the daily streak, but its time is not kept.
  if (current.hints > 0) return false;
  l.times.push_back(seconds);
  if (l.times.size() > kTimesKept) l.times.erase(l.times.begin());
  // The first kept time is a best by itself, and an equal one is not. The comparison covers only
  // times still in the list, so a record dropped as the oldest no longer counts.
  return !best || seconds < *best;
}

// The shared empty entry is static so that the returned reference stays valid. A reference into
// levels lasts only until the list is resized, as Entry may do.
const PlayStatistics::Level& PlayStatistics::LevelStats(int level) const {
  static const Level kNone;
  const auto at = static_cast<std::size_t>(LevelTable::Clamp(level));
  return at < levels.size() ? levels[at] : kNone;
}

// Has no check for a negative level, which would become a huge index; the Record methods test
// LevelTable::Has first.
PlayStatistics::Level& PlayStatistics::Entry(int level) {
  // Statistics made before the table grew (a test's larger table) reach its new levels.
  const auto at = static_cast<std::size_t>(level);
  if (at >= levels.size()) levels.resize(at + 1);
  return levels[at];
}

bool PlayStatistics::DailySolved(std::int32_t day) const {
  return std::binary_search(dailyDays.begin(), dailyDays.end(), day);
}

std::int32_t PlayStatistics::CurrentStreak(std::int32_t today) const {
  // An unsolved today does not end the streak yet. With 97, 98 and 99 solved, day 100 shows 3
  // before its puzzle is solved and 4 after; if 99 is missing as well as 100, the result is 0.
  std::int32_t day = DailySolved(today) ? today : today - 1;
  std::int32_t streak = 0;
  while (DailySolved(day)) {
    ++streak;
    --day;
  }
  return streak;
}

std::int32_t PlayStatistics::BestStreak() const {
  std::int32_t best = 0, run = 0;
  for (std::size_t i = 0; i < dailyDays.size(); ++i) {
    // A day right after the one before it extends the run, any other starts a new one at 1. Days
    // 3, 4, 5, 9, 10 give runs 1, 2, 3, 1, 2, so the best is 3; an empty list gives 0.
    run = i > 0 && dailyDays[i] == dailyDays[i - 1] + 1 ? run + 1 : 1;
    best = std::max(best, run);
  }
  return best;
}

}  // namespace LogicPuzzle
