#pragma once
// Object templates: JSON files under resources/ (the format is in docs/templates.md)
// describing an object tree with its components and their fields. A loaded template
// keeps the tree as a detached, inactive prototype; every use instantiates a copy.
//
// Ownership: a Template owns its prototype. Loaded templates are cached by resource
// path and shared (the cache holds them for the life of the process unless cleared);
// copies belong to the scene they are instantiated into.
#include <memory>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/json/json_value.h"
#include "engine/fields.h"
#include "engine/scene.h"

namespace Orvek::Platform {

// A template that cannot be loaded: unknown component type or field, a value of the
// wrong kind, a reference to nothing. One error names the file, the object path (from
// the template root, "" for the root) and the field ("Type.field", or "" when the
// fault is in the object itself).
class TemplateError : public Utility::FormatError {
 public:
  TemplateError(std::string file, std::string objectPath, std::string field, std::string problem);
  const std::string& File() const noexcept { return file_; }
  const std::string& ObjectPath() const noexcept { return objectPath_; }
  const std::string& FieldName() const noexcept { return field_; }
  const std::string& Problem() const noexcept { return problem_; }

 private:
  std::string file_, objectPath_, field_, problem_;
};

class Template : public AssetBase {
 public:
  explicit Template(std::unique_ptr<GameObject> prototype);
  // The original of every copy; never active, never called.
  const GameObject& Prototype() const noexcept { return *prototype_; }
  const std::string& Name() const noexcept { return prototype_->Name(); }
  // A copy under parent (null: a root of the current scene), active as the prototype's
  // root is, with its components created and enabled as their state asks.
  GameObject* Instantiate(GameObject* parent = nullptr) const;

 private:
  std::unique_ptr<GameObject> prototype_;
};

namespace Templates {
// Loads "Prefabs/Menu/InGame" (the ".json" may be left out) through the resource
// store, cached. Null when the file does not exist; TemplateError when it is bad.
std::shared_ptr<Template> Load(std::string_view resourcePath);
// Builds a template from a JSON tree; file is the name used in errors.
std::shared_ptr<Template> FromJson(const Utility::JsonValue& tree, const std::string& file);
// Builds a template from JSON text; a syntax error is a TemplateError too.
std::shared_ptr<Template> FromText(std::string_view text, const std::string& file);
void ClearCache();

// The JSON form of an object tree in the template format (components with all their
// described fields; references as paths relative to root). Serves dumps and tests.
Utility::JsonObject ToJson(const GameObject& root);
}  // namespace Templates

}  // namespace Orvek::Platform
