#pragma once
// JsonOperation: the toolkit over JsonValue trees. Dotted-path access ("a.b",
// "list[2].name", "$.a", sub-paths in parentheses "list[(sel)]"), typed getters with
// defaults, converters between value kinds, the compact and indented JSON writers, a
// YAML-like writer, deep copy and in-place merge.
//
// Ownership: nothing here keeps a reference to a tree after returning. Getters return
// values; a container in a result is a handle sharing the tree's container. The merges
// change the destination's containers in place and only read the source.
//
// Trees must not contain themselves: every walk recurses once per nesting level (the
// reader caps nesting at 512, which all operations handle).
//
// Enumerations: JsonValue has no enumeration kind. Callers put an enumerator into a
// tree as its name string, which is what the writers expect.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json_value.h"

namespace Orvek::Utility {

// The sub-path pattern: "(", the shortest run of characters other than "(" (group
// "v"), ")". The leftmost match wins, so the innermost of nested parentheses is found
// first. Linear time.
class SubPathPattern {
 public:
  struct Match {
    bool success = false;
    std::size_t index = 0;   // of the "("
    std::size_t length = 0;  // parentheses included
    std::string_view v;      // the text between them
  };
  Match Find(std::string_view text) const noexcept;
};

class JsonOperation {
 public:
  JsonOperation() = delete;

  static const SubPathPattern makupRegex;
  static constexpr std::array<char, 3> delimiterChars{'.', '[', ']'};
  static constexpr std::array<char, 2> trimChars{'"', '\''};
  static constexpr std::array<char, 6> strescape{',', '"', '\n', '\r', '\t', '\\'};
  static constexpr std::string_view onetab = "\t";
  static constexpr std::string_view yamltab = "  ";

  // ---- Paths ----

  // Replaces every parenthesised sub-path by the text form of its value in scan
  // (innermost first, at most 100 passes) and logs "JsonPathEx:" with the result.
  static std::string procForm(std::string_view jsonPath, const JsonValue& scan);
  // The segments of a path. Sub-paths are expanded first when scan is not null and the
  // first "(" is not at the very beginning.
  static std::vector<std::string> parth(std::string_view jsonPath, const JsonValue& scan = JsonValue());

  // The addressed value, or null. A segment is tried as an object key first, then as
  // an array index. No segments gives scan itself.
  static JsonValue get(const JsonValue& scan, std::string_view jsonPath);
  // As get; lastparent and lastkey describe the last step that went through an object
  // key (null and "" when none did).
  static JsonValue get(const JsonValue& scan, std::string_view jsonPath, JsonValue& lastparent, std::string& lastkey);
  // Stores value at the path: under a key of an object, or at an index of an array
  // (index == count appends). Intermediate nodes are never created. The containers of
  // dst are changed through its handles.
  static bool set(const JsonValue& dst, std::string_view jsonPath, JsonValue value);
  // True when every segment resolves, even to null.
  static bool contains(const JsonValue& scan, std::string_view jsonPath);

  // ---- Typed getters: the converted value at the path, or the default ----

  static bool getBool(const JsonValue& scan, std::string_view jsonPath, bool defaultValue);
  static std::int32_t getInt(const JsonValue& scan, std::string_view jsonPath, std::int32_t defaultValue);
  static std::uint32_t getUint(const JsonValue& scan, std::string_view jsonPath, std::uint32_t defaultValue);
  static std::int64_t getLong(const JsonValue& scan, std::string_view jsonPath, std::int64_t defaultValue);
  static float getFloat(const JsonValue& scan, std::string_view jsonPath, float defaultValue);
  // These three never convert: a value of another kind gives the default. The forms
  // without a default answer nullopt where the value is missing or of another kind.
  static std::string getString(const JsonValue& scan, std::string_view jsonPath, std::string defaultValue);
  static std::optional<std::string> getString(const JsonValue& scan, std::string_view jsonPath);
  static JsonObject getDictionary(const JsonValue& scan, std::string_view jsonPath, JsonObject defaultValue);
  static std::optional<JsonObject> getDictionary(const JsonValue& scan, std::string_view jsonPath);
  static JsonArray getList(const JsonValue& scan, std::string_view jsonPath, JsonArray defaultValue);
  static std::optional<JsonArray> getList(const JsonValue& scan, std::string_view jsonPath);
  static Vec2 getVector2(const JsonValue& scan, std::string_view jsonPath, Vec2 defaultValue);
  static Vec3 getVector3(const JsonValue& scan, std::string_view jsonPath, Vec3 defaultValue);
  static Vec4 getVector4(const JsonValue& scan, std::string_view jsonPath, Vec4 defaultValue);
  static Quat getQuaternion(const JsonValue& scan, std::string_view jsonPath, Quat defaultValue);

  // The value at the path when it holds exactly the kind T (one of JsonValue's
  // alternatives), else defaultValue.
  template <class T>
  static T getTyped(const JsonValue& scan, std::string_view jsonPath, T defaultValue) {
    JsonValue v = get(scan, jsonPath);
    if (const T* p = v.TryGet<T>()) return *p;
    return defaultValue;
  }

  // ---- Converters ----
  // Null gives the default. Integer narrowing keeps the low bits; floating values are
  // truncated toward zero and saturate at the target range (NaN gives 0). Strings are
  // parsed (optional sign, decimal digits, surrounding white space); a failed parse
  // gives the default, as do kinds a converter does not take.

  // "true" (exactly) is true, other strings false, a boolean itself; any other kind
  // raises InvalidCastError.
  static bool objectToBool(const JsonValue& value, bool defaultValue);
  static std::int32_t objectToInt(const JsonValue& value, std::int32_t defaultValue);
  static std::uint32_t objectToUint(const JsonValue& value, std::uint32_t defaultValue);
  static std::int64_t objectToLong(const JsonValue& value, std::int64_t defaultValue);
  static std::int16_t objectToShort(const JsonValue& value, std::int16_t defaultValue);
  static std::uint8_t objectToByte(const JsonValue& value, std::uint8_t defaultValue);
  static std::int8_t objectToSByte(const JsonValue& value, std::int8_t defaultValue);
  // Strings are decimal numbers with optional fraction and exponent; a value beyond the
  // float range fails the parse, and a finite double beyond it gives the default.
  static float objectToFloat(const JsonValue& value, float defaultValue);
  // The text form (see ToText); null gives the default.
  static std::string objectToString(const JsonValue& value, std::string defaultValue);
  // The record itself, or an array read component by component over the default.
  static Vec2 objectToVector2(const JsonValue& value, Vec2 defaultValue);
  static Vec3 objectToVector3(const JsonValue& value, Vec3 defaultValue);
  static Vec4 objectToVector4(const JsonValue& value, Vec4 defaultValue);
  // A Quat, or an array of at least four numbers; anything else the default whole.
  static Quat objectToQuaternion(const JsonValue& value, Quat defaultValue);
  // An Rgba, an Rgba8, an array of 0-255 numbers, "rgb(r,g,b)", "rgba(r,g,b,a)" (all
  // components 0-255), or an HTML colour ("#rrggbb", a colour name). A text that does
  // not parse keeps the default.
  static Rgba objectToColor(const JsonValue& value, Rgba defaultValue);
  // A value the writers understand: strings and numbers as they are, vectors and
  // rotations as float arrays, Rgba as an array of four bytes; containers, opaque
  // values and actions give null.
  static JsonValue objectToJsonableObject(const JsonValue& value);

  // ---- Writers ----
  // Every writer writes a NaN or infinite number as null: JSON has no word for them,
  // and a bare one would make the whole text unreadable.

  // str in double quotes, with backslash, line feed, carriage return, tab and double
  // quote escaped; nothing else is.
  static std::string jsonString(std::string_view str);
  // Compact JSON: no white space, numbers in their text form.
  static std::string objectToJson(const JsonValue& obj);
  // Tab-indented JSON with trailing commas; doubles rounded to 4 decimal places.
  static std::string objectToFormatJson(const JsonValue& obj, std::int32_t tabdepth = 0);
  // As objectToFormatJson with a comma leading every entry but the first.
  static std::string objectToFormatJsonFistComma(const JsonValue& obj, std::int32_t tabdepth = 0);
  // Indented YAML-like text; a non-empty object begins with a line feed.
  static std::string objectToYaml(const JsonValue& obj, std::int32_t tabdepth = 0);

  // ---- Copy and merge ----

  // A deep copy: new containers all the way down; scalars are shared as values.
  static JsonValue copyObject(const JsonValue& src);
  // By position: element i of dst becomes a copy of src[i]; src's extra elements are
  // appended; dst's extra elements stay. dst's container is changed.
  static void margeList(JsonArray dst, const JsonArray& src);
  // Objects merge key by key at every depth, arrays by position, scalars and null from
  // src replace. Containers of src are copied, never shared. A dst that is not an
  // object (null) is left alone.
  static void margeDictionary(const JsonValue& dst, const JsonObject& src);
  // As margeDictionary, but a src key listed in alias is written through set() to the
  // path alias[key] names (or to each path of a list); those values are not copied. A
  // missing path writes nothing. alias null (or not an object) is a plain merge.
  static void margeDictionaryWithAlias(const JsonValue& dst, const JsonObject& src, const JsonValue& alias);
  // dic1 null gives dic2 itself; dic2 null gives dic1; otherwise dic2 is merged into
  // dic1, which is the result.
  static JsonValue joinDictionary(const JsonValue& dic1, const JsonValue& dic2);
};

}  // namespace Orvek::Utility
