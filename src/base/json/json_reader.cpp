#include "base/json/json_reader.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/json/json_number.h"
#include "base/json/json_slab.h"
#include "base/utf8.h"

namespace Orvek::Utility {

// New containers made with room for exactly their members, which are placed without
// checks: the reader knows the count and that an object's keys are distinct.
// take(bytes) gives the memory for a block as a pair (memory, slab it lies in), or
// (nullptr, nullptr) for an allocation of its own.
struct JsonTreeAccess {
  template <class Take>
  static JsonArray NewArray(std::size_t room, Take&& take) {
    const auto [memory, slab] = take(sizeof(JsonArray::Block) + room * sizeof(JsonValue));
    return JsonArray(JsonArray::NewBlock(room, memory, slab));
  }
  template <class Take>
  static JsonObject NewObject(std::size_t room, Take&& take) {
    const auto [memory, slab] = take(sizeof(JsonObject::Block) + room * sizeof(JsonObject::Entry));
    return JsonObject(JsonObject::NewBlock(room, memory, slab));
  }
  // Where the members go. They are constructed there in order (without throwing), and
  // then counted at once, so that no count is written per member.
  static JsonValue* Items(JsonArray& a) noexcept { return a.block_->items; }
  static JsonObject::Entry* Entries(JsonObject& o) noexcept { return o.block_->entries; }
  static void Filled(JsonArray& a, std::size_t count, bool plain) noexcept {
    a.block_->count = count;
    a.block_->plain.store(plain, std::memory_order_relaxed);
  }
  static void Filled(JsonObject& o, std::size_t count) noexcept { o.block_->count = count; }
};

}  // namespace Orvek::Utility

namespace Orvek::Platform {

namespace {

using Orvek::Utility::JsonArray;
using Orvek::Utility::JsonObject;
using Orvek::Utility::JsonSlab;
using Orvek::Utility::JsonTreeAccess;
using Orvek::Utility::JsonValue;
using Orvek::Utility::ParseError;

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
// Up to this many keys an object's repeated keys are found by a scan behind a
// 64-bit filter; past it by a hash map.
constexpr std::size_t kScannedKeys = 32;
// Texts this long or longer place their containers in the thread's reused slabs (a
// smaller tree would leave most of one slab unused); a container larger than
// kLargestPiece gets an allocation of its own.
constexpr std::size_t kSlabbedText = 16 << 10;
constexpr std::size_t kLargestPiece = JsonSlab::kCapacity / 4;
// Reused stacks shrink back when a read left them larger than this many entries.
constexpr std::size_t kKeptCapacity = 1 << 14;

// Bytes a string holds as they are: printable ASCII other than '"' and '\'.
struct PlainTable {
  bool plain[256] = {};
  constexpr PlainTable() {
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainTable kPlain;

inline bool IsPlain(char c) { return kPlain.plain[static_cast<unsigned char>(c)]; }
inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }
inline bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// True when one of the eight bytes is not plain (a quote, a backslash, a control
// character or a byte of a multi-byte sequence). May not say which.
inline bool HasSpecialByte(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const auto zeroByte = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  return ((w & kHigh) | zeroByte(w ^ (kOnes * '"')) | zeroByte(w ^ (kOnes * '\\')) |
          ((w - kOnes * 0x20) & ~w & kHigh)) != 0;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What the reader expects where a token does not fit, as its message names it.
enum class Expect { Value, End, ArrayEnd, ObjectEnd, Key, Colon };

const char* ExpectText(Expect e) {
  switch (e) {
    case Expect::Value: return "'[', '{', or a literal";
    case Expect::End: return "end of input";
    case Expect::ArrayEnd: return "']'";
    case Expect::ObjectEnd: return "'}'";
    case Expect::Key: return "string literal";
    case Expect::Colon: return "':'";
  }
  return "";
}

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using KeyIndex = std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>>;

// A member read but not yet placed: a scalar in place; a string as where its text
// lies, in the input (Text) or decoded in the reader's buffer (Decoded, by offset, as
// the buffer may move), copied once, into the tree, when its container closes; a
// container (or a string too long for size) as its position on the stack of its kind.
// Kept plain so that the stack moves and shrinks without running JsonValue's moves and
// destructors.
struct Slot {
  enum class Kind : std::uint8_t { Null, Bool, Int64, Double, Text, Decoded, String, Array, Object } kind = Kind::Null;
  std::uint32_t size = 0;  // of Text and Decoded
  union {
    bool b;
    std::int64_t i;
    double d;
    std::size_t index;  // Decoded: offset; String, Array, Object: position on the stack
    const char* chars;  // Text
  };
};

// An object's key read but not yet placed, as a Slot's string.
struct Key {
  std::size_t at;  // address in the input, or offset in the decoded buffer
  std::size_t size;
  bool decoded;
};

// An open array or object. Its members wait on the reader's stacks from the bases on,
// and become the container, with its exact size, when it closes.
struct Frame {
  bool isObject = false;
  std::size_t slotBase = 0;
  std::size_t keyBase = 0;
  std::size_t stringBase = 0;
  std::size_t decodedBase = 0;
  std::size_t arrayBase = 0;
  std::size_t objectBase = 0;
  std::uint64_t keyFilter = 0;         // one bit per key hash, for objects
  std::size_t pendingSlot = kNone;     // a repeated key's first place, filled by the next value
  std::unique_ptr<KeyIndex> keyIndex;  // past kScannedKeys
};

// The stacks survive from one read to the next on the same thread so that reading many
// small documents does not grow them again each time.
struct Stacks {
  std::vector<Slot> slots;
  std::vector<Key> keys;
  std::vector<std::string> strings;
  std::vector<JsonArray> arrays;
  std::vector<JsonObject> objects;
  std::vector<Frame> frames;
  std::string decoded;  // strings with escapes, decoded, while their containers are open
};

// One pass over the text with an explicit stack: a token is read where it starts, and
// the offset of a failure is the byte the failure was found at. A token that does not fit
// where it stands is read whole first (its own faults come first), and the failure names
// its last byte.
class Reader {
 public:
  Reader(std::string_view text, Stacks& stacks)
      : begin_(text.data()),
        p_(text.data()),
        end_(text.data() + text.size()),
        slots_(stacks.slots),
        keys_(stacks.keys),
        strings_(stacks.strings),
        arrays_(stacks.arrays),
        objects_(stacks.objects),
        frames_(stacks.frames),
        decoded_(stacks.decoded) {
    // A NUL byte ends the text read; one after a whole value is an error of its own.
    // (An empty view may have no data pointer at all, which memchr must not see.)
    if (const void* nul = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size())) {
      end_ = static_cast<const char*>(nul);
      nul_ = static_cast<std::size_t>(end_ - begin_);
    }
    slabbed_ = text.size() >= kSlabbedText;
    slots_.clear();
    keys_.clear();
    strings_.clear();
    decoded_.clear();
    arrays_.clear();
    objects_.clear();
    frames_.clear();
  }

  ~Reader() {
    if (slab_) slab_->EndFilling();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  JsonValue Read() {
    SkipByteOrderMark();
    SkipSpace();
    State state = State::Value;
    for (;;) {
      switch (state) {
        case State::Value: state = ReadValue(); break;
        case State::AfterValue: {
          SkipSpace();
          if (!top_) {
            if (p_ != end_) UnexpectedToken(Expect::End);
            if (nul_ != kNone) Fail(nul_, "unexpected NUL byte; expected end of input");
            return std::move(result_);
          }
          const bool inObject = top_->isObject;
          if (p_ != end_ && *p_ == ',') {
            ++p_;
            SkipSpace();
            state = inObject ? State::Key : State::Value;
          } else if (p_ != end_ && *p_ == (inObject ? '}' : ']')) {
            ++p_;
            Close();
          } else {
            UnexpectedToken(inObject ? Expect::ObjectEnd : Expect::ArrayEnd);
          }
          break;
        }
        case State::Key:
          if (p_ == end_ || *p_ != '"') UnexpectedToken(Expect::Key);
          {
            const std::string_view key = ReadString();
            AddKey(key, decodedLast_);
          }
          SkipSpace();
          if (p_ == end_ || *p_ != ':') UnexpectedToken(Expect::Colon);
          ++p_;
          SkipSpace();
          state = State::Value;
          break;
      }
    }
  }

 private:
  enum class State { Value, AfterValue, Key };

  std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - begin_); }

  [[noreturn]] void Fail(std::size_t offset, const std::string& reason) const {
    std::string message = "JSON parse error at byte offset " + std::to_string(offset) + ": " + reason;
    if (context_) message += std::string("; expected ") + context_;
    throw ParseError(message, offset);
  }
  [[noreturn]] void Fail(const char* at, const std::string& reason) const { Fail(Offset(at), reason); }
  // Kept out of line so that the paths that may fail stay short.
  [[noreturn, gnu::cold, gnu::noinline]] void FailAt(const char* at, const char* reason) const {
    Fail(Offset(at), reason);
  }

  void SkipSpace() {
    // Compact text has none: one test decides it.
    if (p_ == end_ || static_cast<unsigned char>(*p_) > ' ') return;
    while (p_ != end_ && IsSpace(*p_)) ++p_;
  }

  void SkipByteOrderMark() {
    if (p_ == end_ || static_cast<unsigned char>(*p_) != 0xEF) return;
    for (const unsigned char want : {0xEF, 0xBB, 0xBF}) {
      if (p_ == end_ || static_cast<unsigned char>(*p_) != want)
        Fail(p_, "invalid BOM; must be 0xEF 0xBB 0xBF if given");
      ++p_;
    }
  }

  // A value starts at p_ (spaces skipped). Returns the state after it.
  State ReadValue() {
    if (p_ == end_) UnexpectedToken(Expect::Value);
    // Numbers and strings first, by tests rather than a jump table: in a document of
    // many numbers the kinds alternate, and an indirect jump mispredicts more.
    if (*p_ == '-' || IsDigit(*p_)) {
      ReadNumber();
      return State::AfterValue;
    }
    switch (*p_) {
      case '[':
      case '{': {
        const bool isObject = *p_ == '{';
        Open(isObject);
        ++p_;
        SkipSpace();
        if (p_ != end_ && *p_ == (isObject ? '}' : ']')) {
          ++p_;
          Close();
          return State::AfterValue;
        }
        return isObject ? State::Key : State::Value;
      }
      case '"': {
        const std::string_view s = ReadString();
        if (!top_) {
          result_ = JsonValue(s);
        } else if (s.size() > std::numeric_limits<std::uint32_t>::max()) [[unlikely]] {
          Slot& slot = NewSlot(Slot::Kind::String);
          slot.index = strings_.size();
          strings_.emplace_back(s);
        } else if (decodedLast_) {
          Slot& slot = NewSlot(Slot::Kind::Decoded);
          slot.size = static_cast<std::uint32_t>(s.size());
          slot.index = static_cast<std::size_t>(s.data() - decoded_.data());
        } else {
          Slot& slot = NewSlot(Slot::Kind::Text);
          slot.size = static_cast<std::uint32_t>(s.size());
          slot.chars = s.data();
        }
        return State::AfterValue;
      }
      case 't':
        ReadLiteral("true");
        PutBool(true);
        return State::AfterValue;
      case 'f':
        ReadLiteral("false");
        PutBool(false);
        return State::AfterValue;
      case 'n':
        ReadLiteral("null");
        if (!top_)
          result_ = JsonValue();
        else
          NewSlot(Slot::Kind::Null);
        return State::AfterValue;
      default: UnexpectedToken(Expect::Value);
    }
  }

  void Open(bool isObject) {
    if (frames_.size() == kMaxJsonDepth)
      Fail(p_,
           "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels; expected a value other than '[' or '{'");
    Frame& f = frames_.emplace_back();
    top_ = &f;
    f.isObject = isObject;
    f.slotBase = slots_.size();
    f.keyBase = keys_.size();
    f.stringBase = strings_.size();
    f.decodedBase = decoded_.size();
    f.arrayBase = arrays_.size();
    f.objectBase = objects_.size();
  }

  // The stacks' storage, read once per container closed: constructing members must
  // not make them reload.
  struct Sources {
    const char* decoded;
    std::string* strings;
    JsonArray* arrays;
    JsonObject* objects;
  };

  // Constructs at at the value a slot stands for (after key, for an object), moved out
  // of the stack of its kind.
  template <class Member, class... Key>
  static void PlaceMember(Member* at, const Slot& slot, const Sources& from, Key&&... key) noexcept {
    const auto put = [&](auto&& v) {
      if constexpr (sizeof...(Key) == 0)
        new (at) JsonValue(std::forward<decltype(v)>(v));
      else
        new (at) Member(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)...),
                        std::forward_as_tuple(std::forward<decltype(v)>(v)));
    };
    // Tests in order of how common the kinds are, rather than a jump table (see ReadValue).
    using K = Slot::Kind;
    const K kind = slot.kind;
    if (kind == K::Int64)
      put(static_cast<long long>(slot.i));
    else if (kind == K::Text)
      put(std::string_view(slot.chars, slot.size));
    else if (kind == K::Double)
      put(slot.d);
    else if (kind == K::Object)
      put(std::move(from.objects[slot.index]));
    else if (kind == K::Array)
      put(std::move(from.arrays[slot.index]));
    else if (kind == K::Bool)
      put(slot.b);
    else if (kind == K::Null)
      put(nullptr);
    else if (kind == K::Decoded)
      put(std::string_view(from.decoded + slot.index, slot.size));
    else
      put(std::move(from.strings[slot.index]));
  }

  void Close() {
    Frame& f = *top_;
    const std::size_t count = slots_.size() - f.slotBase;
    const Slot* const slots = slots_.data() + f.slotBase;
    const Sources from{decoded_.data(), strings_.data(), arrays_.data(), objects_.data()};
    const auto take = [this](std::size_t bytes) { return TakeMemory(bytes); };
    if (f.isObject) {
      JsonObject object = JsonTreeAccess::NewObject(count, take);
      JsonObject::Entry* const entries = JsonTreeAccess::Entries(object);
      const Key* const keys = keys_.data() + f.keyBase;
      for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key = View(keys[i], from.decoded);
        PlaceMember(entries + i, slots[i], from, key.data(), key.size());
      }
      JsonTreeAccess::Filled(object, count);
      PopFrame();
      Place(std::move(object), objects_, Slot::Kind::Object);
    } else {
      JsonArray array = JsonTreeAccess::NewArray(count, take);
      JsonValue* const items = JsonTreeAccess::Items(array);
      // Whether every member is a number, a boolean or null (the first kinds).
      bool plain = true;
      for (std::size_t i = 0; i < count; ++i) {
        plain &= slots[i].kind <= Slot::Kind::Double;
        PlaceMember(items + i, slots[i], from);
      }
      JsonTreeAccess::Filled(array, count, plain);
      PopFrame();
      Place(std::move(array), arrays_, Slot::Kind::Array);
    }
  }

  // Memory for a container's block: from the slab being filled, or a new one.
  std::pair<void*, JsonSlab*> TakeMemory(std::size_t bytes) {
    if (slab_)
      if (void* piece = slab_->Take(bytes)) return {piece, slab_};
    if (!slabbed_ || bytes > kLargestPiece) return {nullptr, nullptr};
    if (slab_) slab_->EndFilling();
    slab_ = nullptr;
    slab_ = JsonSlab::New();
    return {slab_->Take(bytes), slab_};
  }

  void PopFrame() {
    const Frame& f = *top_;
    slots_.resize(f.slotBase);
    keys_.resize(f.keyBase);
    strings_.resize(f.stringBase);
    decoded_.resize(f.decodedBase);
    arrays_.erase(arrays_.begin() + static_cast<std::ptrdiff_t>(f.arrayBase), arrays_.end());
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(f.objectBase), objects_.end());
    frames_.pop_back();
    top_ = frames_.empty() ? nullptr : &frames_.back();
  }

  template <class Container>
  void Place(Container&& c, std::vector<Container>& stack, Slot::Kind kind) {
    if (!top_) {
      result_ = JsonValue(std::move(c));
      return;
    }
    NewSlot(kind).index = stack.size();
    stack.push_back(std::move(c));
  }

  // The slot of the member being read: a new one, or a repeated key's first one.
  Slot& NewSlot(Slot::Kind kind) {
    Frame& f = *top_;
    if (f.pendingSlot != kNone) [[unlikely]]
      return RepeatedKeySlot(f, kind);
    Slot& slot = slots_.emplace_back();
    slot.kind = kind;
    return slot;
  }
  [[gnu::noinline]] Slot& RepeatedKeySlot(Frame& f, Slot::Kind kind) {
    Slot& slot = slots_[f.slotBase + f.pendingSlot];
    f.pendingSlot = kNone;
    slot.kind = kind;
    return slot;
  }

  void PutBool(bool b) {
    if (!top_)
      result_ = JsonValue(b);
    else
      NewSlot(Slot::Kind::Bool).b = b;
  }
  void PutInt(std::int64_t i) {
    if (!top_)
      result_ = JsonValue(static_cast<long long>(i));
    else
      NewSlot(Slot::Kind::Int64).i = i;
  }
  void PutDouble(double d) {
    if (!top_)
      result_ = JsonValue(d);
    else
      NewSlot(Slot::Kind::Double).d = d;
  }

  // A repeated key keeps its first place: the value that follows goes there.
  static std::string_view View(const Key& k, const char* decoded) {
    return {k.decoded ? decoded + k.at : reinterpret_cast<const char*>(k.at), k.size};
  }

  void AddKey(std::string_view key, bool decoded) {
    Frame& f = *top_;
    const std::size_t count = keys_.size() - f.keyBase;
    if (f.keyIndex) {
      if (const auto it = f.keyIndex->find(key); it != f.keyIndex->end()) {
        f.pendingSlot = it->second;
        return;
      }
    } else {
      const std::size_t mid = key.size() / 2;
      const std::uint64_t bit =
          1ull << ((key.size() * 7 + (key.empty() ? 0 : key[0] * 3 + key[mid] * 5 + key.back())) & 63);
      if (f.keyFilter & bit) {
        for (std::size_t i = 0; i < count; ++i) {
          if (View(keys_[f.keyBase + i], decoded_.data()) == key) {
            f.pendingSlot = i;
            return;
          }
        }
      }
      f.keyFilter |= bit;
    }
    keys_.push_back(
        {decoded ? static_cast<std::size_t>(key.data() - decoded_.data()) : reinterpret_cast<std::size_t>(key.data()),
         key.size(), decoded});
    if (f.keyIndex) {
      f.keyIndex->emplace(key, count);
    } else if (count + 1 > kScannedKeys) {
      IndexKeys(f);
    }
  }

  void IndexKeys(Frame& f) {
    f.keyIndex = std::make_unique<KeyIndex>();
    f.keyIndex->reserve(kScannedKeys * 4);
    for (std::size_t i = f.keyBase; i < keys_.size(); ++i)
      f.keyIndex->emplace(View(keys_[i], decoded_.data()), i - f.keyBase);
  }

  void ReadLiteral(const char* word) {
    for (const char* w = word; *w; ++w, ++p_)
      if (p_ == end_ || *p_ != *w) [[unlikely]]
        FailAt(p_, "invalid literal");
  }

  // The text of the string at p_ (at its opening quote): in the input when it has no
  // escape, else decoded at the end of decoded_ (valid until decoded_ grows), as
  // decodedLast_ tells. p_ ends after the closing quote.
  std::string_view ReadString() {
    decodedLast_ = false;
    const char* const start = ++p_;
    for (;;) {
      while (end_ - p_ >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p_, 8);
        if (HasSpecialByte(w)) break;
        p_ += 8;
      }
      while (p_ != end_ && IsPlain(*p_)) ++p_;
      if (p_ == end_) Fail(p_, "invalid string: missing closing quote");
      const char c = *p_;
      if (c == '"') {
        ++p_;
        return std::string_view(start, static_cast<std::size_t>(p_ - 1 - start));
      }
      if (c == '\\') {
        decodedLast_ = true;
        const std::size_t base = decoded_.size();
        decoded_.append(start, p_);
        ReadEscapedRest();
        return std::string_view(decoded_.data() + base, decoded_.size() - base);
      }
      if (static_cast<unsigned char>(c) < 0x20) FailControl();
      SkipUtf8Sequence();
    }
  }

  // The rest of a string once an escape was met, decoded onto decoded_.
  void ReadEscapedRest() {
    for (;;) {
      const char* run = p_;
      while (p_ != end_ && IsPlain(*p_)) ++p_;
      decoded_.append(run, p_);
      if (p_ == end_) Fail(p_, "invalid string: missing closing quote");
      const char c = *p_;
      if (c == '"') {
        ++p_;
        return;
      }
      if (c == '\\') {
        ReadEscape();
      } else if (static_cast<unsigned char>(c) < 0x20) {
        FailControl();
      } else {
        const char* seq = p_;
        SkipUtf8Sequence();
        decoded_.append(seq, p_);
      }
    }
  }

  [[noreturn]] void FailControl() const {
    static const char* const kHex = "0123456789ABCDEF";
    const auto c = static_cast<unsigned char>(*p_);
    const std::string code = std::string("U+00") + kHex[c >> 4] + kHex[c & 15];
    Fail(p_, "invalid string: control character " + code + " must be escaped");
  }

  // p_ at a backslash; appends what the escape stands for.
  void ReadEscape() {
    ++p_;
    if (p_ == end_) Fail(p_, "invalid string: forbidden character after backslash");
    const char c = *p_++;
    switch (c) {
      case '"': decoded_ += '"'; return;
      case '\\': decoded_ += '\\'; return;
      case '/': decoded_ += '/'; return;
      case 'b': decoded_ += '\b'; return;
      case 'f': decoded_ += '\f'; return;
      case 'n': decoded_ += '\n'; return;
      case 'r': decoded_ += '\r'; return;
      case 't': decoded_ += '\t'; return;
      case 'u': break;
      default: --p_; Fail(p_, "invalid string: forbidden character after backslash");
    }
    std::uint32_t cp = ReadHex4();
    if (cp >= 0xDC00 && cp <= 0xDFFF)
      Fail(p_ - 1, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      const char* const kPair = "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF";
      for (const char want : {'\\', 'u'}) {
        if (p_ == end_ || *p_ != want) Fail(p_, kPair);
        ++p_;
      }
      const std::uint32_t low = ReadHex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail(p_ - 1, kPair);
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    Orvek::Utility::Utf8::Append(decoded_, static_cast<char32_t>(cp));
  }

  std::uint32_t ReadHex4() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i, ++p_) {
      const int h = p_ == end_ ? -1 : HexValue(*p_);
      if (h < 0) Fail(p_, "invalid string: '\\u' must be followed by 4 hex digits");
      v = v * 16 + static_cast<std::uint32_t>(h);
    }
    return v;
  }

  // p_ at a byte of 0x80 or more: checks one well-formed UTF-8 sequence and moves past it.
  void SkipUtf8Sequence() {
    const auto b0 = static_cast<unsigned char>(*p_);
    unsigned char lo = 0x80, hi = 0xBF;
    int continuation;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      continuation = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      continuation = 2;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      continuation = 3;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      Fail(p_, "invalid string: ill-formed UTF-8 byte");
    }
    ++p_;
    for (int i = 0; i < continuation; ++i, ++p_) {
      const unsigned char b = p_ == end_ ? 0 : static_cast<unsigned char>(*p_);
      if (b < lo || b > hi) Fail(p_, "invalid string: ill-formed UTF-8 byte");
      lo = 0x80;
      hi = 0xBF;
    }
  }

  // Checks the number at p_ and moves past it; tells whether it has a fraction or an
  // exponent, and gathers its digits for the exact cases.
  struct NumberShape {
    bool negative = false;
    bool integral = true;
    std::uint64_t digits = 0;  // exact while digitCount <= 19
    int digitCount = 0;
    int exponent = 0;  // of the last digit; exact for small literals
  };

  // Appends the run of digits at p to digits (which wraps past 19 digits, and is then
  // not used) and moves p past it; eight at a time while eight bytes remain.
  static int ReadDigits(const char*& p, const char* const end, std::uint64_t& digits) {
    static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    int count = 0;
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      const std::uint64_t t = w - 0x3030303030303030ull;
      // The top bit of each byte that is not a digit; borrows and carries only reach
      // bytes after the first of those (little-endian: the first byte is the first digit).
      const std::uint64_t nonDigit = (t | (t + 0x7676767676767676ull)) & 0x8080808080808080ull;
      const int run = nonDigit ? __builtin_ctzll(nonDigit) / 8 : 8;
      if (run == 0) return count;
      std::uint64_t v = t << (8 * (8 - run));  // the run's digits last, zeros before them
      v = v * 10 + (v >> 8);
      v = ((v & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
           ((v >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
          32;
      digits = digits * kScale[run] + v;
      count += run;
      p += run;
      if (run < 8) return count;
    }
    for (; p != end && IsDigit(*p); ++p, ++count) digits = digits * 10 + static_cast<unsigned>(*p - '0');
    return count;
  }

  // Inlined: returning the shape through memory and the call cost as much as the scan
  // of a short number.
  [[gnu::always_inline]] NumberShape ScanNumber() {
    // On locals: the result may lie anywhere, and writing it must not make p_ reload.
    const char* p = p_;
    const char* const end = end_;
    NumberShape n;
    if (*p == '-') {
      n.negative = true;
      ++p;
    }
    if (p == end || !IsDigit(*p)) [[unlikely]]
      FailAt(p, "invalid number; expected digit after '-'");
    if (*p == '0') {
      ++p;
      n.digitCount = 1;
    } else {
      n.digitCount = ReadDigits(p, end, n.digits);
    }
    if (p != end && *p == '.') {
      n.integral = false;
      ++p;
      const int fraction = ReadDigits(p, end, n.digits);
      if (fraction == 0) [[unlikely]]
        FailAt(p, "invalid number; expected digit after '.'");
      n.digitCount += fraction;
      n.exponent = -fraction;
    }
    if (p != end && (*p | 0x20) == 'e') {
      n.integral = false;
      ++p;
      bool negativeExponent = false;
      if (p != end && (*p == '+' || *p == '-')) {
        negativeExponent = *p == '-';
        ++p;
        if (p == end || !IsDigit(*p)) [[unlikely]]
          FailAt(p, "invalid number; expected digit after exponent sign");
      } else if (p == end || !IsDigit(*p)) [[unlikely]] {
        FailAt(p, "invalid number; expected '+', '-', or digit after exponent");
      }
      int e = 0;
      for (; p != end && IsDigit(*p); ++p)
        if (e < 100000) e = e * 10 + (*p - '0');
      n.exponent += negativeExponent ? -e : e;
    }
    p_ = p;
    return n;
  }

  void ReadNumber() {
    const char* const start = p_;
    const NumberShape n = ScanNumber();
    constexpr auto kMaxInt = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (n.integral && n.digitCount <= 19) {
      if (!n.negative && n.digits <= kMaxInt) return PutInt(static_cast<std::int64_t>(n.digits));
      if (n.negative && n.digits <= kMaxInt + 1) return PutInt(static_cast<std::int64_t>(0 - n.digits));
    }
    // Both the digits and the power of ten are exact doubles: one rounding, the right one.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!n.integral && n.digitCount <= 19 && n.digits <= (1ull << 53) && n.exponent >= -22 && n.exponent <= 22) {
      double v = static_cast<double>(n.digits);
      v = n.exponent < 0 ? v / kPowers[-n.exponent] : v * kPowers[n.exponent];
      return PutDouble(n.negative ? -v : v);
    }
    ReadLongNumber(start);
  }

  // A number the exact paths do not cover, read again by the general converter.
  [[gnu::noinline]] void ReadLongNumber(const char* start) {
    const std::string_view literal(start, static_cast<std::size_t>(p_ - start));
    const double v = Orvek::Utility::ParseJsonDouble(literal);
    if (v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity())
      Fail(p_ - 1, "number overflow: '" + std::string(literal) + "' is beyond the range of a double");
    PutDouble(v);
  }

  // A token stands where it does not fit: reads it whole, then fails at its last byte.
  [[noreturn, gnu::cold, gnu::noinline]] void UnexpectedToken(Expect expect) {
    const std::string expected = ExpectText(expect);
    if (p_ == end_) Fail(p_, "unexpected end of input; expected " + expected);
    // Faults inside the token are reported first, naming what was expected.
    if (expect != Expect::Value) context_ = ExpectText(expect);
    std::string what;
    switch (*p_) {
      case '[':
      case ']':
      case '{':
      case '}':
      case ':':
      case ',':
        what = std::string("'") + *p_ + "'";
        ++p_;
        break;
      case '"':
        ReadString();
        what = "string literal";
        break;
      case 't':
        ReadLiteral("true");
        what = "true literal";
        break;
      case 'f':
        ReadLiteral("false");
        what = "false literal";
        break;
      case 'n':
        ReadLiteral("null");
        what = "null literal";
        break;
      default:
        if (*p_ != '-' && !IsDigit(*p_)) Fail(p_, "invalid literal");
        ScanNumber();
        what = "number literal";
    }
    context_ = nullptr;
    Fail(p_ - 1, "unexpected " + what + "; expected " + expected);
  }

  const char* const begin_;
  const char* p_;
  const char* end_;
  std::size_t nul_ = kNone;
  const char* context_ = nullptr;
  std::vector<Slot>& slots_;
  std::vector<Key>& keys_;
  std::vector<std::string>& strings_;
  std::vector<JsonArray>& arrays_;
  std::vector<JsonObject>& objects_;
  std::vector<Frame>& frames_;
  Frame* top_ = nullptr;  // the innermost open container's frame
  std::string& decoded_;
  bool decodedLast_ = false;  // whether the last string read was decoded
  JsonSlab* slab_ = nullptr;  // being filled, held
  bool slabbed_ = false;      // whether containers go to slabs
  JsonValue result_;
};

}  // namespace

JsonValue ReadJson(std::string_view text) {
  thread_local Stacks stacks;
  JsonValue result = Reader(text, stacks).Read();
  if (stacks.slots.capacity() > kKeptCapacity || stacks.keys.capacity() > kKeptCapacity ||
      stacks.strings.capacity() > kKeptCapacity || stacks.decoded.capacity() > kKeptCapacity * 16)
    stacks = Stacks();
  return result;
}

}  // namespace Orvek::Platform
