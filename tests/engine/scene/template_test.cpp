/*
 * Checks the path from JSON text to live objects and back. Templates reads a file or a string into
 * a prototype that is never active, Instantiate makes copies of it in the current scene, and
 * ToJson turns an object back into a template. The Widget component has fields of many kinds, so
 * one data file exercises their readers. The error tests feed in small broken templates and check
 * the parts of the TemplateError. The resource root and the template cache are static, so the
 * fixture sets them up and clears them around each test.
 */
#include <gtest/gtest.h>

#include "engine/services.h"
#include "engine/templates.h"
#include "platform/resource_store.h"

using namespace Orvek::Platform;

namespace {

class Widget : public Component {
 public:
  enum class Mode { None, Fill, Fit };
  std::string label;
  Vec2 size{0, 0};
  Rgba tint{1, 1, 1, 1};
  Mode mode = Mode::None;
  Ref<GameObject> focus;
  Ref<Widget> partner;
  std::vector<std::int32_t> numbers;
  EventList onTap;
  AssetRef<Sprite> icon;
  // tapped and counted are not described in VisitFields; handlers alone change them, so they show
  // which calls arrived.
  GameObject* tapped = nullptr;
  int counted = 0;

  void VisitFields(FieldVisitor& v) override {
    v.Field("label", label);
    v.Field("size", size);
    v.Field("tint", tint);
    // The names stand in the order of the enumerators, so "Fill" is read as Mode::Fill; a new mode
    // needs its name at the same position.
    v.Enum("mode", mode, {"None", "Fill", "Fit"});
    v.Field("focus", focus);
    v.Field("partner", partner);
    v.Field("numbers", numbers);
    v.Field("onTap", onTap);
    v.Field("icon", icon);
  }
  void Tap(GameObject* o) { tapped = o; }
  void Count(int n) { counted += n; }
};

const ComponentRegistrar<Widget> kWidget("Widget", [](ComponentTypeBuilder<Widget>& t) {
  t.Method("Tap", &Widget::Tap);
  t.Method("Count", &Widget::Count);
});

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResourceStore::SetResourceRoot(std::string(__FILE__).substr(0, std::string(__FILE__).rfind('/')) + "/data");
    // Cached templates outlive a test, so one loaded earlier could otherwise answer for a file of
    // this data folder.
    Templates::ClearCache();
  }
  void TearDown() override {
    ResourceStore::SetResourceRoot({});
    Templates::ClearCache();
  }
  Scene scene;
};

}  // namespace

TEST_F(TemplateTest, LoadsFieldsReferencesAndHandlersAndInstantiatesCopies) {
  auto t = Templates::Load("Prefabs/Panel");
  ASSERT_NE(t, nullptr);
  // Compares pointers: the second load has to return the same template object, not an equal one.
  EXPECT_EQ(Templates::Load("Prefabs/Panel.json"), Templates::Load("Prefabs/Panel.json")) << "cached";
  EXPECT_FALSE(t->Prototype().ActiveInHierarchy());
  // A missing file gives null, while a template that is there but wrong throws TemplateError.
  EXPECT_EQ(Templates::Load("Prefabs/Missing"), nullptr);

  GameObject* a = t->Instantiate();
  GameObject* b = t->Instantiate();
  auto* w = a->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->label, "Top");
  EXPECT_EQ(w->size, (Vec2{100, 50}));
  // The alpha of 128 out of 255 arrives as a fraction, about 0.502.
  EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(w->mode, Widget::Mode::Fill);
  EXPECT_EQ(w->numbers, (std::vector<std::int32_t>{1, 2, 3}));
  // Find also reaches through inactive objects: Body is switched off, as checked below.
  GameObject* cell = a->Find("Body/Cell");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(w->focus, cell) << "references point into the copy, not the prototype";
  EXPECT_EQ(w->partner, cell->GetComponent<Widget>());
  EXPECT_FALSE(cell->GetComponent<Widget>()->Enabled());
  EXPECT_FALSE(a->Find("Body")->ActiveSelf());
  EXPECT_EQ(a->Find("Body")->LocalPosition(), (Vec3{0, -10, 0}));
  EXPECT_EQ(cell->LocalScale(), (Vec3{2, 2, 1}));
  // Each copy has a cell of its own, so the focus of b must differ from that of a.
  EXPECT_NE(b->GetComponent<Widget>()->focus, cell);
  ASSERT_TRUE(w->icon);
  EXPECT_EQ(w->icon->path, "Sprites/dot");
  EXPECT_EQ(w->icon->width, 3);
  EXPECT_EQ(w->icon->height, 2);
  EXPECT_EQ(b->GetComponent<Widget>()->icon, w->icon) << "copies share the asset";

  w->onTap.Invoke(a);
  EXPECT_EQ(w->tapped, a);
  // The handler ran although the cell's Widget is disabled and lies under the inactive Body: calls
  // by name do not depend on the active state.
  EXPECT_EQ(cell->GetComponent<Widget>()->counted, 4);

  // The dump reads back as the same template.
  const auto json = Templates::ToJson(*a);
  auto again = Templates::FromJson(json, "dump");
  GameObject* c = again->Instantiate();
  EXPECT_EQ(c->GetComponent<Widget>()->focus, c->Find("Body/Cell"));
  EXPECT_EQ(c->GetComponent<Widget>()->mode, Widget::Mode::Fill);
}

TEST_F(TemplateTest, BadTemplatesNameFileObjectAndField) {
  // Each case holds one mistake. The object path starts below the root, so it is empty for a fault
  // on the root itself and "A/B" for one two levels down. The field is the component type and the
  // field name, with an index for a list element, as in "Widget.numbers[1]"; it is empty when no
  // known component field is involved.
  struct Case {
    const char* json;
    const char* object;
    const char* field;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"name":"R","components":[{"type":"Nope"}]})", "", "", "unknown component type \"Nope\""},
      {R"({"name":"R","children":[{"name":"A","components":[{"type":"Widget","colour":1}]}]})", "A",
       "Widget.colour", "unknown field"},
      {R"({"name":"R","components":[{"type":"Widget","label":5}]})", "", "Widget.label",
       "expected a string, got a number"},
      {R"({"name":"R","components":[{"type":"Widget","numbers":[1,"x"]}]})", "", "Widget.numbers[1]",
       "expected an integer, got a string"},
      {R"({"name":"R","children":[{"name":"A","children":[{"name":"B","components":[{"type":"Widget","focus":"C"}]}]}]})",
       "A/B", "Widget.focus", "no object at \"C\""},
      {R"({"name":"R","components":[{"type":"Widget","mode":"Stretch"}]})", "", "Widget.mode",
       "unknown value \"Stretch\" (one of: None, Fill, Fit)"},
      {R"({"name":"R","components":[{"type":"Widget","onTap":[{"target":".","method":"Fly"}]}]})", "",
       "Widget.onTap[0]", "no handler \"Fly\" on Widget"},
      {R"({"name":"R","components":[{"type":"Widget","onTap":[{"target":".","method":"Count","arg":"x"}]}]})", "",
       "Widget.onTap[0]", "the argument does not fit the handler \"Count\""},
      {R"({"name":"R","colour":1})", "", "", "unknown key \"colour\""},
      {R"({"name":"R","components":[{"type":"Widget","icon":"Sprites/none"}]})", "", "Widget.icon",
       "no Sprite at \"Sprites/none\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      Templates::FromText(c.json, "Prefabs/Bad.json");
      // Without this line a template that loads despite its mistake would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const TemplateError& e) {
      EXPECT_EQ(e.File(), "Prefabs/Bad.json");
      EXPECT_EQ(e.ObjectPath(), c.object);
      EXPECT_EQ(e.FieldName(), c.field);
      EXPECT_EQ(e.Problem(), c.problem);
    }
  }
  try {
    Templates::FromText(R"({"name":"R","children":[{"name":"A","components":[{"type":"Widget","focus":"Z"}]}]})",
                        "Prefabs/Bad.json");
  } catch (const TemplateError& e) {
    // what() joins the four parts that the loop above checks one by one.
    EXPECT_STREQ(e.what(), "Prefabs/Bad.json: object \"A\", field \"Widget.focus\": no object at \"Z\"");
  }
  // Text that is not JSON at all is reported with the same exception type, so a caller needs only
  // one handler.
  EXPECT_THROW(Templates::FromText("{ nope", "x.json"), TemplateError);
}
