#pragma once
// Angle-bracket tags in texts: expansion of registered markup tags (every command URL
// passes through it) and the rich-text helpers for labels (visible length, tag removal,
// cutting visible characters while keeping tags balanced).
//
// Texts are UTF-8. Positions and lengths of visible text count characters (code points),
// so a cut never splits a multi-byte character. A byte that is not part of a valid
// UTF-8 sequence counts as one character and is passed through unchanged.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Utility {

// The object on whose behalf a command or a markup expansion runs (by convention the
// calling screen or scene object), or nothing. Borrowed: it is valid for the duration
// of the call that received it, and a handler must not keep it beyond that call.
//
// As<T>() finds the object through its static type at construction or any public,
// unambiguous base of it, so a screen passed as its most derived class is still found
// as its base class.
class ContextRef {
 public:
  constexpr ContextRef() noexcept = default;
  constexpr ContextRef(std::nullptr_t) noexcept {}
  template <class T>
    requires(!std::is_void_v<T>)
  ContextRef(T* object) noexcept
      : object_(const_cast<void*>(static_cast<const void*>(object))),
        type_(object ? &typeid(T) : nullptr),
        isConst_(std::is_const_v<T>),
        rethrow_(object ? &Rethrow<T> : nullptr) {}

  // The object as T*, or nullptr when empty or not a T. A const object is never given
  // out as non-const.
  template <class T>
  T* As() const {
    if (!object_) return nullptr;
    if (isConst_ && !std::is_const_v<T>) return nullptr;
    if (*type_ == typeid(T)) return static_cast<T*>(object_);
    // Exception handlers match a thrown pointer against its public bases: the one
    // portable way to upcast when only the original type knows its bases.
    try {
      rethrow_(object_);
    } catch (T* base) {
      return base;
    } catch (...) {
    }
    return nullptr;
  }

  bool IsNull() const noexcept { return object_ == nullptr; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  const void* Address() const noexcept { return object_; }
  // The static type the reference was made from; nullptr when empty.
  const std::type_info* Type() const noexcept { return type_; }

  // Same object (by address).
  bool operator==(const ContextRef& other) const noexcept { return object_ == other.object_; }

 private:
  template <class T>
  [[noreturn]] static void Rethrow(void* p) {
    throw static_cast<T*>(p);
  }

  void* object_ = nullptr;
  const std::type_info* type_ = nullptr;
  bool isConst_ = false;
  void (*rethrow_)(void*) = nullptr;
};

// The attributes of one tag, in the order their names first appear. Setting a name
// again replaces its value in place.
class MarkupParams {
 public:
  using Entry = std::pair<std::string, std::string>;

  MarkupParams() = default;
  MarkupParams(std::initializer_list<Entry> entries);

  void Set(std::string_view name, std::string value);
  // The value under name, or nullptr. Valid until the map changes.
  const std::string* Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  // Checked read: a missing name raises KeyNotFoundError.
  const std::string& At(std::string_view name) const;

  std::size_t Count() const noexcept { return entries_.size(); }
  bool Empty() const noexcept { return entries_.empty(); }
  std::vector<Entry>::const_iterator begin() const noexcept { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const noexcept { return entries_.end(); }

  bool operator==(const MarkupParams& other) const { return entries_ == other.entries_; }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// A markup handler: (value, tag, param, context) -> replacement text, or nullopt to
// leave the tag in place.
//   value: the whole tag content between "<" and ">", with the "/" of a closing or
//          self-closing tag;
//   tag:   the tag name;
//   param: the tag's attributes (GetParams).
using replaceMarkup = std::function<std::optional<std::string>(const std::string& value, const std::string& tag,
                                                               const MarkupParams& param, ContextRef context)>;

class RichTextExtension {
 public:
  // One tag found in a text: "<", the content (no line feed, no ">"), ">".
  struct MarkupMatch {
    std::size_t index = 0;   // byte offset of the "<"
    std::size_t length = 0;  // bytes from "<" to ">" inclusive
    std::string_view content;
  };
  // The tag name at the start of a tag content.
  struct TagName {
    std::string_view tag;    // may be empty
    std::size_t length = 0;  // bytes taken by the optional "/" and the name
    bool closing = false;    // the content began with "/"
  };

  // The first tag at or after byte offset start: the leftmost "<" followed, before any
  // line feed, by a ">"; the content ends at the first ">". Linear in the text scanned.
  static std::optional<MarkupMatch> makupRegex(std::string_view text, std::size_t start = 0);
  // An optional "/", then the longest run of characters that are neither white space
  // (Unicode white space, as regular expressions' \s) nor "=".
  static TagName inmarkRegex(std::string_view content);

  // The tag names the UI text renderer understands; pass as supportedTags.
  static const std::vector<std::string>& UiSupportedTags();

  // Registers func under tag (exact, case-sensitive), replacing an earlier handler.
  static void AddMarkupTag(std::string tag, replaceMarkup func);

  // Replaces every tag whose name has a handler by the handler's result, left to right.
  // Inserted text is not scanned again. An exception raised by a handler propagates.
  static std::string ProcessMarkup(std::string_view text, ContextRef context = {});

  // Attribute text "name[=value] ..." to a map. Values may be quoted with ' or ";
  // names and values are XML-decoded.
  static MarkupParams GetParams(std::string_view param);
  static void passSpace(std::string_view param, std::size_t& i);
  static std::string getId(std::string_view param, std::size_t& i);
  static std::string getValue(std::string_view param, std::size_t& i);

  static std::string xmlDecode(std::string_view src);
  static std::string xmlEncode(std::string_view src);

  // The attribute aname, markup-expanded, as a string, or as a 32-bit integer or float
  // when the attribute aname + "type" says "int" or "float". aname must exist
  // (KeyNotFoundError otherwise).
  static JsonValue ProcArg(const MarkupParams& param, std::string_view aname);

  // The handlers' toolkit: formats replace with the arguments "arg0".."arg5", then cuts
  // it by "start" and "length" and encodes it by "enc" ("url", "url2", "base64",
  // "json"). A format error is logged and gives the empty text; a negative start or
  // length raises ArgumentOutOfRangeError. With param null, replace is returned as is.
  static std::string ProcArgAndEnc(std::string_view replace, const MarkupParams* param);

  using TagStack = std::vector<std::pair<std::string, std::string>>;  // (name, content)

  static bool IsSupportedTag(std::string_view tag, const std::vector<std::string>& supportedTags);
  // "<content>" for each open tag, outermost first.
  static void StartTags(std::string& outstr, const TagStack& tagstack);
  // "</name>" for each open tag, innermost first.
  static void EndTags(std::string& outstr, const TagStack& tagstack);

  // At most length visible characters from visible position startIndex on, with the
  // supported tags open at the cut re-opened in front and closed at the end. A negative
  // length runs to the end; a negative startIndex starts at once. Tags are found as by
  // makupRegex, so a "<" that starts none is a visible character, as is every character
  // of a tag whose name is not supported. The result's tags are balanced whatever the
  // input: a closing tag that does not close the innermost open tag is left out.
  static std::string Substring(std::string_view text, int startIndex, int length,
                               const std::vector<std::string>& supportedTags);
  // The text without the supported tags (opening and closing).
  static std::string RemoveMarkup(std::string_view text, const std::vector<std::string>& supportedTags);
  // Visible characters: the character count of RemoveMarkup.
  static int Length(std::string_view text, const std::vector<std::string>& supportedTags);
};

}  // namespace Orvek::Utility
