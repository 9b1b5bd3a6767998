// The registration interface as binding modules use it: a mock host component
// class with published metadata, methods, properties, an indexer, a default
// property, an event and a constructor, reached through designators; handles
// that are stale, nil or of the wrong class give script errors.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "script/host_class.h"
#include "script/messages.h"
#include "script/names.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// The published properties go through these getters and setters, while lines_ and note_ are absent
// from the metadata and are reached through the call-backs of TMockBindings. The fields are public
// so that a test can compare what the script did with the object itself.
class TMockButton : public TComponent {
  QLX_CLASS_INFO(TMockButton)
public:
  explicit TMockButton(TComponent *owner) : TComponent(owner) {}

  QString Caption() const { return caption_; }
  void SetCaption(const QString &value) { caption_ = value; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value) { enabled_ = value; }
  double Width() const { return width_; }
  void SetWidth(double value) { width_ = value; }
  int Clicks() const { return clicks_; }
  TMockButton *Partner() const { return partner_; }
  void SetPartner(TMockButton *value) { partner_ = value; }
  QString OnClick() const { return onClick_; }
  void SetOnClick(const QString &value) { onClick_ = value; }

  // Script code can raise the count only by calling this method, because the published Clicks
  // property has a getter and no setter.
  void Click() { ++clicks_; }

  QString caption_;
  bool enabled_ = true;
  double width_ = 0;
  int clicks_ = 0;
  // A plain reference to another button, which stays owned by the component given to its
  // constructor.
  TMockButton *partner_ = nullptr;
  QString onClick_;
  // Valid indexes are 0 to 2. The indexer call-backs pass the script's index on without a range
  // check, so scripts in these tests must stay inside that range.
  QStringList lines_{"zero", "one", "two"};
  QString note_;
};

// Adds no member of its own, so whatever a script finds on it must have come from TMockButton. The
// inheritance tests depend on that.
class TMockFancyButton : public TMockButton {
  QLX_CLASS_INFO(TMockFancyButton)
public:
  using TMockButton::TMockButton;
};

// A sibling of TMockButton under TComponent. Neither class derives from the other, which makes a
// panel the wrong object wherever a button is expected.
class TMockPanel : public TComponent {
  QLX_CLASS_INFO(TMockPanel)
public:
  using TComponent::TComponent;
};

// A form base whose metadata carries the platform's form class name, and a form.
class TTestFormBase : public TComponent {
  QLX_CLASS_INFO(TTestFormBase)
public:
  using TComponent::TComponent;
};

class TMockForm : public TTestFormBase {
  QLX_CLASS_INFO(TMockForm)
public:
  using TTestFormBase::TTestFormBase;
};

// The function-local static is built on the first call, and each later call returns the same
// object. The other StaticClassInfo functions here work the same way.
const TClassInfo &TMockButton::StaticClassInfo() {
  // Width is entered before Caption on purpose of order: the listing test expects names sorted,
  // which this sequence is not. Clicks gets no setter and so becomes read-only, and OnClick is
  // entered as an event, which keeps it out of the script's members.
  static const TClassInfo info = TClassBuilder<TMockButton, TComponent>("TMockButton")
                                     .Property("Width", &TMockButton::Width, &TMockButton::SetWidth)
                                     .Property("Caption", &TMockButton::Caption, &TMockButton::SetCaption)
                                     .Property("Enabled", &TMockButton::Enabled, &TMockButton::SetEnabled)
                                     .Property("Clicks", &TMockButton::Clicks)
                                     .Property("Partner", &TMockButton::Partner, &TMockButton::SetPartner)
                                     .Event("OnClick", "TNotifyEvent", &TMockButton::OnClick, &TMockButton::SetOnClick);
  return info;
}

const TClassInfo &TMockFancyButton::StaticClassInfo() {
  // The second template argument links this record to TMockButton's, through which the published
  // properties are inherited.
  static const TClassInfo info = TClassBuilder<TMockFancyButton, TMockButton>("TMockFancyButton");
  return info;
}

const TClassInfo &TMockPanel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMockPanel, TComponent>("TMockPanel");
  return info;
}

const TClassInfo &TTestFormBase::StaticClassInfo() {
  // The metadata name differs from the C++ class name. Scripts see "TForm", and the form test
  // expects exactly that as the ancestor name of TMockForm.
  static const TClassInfo info = TClassBuilder<TTestFormBase, TComponent>("TForm");
  return info;
}

const TClassInfo &TMockForm::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TMockForm, TTestFormBase>("TMockForm");
  return info;
}

namespace {

using qlx::test::BuildDesignator;
using qlx::test::Eval;

// What a binding module for the mock classes looks like.
class TMockBindings : public TvnRTTIModule {
public:
  // Registration happens entirely in the constructor, so creating the module is what fills the
  // script. The members added here reach the host through call-backs, while the published
  // properties need no line of their own.
  explicit TMockBindings(TvnScript &script) : TvnRTTIModule(script) {
    // One lambda serves the constructor, the methods and the indexers; CallMethod tells them apart
    // by class and name. It captures this module, which therefore has to live as long as the
    // script can call these members.
    auto call = [this](TObject *instance, const TvnHostClass *classType, const AnsiString &name,
                       TvnMethodHelper &caller) { return CallMethod(instance, classType, name, caller); };
    script.AddClass(HostClass<TComponent>(), "TPersistent")
        ->AddConstructor("constructor Create(AOwner: TComponent)", call);
    TvnClassVariable *button = script.AddClass(HostClass<TMockButton>(), "TComponent");
    button->AddMethod("function Add(a, b: Integer): Integer", call);
    button->AddMethod("procedure Click", call);
    // The two var parameters are slots 1 and 2 for the call-back, which returns its results by
    // writing to them.
    button->AddMethod("procedure Split(s: String; var left, right: String)", call);
    button->AddMethod("procedure Follow(Other: TMockButton)", call);
    button->AddIndexProperty("Items", "Integer", "String", call);
    // The final true makes the indexer read-only, which is why CallMethod answers FIXED.GET but
    // has no FIXED.SET.
    button->AddIndexProperty("Fixed", "Integer", "String", call, true);
    // As the default property, Lines is what a bare index means: b[0] arrives in CallMethod as
    // LINES.GET with 0 as its parameter.
    button->AddDefaultProperty("Lines", "Integer", "String", call);
    // The getter answers the integer 1 although the property is declared Boolean, so that a test
    // can see the value converted to the declared type.
    button->AddProperty(
        "Pressed", "Boolean", [](TObject *, const TvnHostClass *, const AnsiString &) { return Variant(1); });
    // Both call-backs use static_cast without a check of their own. They rely on the instance's
    // class being verified before the call, which the wrong-class test exercises through b.Note.
    button->AddProperty(
        "Note", "String",
        [](TObject *instance, const TvnHostClass *, const AnsiString &) {
          return Variant(static_cast<TMockButton *>(instance)->note_);
        },
        [](TObject *instance, const TvnHostClass *, const AnsiString &, const Variant &value) {
          static_cast<TMockButton *>(instance)->note_ = value.ToString();
        });
    // Every attachment is logged, also one with a null handler, so a test can tell a detach from
    // no call at all. An object is returned only when there is a handler.
    button->AddEvent("OnPress", [this](TObject *instance, const AnsiString &event, TvnProcVariable *handler) {
      attached.push_back({instance, event, handler});
      return handler ? std::make_unique<TObject>() : nullptr;
    });
    script.AddClass(HostClass<TMockFancyButton>(), "TMockButton");
    script.AddClass(HostClass<TMockPanel>(), "TComponent");
  }

  // Holds plain pointers for comparison in the tests and owns neither the instance nor the
  // handler.
  struct Attachment {
    TObject *instance;
    AnsiString event;
    TvnProcVariable *handler;
  };
  std::vector<Attachment> attached;
  std::vector<const TvnHostClass *> instanceChecks;

private:
  // Names arrive in capitals, and indexers add .GET or .SET, so the comparisons must be written
  // that way. Procedures fall through to the common return of 0 at the end.
  Variant CallMethod(TObject *instance, const TvnHostClass *classType, const AnsiString &name,
                     TvnMethodHelper &caller) {
    // classType is the class the member was registered on, not the one the script named. For
    // TMockFancyButton.Create this test still matches TComponent, and CreateInstance makes the
    // fancy button. Parameter 0 is the owner and may be nil.
    if (classType == &HostClass<TComponent>() && name == "CREATE")
      return Variant(caller.CreateInstance(caller.ParamObject<TComponent>(0)));
    if (classType != &HostClass<TMockButton>())
      return Variant(0);
    // The engine guarantees the instance's class before the call.
    auto *button = dynamic_cast<TMockButton *>(instance);
    // std::logic_error is no Exception, so ErrorOf does not catch it. If a wrong instance ever got
    // this far, the test would fail instead of taking the message for a script error.
    if (!button)
      throw std::logic_error("call-back reached with an instance of another class");
    if (name == "ADD")
      return Variant(caller.ParamValue(0).ToInt() + caller.ParamValue(1).ToInt());
    if (name == "CLICK")
      button->Click();
    // For 'abc', left(1) puts "a" in slot 1 and mid(1) puts "bc" in slot 2. An empty string gives
    // two empty parts.
    if (name == "SPLIT") {
      const QString s = caller.ParamValue(0).ToString();
      caller.SetParamValue(1, Variant(s.left(1)));
      caller.SetParamValue(2, Variant(s.mid(1)));
    }
    if (name == "FOLLOW")
      button->SetPartner(caller.ParamObject<TMockButton>(0));
    if (name == "ITEMS.GET" || name == "LINES.GET" || name == "FIXED.GET")
      return Variant(button->lines_.at(caller.ParamValue(0).ToInt()));
    // The new value sits just past the index parameters. For b.Items[2] the index 2 is in slot 0
    // and the text is in slot 1, which is where ParamCount() points.
    if (name == "ITEMS.SET" || name == "LINES.SET")
      button->lines_[caller.ParamValue(0).ToInt()] = caller.ParamValue(caller.ParamCount()).ToString();
    return Variant(0);
  }
};

// Each test gets its own script with the mock classes registered, a button as b, a panel as p and
// an empty Variant as v.
class RegistrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The module list is shared by the whole process, so the class has to be on it before AddRTTI
    // reads it, and TearDown has to take it off again.
    AddRTTIModule(&RTTIModuleClass<TMockBindings>);
    qlx::test::AddCoreVocabulary(script);
    script.AddRTTI();
    // Count() also makes the waiting modules register. The loop then finds the module object among
    // the script's own items, since nothing else hands it out.
    for (int i = 0; i < script.Count(); ++i)
      if (auto *module = dynamic_cast<TMockBindings *>(script.Items(i)))
        bindings = module;
    // The owner component deletes the button and the panel, so no test may delete them itself.
    button = new TMockButton(&owner);
    button->SetName("Button1");
    panel = new TMockPanel(&owner);
    script.AddVariable("b", "TMockButton", Variant(static_cast<TObject *>(button)));
    script.AddVariable("p", "TMockPanel", Variant(static_cast<TObject *>(panel)));
    script.AddVariable("v", "Variant", Variant::Null());
  }
  // Without this, scripts in later tests that call AddRTTI would receive the mock classes as well.
  void TearDown() override { RemoveRTTIModule(&RTTIModuleClass<TMockBindings>); }

  // Writes directly through the designator without building an assignment, so a test can also try
  // a target such as b.Fixed[1] that an assignment in a script would not be allowed to have.
  void Set(const std::string &target, const Variant &value) { BuildDesignator(script, target)->WriteValue(value); }
  // The message of the script error that evaluating text raises.
  QString ErrorOf(const std::string &text) {
    // Only Exception and its descendants are turned into text; anything else leaves the helper and
    // fails the test. The fallback text matches none of the expected messages, so a missing error
    // shows up in the comparison.
    try {
      Eval(script, text);
    } catch (const Exception &e) {
      return e.Message();
    }
    return "(no error)";
  }

  // Declared before the script and therefore destroyed after it: the components outlive the
  // variables that refer to them.
  TComponent owner{nullptr};
  TvnScript script{nullptr};
  // Borrowed from the script's items, and null if the module did not register, which the first
  // test checks.
  TMockBindings *bindings = nullptr;
  TMockButton *button = nullptr;
  TMockPanel *panel = nullptr;
};

TEST_F(RegistrationTest, ModuleRegistrationsCarryTheRegistrationMark) {
  ASSERT_NE(bindings, nullptr);
  // The lower-case spelling also checks that class lookup ignores case.
  TvnClassVariable *entry = script.FindClass("tmockbutton");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->OwnerTag(), TvnScript::RegistrationMark());
  EXPECT_EQ(&entry->HostClass(), &HostClass<TMockButton>());
  // The variable b was added by SetUp and not by a module, so it carries no tag.
  EXPECT_EQ(script.FindLocal("b")->OwnerTag(), nullptr);
}

TEST_F(RegistrationTest, PublishedPropertiesAreMembersSortedByName) {
  TvnClassVariable *entry = script.FindClass("TMockButton");
  std::vector<std::string> names;
  // FromMetadata() leaves out the members that TMockBindings added through call-backs, such as
  // Note and Pressed.
  for (int i = 0; i < entry->MemberCount(); ++i)
    if (auto *prop = dynamic_cast<TvnPropertyHelper *>(entry->Members(i)); prop && prop->FromMetadata())
      names.push_back(prop->ItemName());
  // TComponent's Name and Tag come with the inherited metadata; the event does not appear.
  EXPECT_EQ(names, (std::vector<std::string>{"Caption", "Clicks", "Enabled", "Name", "Partner", "Tag", "Width"}));
  EXPECT_EQ(entry->FindMember("ENABLED")->ValueType(), fvtBool);
  EXPECT_EQ(entry->FindMember("Partner")->ValueType(), fvtClass);
  EXPECT_EQ(entry->FindMember("Partner")->DeclType(), "TMockButton");
  EXPECT_EQ(entry->FindMember("Width")->ValueType(), fvtFloat);
  // An event declared only in the metadata is no script member. OnPress is one because the binding
  // module adds it explicitly.
  EXPECT_EQ(entry->FindMember("OnClick"), nullptr);
  EXPECT_TRUE(entry->FindMember("Clicks")->ReadOnly());
}

TEST_F(RegistrationTest, PublishedPropertiesReadAndWriteWithoutPerPropertyCode) {
  Set("b.Caption", Variant(QString("OK")));
  // An integer is written to a floating-point property here and must arrive as 12.0.
  Set("b.Width", Variant(12));
  Set("b.Enabled", Variant(false));
  Set("b.Name", Variant(QString("Renamed")));
  EXPECT_EQ(button->Caption(), "OK");
  EXPECT_EQ(button->Width(), 12.0);
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(button->Name(), "Renamed");
  EXPECT_EQ(Eval(script, "b.Caption + '!'").ToString(), "OK!");
  // The type is checked apart from the value, because a number 0 would also pass as false.
  EXPECT_EQ(Eval(script, "b.Enabled").VarType(), varBoolean);
  EXPECT_FALSE(Eval(script, "b.Enabled").ToBool());
  auto *partner = new TMockButton(&owner);
  partner->SetCaption("partner");
  Set("b.Partner", Variant(static_cast<TObject *>(partner)));
  EXPECT_EQ(button->Partner(), partner);
  // The designator goes on through the object that Partner returns, using the declared class
  // TMockButton to find Caption.
  EXPECT_EQ(Eval(script, "b.Partner.Caption").ToString(), "partner");
  // A write to a read-only published property is refused when the script is built.
  EXPECT_TRUE(BuildDesignator(script, "b.Clicks")->ReadOnly());
}

TEST_F(RegistrationTest, MethodsPropertiesAndIndexersCallTheHost) {
  // Add returns 2 + 3 = 5, and the result takes part in the expression like any operand: 5 * 2 =
  // 10.
  EXPECT_EQ(Eval(script, "b.Add(2, 3) * 2").ToInt(), 10);
  Eval(script, "b.Click");
  EXPECT_EQ(button->Clicks(), 1);
  // The count was raised through a call-back and is read through the metadata, so both routes must
  // reach the same instance.
  EXPECT_EQ(Eval(script, "b.Clicks").ToInt(), 1);

  script.AddVariable("l", "String", Variant(QString()));
  script.AddVariable("r", "String", Variant(QString()));
  // The values written to slots 1 and 2 have to be copied back to the script variables l and r
  // after the call.
  Eval(script, "b.Split('abc', l, r)");
  EXPECT_EQ(script.FindLocal("l")->ReadValue().ToString(), "a");
  EXPECT_EQ(script.FindLocal("r")->ReadValue().ToString(), "bc");

  // A getter answering 1 for a Boolean property reads as True.
  EXPECT_EQ(Eval(script, "b.Pressed").VarType(), varBoolean);
  EXPECT_TRUE(Eval(script, "b.Pressed").ToBool());
  Set("b.Note", Variant(QString("memo")));
  EXPECT_EQ(Eval(script, "b.Note").ToString(), "memo");

  EXPECT_EQ(Eval(script, "b.Items[1]").ToString(), "one");
  Set("b.Items[2]", Variant(QString("TWO")));
  EXPECT_EQ(button->lines_.at(2), "TWO");
  // No member name is given, so the read goes through the default property Lines. It shares lines_
  // with Items, where only entry 2 has been changed so far.
  EXPECT_EQ(Eval(script, "b[0]").ToString(), "zero");
  Set("b[0]", Variant(QString("ZERO")));
  EXPECT_EQ(button->lines_.at(0), "ZERO");
  // A read-only indexer ignores writes (the builder refuses them).
  Set("b.Fixed[1]", Variant(QString("x")));
  EXPECT_EQ(button->lines_.at(1), "one");
  EXPECT_TRUE(BuildDesignator(script, "b.Fixed[1]")->ReadOnly());
}

TEST_F(RegistrationTest, ADefaultPropertyIsInheritedFromAnEarlierAncestor) {
  auto *fancy = new TMockFancyButton(&owner);
  script.AddVariable("f", "TMockFancyButton", Variant(static_cast<TObject *>(fancy)));
  // Compares pointers: the descendant hands out the very member registered on TMockButton, not a
  // copy of it.
  EXPECT_EQ(script.FindClass("TMockFancyButton")->DefaultMember(), script.FindClass("TMockButton")->DefaultMember());
  // f is a new object with its own lines_, so index 2 gives the initial "two".
  EXPECT_EQ(Eval(script, "f[2]").ToString(), "two");
  // Members of the ancestor reach the descendant's instance.
  EXPECT_EQ(Eval(script, "f.Add(1, 1)").ToInt(), 2);
}

TEST_F(RegistrationTest, AConstructorMakesAnObjectOfTheClassNamedInTheScript) {
  // With nil as owner nobody else deletes the object, so the unique_ptr takes it over.
  const Variant made = Eval(script, "TMockFancyButton.Create(nil)");
  std::unique_ptr<TObject> object(made.ToObject());
  EXPECT_NE(dynamic_cast<TMockFancyButton *>(object.get()), nullptr);
  // The designator is built but never read here. The result type must therefore be known
  // beforehand, and it is the class named in the script, although the constructor was registered
  // on TComponent.
  EXPECT_EQ(BuildDesignator(script, "TMockFancyButton.Create(nil)")->DeclType(), "TMockFancyButton");
  EXPECT_EQ(BuildDesignator(script, "TMockFancyButton.Create(nil)")->ValueType(), fvtClass);

  // Here b becomes the owner and deletes the panel with itself, so the test takes no ownership of
  // the result.
  const Variant owned = Eval(script, "TMockPanel.Create(b)");
  auto *panelMade = dynamic_cast<TMockPanel *>(owned.ToObject());
  ASSERT_NE(panelMade, nullptr);
  EXPECT_EQ(panelMade->Owner(), button);

  // A bare class reference makes nothing.
  EXPECT_TRUE(Eval(script, "TMockButton").IsNull());
}

TEST_F(RegistrationTest, CastsReturnTheObjectAndCheckItsClass) {
  Set("v", Variant(static_cast<TObject *>(button)));
  // v is a Variant and tells nothing about the class of its object, so the cast has to look at the
  // object itself. It changes the static type and returns the same pointer.
  EXPECT_EQ(Eval(script, "TMockButton(v)").ToObject(), button);
  EXPECT_EQ(Eval(script, "TMockButton(v).Add(4, 4)").ToInt(), 8);
  EXPECT_EQ(Eval(script, "TComponent(v)").ToObject(), button);
  // nil has no class to check and passes any cast as nil.
  EXPECT_TRUE(Eval(script, "TMockButton(nil)").ToObject() == nullptr);
  // The message names the object's actual class first and the requested class second.
  EXPECT_TRUE(ErrorOf("TMockPanel(v)").startsWith("Invalid class typecast: TMockButton is not a TMockPanel"));
}

TEST_F(RegistrationTest, IsAndObjectComparisonsFollowTheRegisteredClasses) {
  auto *fancy = new TMockFancyButton(&owner);
  script.AddVariable("f", "TMockFancyButton", Variant(static_cast<TObject *>(fancy)));
  // 0 is how these tests store nil in a class variable. The "is" test on it must answer false
  // without an error.
  script.AddVariable("n", "TMockButton", Variant(0));
  // "b = f" is accepted although the declared classes differ, because the right operand's class
  // descends from the left one's. The two are different objects, hence false, and true for "<>".
  const std::pair<const char *, bool> cases[] = {
      {"b is TMockButton", true}, {"b is TMockFancyButton", false}, {"f is TMockButton", true},
      {"p is TComponent", true},  {"p is TMockButton", false},      {"n is TMockButton", false},
      {"b = b", true},            {"b = f", false},                 {"b <> f", true},
  };
  for (const auto &[text, value] : cases)
    EXPECT_EQ(Eval(script, text).ToBool(), value) << text;
  // These fail while the expression is built, before any value is read. "f = b" has the ancestor
  // on the right, the reverse of the accepted "b = f"; objects also have no order and no
  // arithmetic.
  for (const char *incompatible : {"f = b", "b < b", "b + 1"})
    EXPECT_THROW(qlx::test::BuildExpression(script, incompatible), Exception) << incompatible;
}

TEST_F(RegistrationTest, StaleWrongClassAndNilObjectsGiveScriptErrors) {
  // A variable declared as a button that holds a panel.
  script.FindLocal("b")->WriteValue(Variant(static_cast<TObject *>(panel)));
  // The four expressions take four routes to the object: a method, a published property, a
  // call-back property and the default indexer. Each has to check the class for itself.
  EXPECT_TRUE(ErrorOf("b.Add(1, 2)").startsWith("Invalid class typecast: TMockPanel used as TMockButton"));
  EXPECT_TRUE(ErrorOf("b.Caption").startsWith("Invalid class typecast"));
  EXPECT_TRUE(ErrorOf("b.Note").startsWith("Invalid class typecast"));
  EXPECT_TRUE(ErrorOf("b[0]").startsWith("Invalid class typecast"));

  // A parameter object of the wrong class.
  script.FindLocal("b")->WriteValue(Variant(static_cast<TObject *>(button)));
  // Here the instance is right and the argument is wrong. The message counts parameters from 1,
  // while the call-back's ParamObject counts from 0.
  EXPECT_EQ(ErrorOf("b.Follow(p)"), "Invalid class typecast: TMockPanel given as TMockButton to parameter 1 of Follow");

  // A freed object.
  auto *gone = new TMockButton(&owner);
  // The variable is added while the object is alive and keeps its value after the delete, so the
  // script is left holding a handle to an object that is gone.
  script.AddVariable("g", "TMockButton", Variant(static_cast<TObject *>(gone)));
  delete gone;
  for (const char *text : {"g.Add(1, 2)", "g.Caption", "g.Note", "g[0]", "TMockButton(g)"})
    EXPECT_TRUE(ErrorOf(text).startsWith("Stale object handle")) << text;
  // A write has to notice the freed object too, and reports it with the same exception class as a
  // call-back property does for nil.
  EXPECT_THROW(BuildDesignator(script, "g.Caption")->WriteValue(Variant(QString("x"))), EInvalidPointer);

  // nil: metadata reads give Null, calls and writes are errors.
  script.AddVariable("n", "TMockButton", Variant(0));
  EXPECT_TRUE(Eval(script, "n.Caption").IsNull());
  EXPECT_EQ(ErrorOf("n.Add(1, 2)"), "Member Add of class TMockButton used on a nil object");
  // The exception class depends on the route: a published property written on nil raises
  // EPropertyError, a call-back property EInvalidPointer.
  EXPECT_THROW(BuildDesignator(script, "n.Caption")->WriteValue(Variant(QString("x"))), EPropertyError);
  EXPECT_THROW(BuildDesignator(script, "n.Note")->WriteValue(Variant(QString("x"))), EInvalidPointer);
}

TEST_F(RegistrationTest, EventMembersAttachScriptProcedures) {
  TvnProcVariable *handler = qlx::test::DeclareProcedure(script, "ButtonPress", "", {{"Sender", "TObject"}});
  script.AddVariable("NotAProc", "Integer", Variant(0));
  // The value assigned to an event is the name of a procedure as a string. It is looked up in the
  // script, and the call-back receives the procedure's variable.
  Set("b.OnPress", Variant(QString("ButtonPress")));
  ASSERT_EQ(bindings->attached.size(), 1u);
  EXPECT_EQ(bindings->attached[0].instance, button);
  EXPECT_EQ(bindings->attached[0].event, "OnPress");
  EXPECT_EQ(bindings->attached[0].handler, handler);
  // Reading the event gives an empty string, not the name of the attached procedure.
  EXPECT_EQ(Eval(script, "b.OnPress").ToString(), "");

  // "0" detaches. The call-back still runs, now with a null handler, so the log grows to two
  // entries.
  Set("b.OnPress", Variant(QString("0")));
  ASSERT_EQ(bindings->attached.size(), 2u);
  EXPECT_EQ(bindings->attached[1].handler, nullptr);

  try {
    // The name exists in the script but belongs to an Integer variable, so finding an item is not
    // enough: it must be a procedure.
    Set("b.OnPress", Variant(QString("NotAProc")));
    FAIL() << "a variable was taken as an event handler";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), ScriptMessage(SEventError));
  }
}

TEST_F(RegistrationTest, GlobalFunctionsInBothCallBackForms) {
  // This form of call-back receives all parameters in one Variant array, and the elements it
  // changes go back to the var parameters. A global function has neither an instance nor a class,
  // but its name is still in capitals.
  script.AddMethod("procedure Swap(var a, b: Variant)",
                   TvnArrayMethodCallBack([](TObject *instance, const TvnHostClass *classType, const AnsiString &name,
                                             Variant &params) {
                     EXPECT_EQ(instance, nullptr);
                     EXPECT_EQ(classType, nullptr);
                     EXPECT_EQ(name, "SWAP");
                     // Element 0 must be saved before it is overwritten. With x = 1 and y = 2 the
                     // array goes from (1, 2) to (2, 2) and then to (2, 1).
                     const Variant first = VarArrayGet(params, {0});
                     VarArrayPut(params, VarArrayGet(params, {1}), {0});
                     VarArrayPut(params, first, {1});
                     return Variant(0);
                   }),
                   "ctOther");
  script.AddVariable("x", "Variant", Variant(1));
  script.AddVariable("y", "Variant", Variant(2));
  Eval(script, "Swap(x, y)");
  EXPECT_EQ(script.FindLocal("x")->ReadValue().ToInt(), 2);
  EXPECT_EQ(script.FindLocal("y")->ReadValue().ToInt(), 1);
  auto *swap = dynamic_cast<TvnMethodHelper *>(script.FindLocal("swap"));
  ASSERT_NE(swap, nullptr);
  EXPECT_EQ(swap->Category(), "ctOther");
  // No description was passed to AddMethod, so the method's own name serves, in the spelling of
  // the declaration.
  EXPECT_EQ(swap->Description(), "Swap");

  // A method without any call-back yields 0.
  script.AddMethod("function Nothing: Integer", TvnMethodCallBack());
  EXPECT_EQ(Eval(script, "Nothing").ToInt(), 0);
}

TEST_F(RegistrationTest, ObjectsAreVariablesTypedByTheirClass) {
  script.AddObject("Button", button);
  TvnCustomVariable *item = script.FindLocal("Button");
  ASSERT_NE(item, nullptr);
  // AddObject is given no type name; the type comes from the class of the object.
  EXPECT_EQ(item->DeclType(), "TMockButton");
  EXPECT_EQ(item->ValueType(), fvtClass);
  Set("Button.Caption", Variant(QString("via object")));
  EXPECT_EQ(button->Caption(), "via object");
  // An existing name keeps its item and value.
  script.AddObject("Button", panel);
  // The second call offered the panel under a taken name. If it had replaced the value, a variable
  // typed as a button would now hold a panel.
  EXPECT_EQ(script.FindLocal("Button")->ReadValue().ToObject(), button);
}

// Components of a registered form resolve on the form instance the script
// reaches, not on the instance registered first.
TEST_F(RegistrationTest, FormComponentsResolveOnTheInstanceReached) {
  // Each form has its own Button1 with a different caption, so the caption shows which form a path
  // ended on. The forms belong to the fixture's owner and the buttons to their form.
  auto makeForm = [this](const char *name, const char *caption, bool extra) {
    auto *form = new TMockForm(&owner);
    form->SetName(name);
    auto *b1 = new TMockButton(form);
    b1->SetName("Button1");
    b1->SetCaption(caption);
    if (extra)
      (new TMockButton(form))->SetName("Button2");
    return form;
  };
  TMockForm *form1 = makeForm("Form1", "one", false);
  TMockForm *form2 = makeForm("Form2", "two", true);
  // Both calls lead to the one class entry TMockForm. The second form brings Button2, which the
  // first one lacks, so the class knows a component that not every instance has.
  script.AddComponent(form1);
  script.AddForm(form2);
  TvnClassVariable *entry = script.FindClass("TMockForm");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->AncestorName(), "TForm");
  EXPECT_EQ(Eval(script, "Form1.Button1.Caption").ToString(), "one");
  EXPECT_EQ(Eval(script, "Form2.Button1.Caption").ToString(), "two");
  EXPECT_EQ(Eval(script, "Form2.Button2").ToObject(), form2->FindComponent("Button2"));
  // Button2 exists on Form2 only.
  EXPECT_THROW(Eval(script, "Form1.Button2"), EComponentError);

  // A component that is not a form, data module or frame registers nothing.
  script.AddComponent(panel);
  // The two members are inherited metadata; the AddComponent call for the panel added nothing to
  // them.
  EXPECT_EQ(script.FindClass("TMockPanel")->MemberCount(), 2); // Name and Tag
}

} // namespace

namespace {

// Members registered for later are made on the first lookup (through a
// descendant too) and come out as registering them at once gives: published
// properties, the inherited default member, the registrars' members, then
// members added directly, each in the order of the calls.
TEST(RegistrationLaterTest, MembersRegisteredForLaterComeOutAsAtOnce) {
  TvnScript script(nullptr);
  qlx::test::AddCoreVocabulary(script);
  // These call-backs are never run here; the test looks only at which members exist and in what
  // order.
  auto call = [](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) { return Variant(0); };
  auto namesOf = [](const TvnClassVariable &entry) {
    std::vector<AnsiString> names;
    for (int i = 0; i < entry.MemberCount(); ++i)
      names.push_back(entry.Members(i)->ItemName());
    return names;
  };
  // Counts how often the first registrar runs. The lambda holds it by reference, so it must stay
  // in scope while that registrar is waiting.
  int runs = 0;
  TvnClassVariable *button = script.AddClass(HostClass<TMockButton>(), "TComponent");
  button->AddMembersLater([&runs, call](TvnClassVariable &c) {
    ++runs;
    c.AddMethod("procedure Click", call);
    c.AddDefaultProperty("Lines", "Integer", "String", call);
  });
  TvnClassVariable *fancy = script.AddClass(HostClass<TMockFancyButton>(), "TMockButton");
  // Neither adding the registrar nor registering a descendant class may run it; only a lookup
  // does.
  EXPECT_EQ(runs, 0);
  // Click is sought on the descendant, so the search must make the waiting members of the ancestor
  // before it can answer.
  ASSERT_NE(fancy->FindMember("click"), nullptr);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(fancy->DefaultMember(), button->FindMember("Lines"));
  // Once made, members registered for later are added at once.
  button->AddMembersLater([call](TvnClassVariable &c) { c.AddMethod("procedure Release", call); });
  // The first seven come from the metadata, sorted by name. Click, Lines and Release follow in the
  // order of the calls, which puts Release last although it begins with a letter before W.
  EXPECT_EQ(namesOf(*button), (std::vector<AnsiString>{"Caption", "Clicks", "Enabled", "Name", "Partner", "Tag",
                                                       "Width", "Click", "Lines", "Release"}));
  // Neither the second registrar nor the listing may run the first one again, or its members would
  // appear twice.
  EXPECT_EQ(runs, 1);

  // A member added directly comes after those still waiting.
  TvnClassVariable *panel = script.AddClass(HostClass<TMockPanel>(), "TComponent");
  panel->AddMembersLater([call](TvnClassVariable &c) { c.AddMethod("procedure Open", call); });
  // Open was registered first but is still waiting at this point, so it must take its place before
  // Close does.
  panel->AddMethod("procedure Close", call);
  EXPECT_EQ(namesOf(*panel), (std::vector<AnsiString>{"Name", "Tag", "Open", "Close"}));
}

// Names out of order, with entries that differ only in case: which of a name is
// found, and the order the list holds them in, depend on when each was entered.
const char *const kOrderProbeNames[] = {"Beta", "alpha", "ALPHA", "gamma", "Zeta", "Alpha", "beta", "a", "Delta", "alphabet"};

void AddOrderProbeNames(TvnScript &script) {
  // Each entry gets its position in the array as its value, so a value tells which spelling was
  // found. The three spellings of alpha have 1, 2 and 5, Delta has 8 and alphabet 9.
  int value = 0;
  for (const char *name : kOrderProbeNames)
    script.Add(name, std::make_unique<TvnVariable>(name, "Integer", fvtInt))->WriteValue(Variant(value++));
}

// The probe names entered as a binding module, with what lookups answered
// in the middle of the registration.
class TOrderProbeBindings : public TvnRTTIModule {
public:
  // Looks names up while the module is still registering, when entries may not yet be in their
  // final order in the list. The answers must already be those of a finished list.
  explicit TOrderProbeBindings(TvnScript &script) : TvnRTTIModule(script) {
    AddOrderProbeNames(script);
    for (const char *name : {"ALPHA", "delta", "epsilon", "Omega"}) {
      TvnCustomVariable *item = script.FindLocal(name);
      // -1 stands for a name that was not found; the real values here are 0 or more.
      foundDuringRegistration.push_back(item ? item->ReadValue().ToInt() : -1);
    }
  }
  // Static because the script creates the module and the test has no instance to ask. It keeps
  // growing with every module created, so a test must clear it before the registration it
  // examines.
  inline static std::vector<int> foundDuringRegistration;
};

// (name, value) of the probe's entries (the other modules' left out), in list order.
std::vector<std::pair<AnsiString, int>> OrderProbeListing(const TvnScript &script) {
  // Epsilon is not one of the probe names but is entered by one of the tests beforehand, so it has
  // to be let through as well.
  auto isProbeName = [](const AnsiString &name) {
    return std::any_of(std::begin(kOrderProbeNames), std::end(kOrderProbeNames),
                       [&name](const char *probe) { return SameName(name, probe); }) ||
           SameName(name, "epsilon");
  };
  std::vector<std::pair<AnsiString, int>> listing;
  for (int i = 0; i < script.Count(); ++i)
    if (isProbeName(script.Names(i)))
      listing.emplace_back(script.Names(i), script.Variables(i)->ReadValue().ToInt());
  return listing;
}

TEST(RegistrationOrderTest, ModulesEnterTheirNamesAsIfOneAtATime) {
  // The value 100 lies outside the probe values 0 to 9, so an entry from before the registration
  // is recognisable.
  auto enterEarlier = [](TvnScript &script) {
    for (const char *name : {"alpha", "DELTA", "Epsilon"})
      script.Add(name, std::make_unique<TvnVariable>(name, "Integer", fvtInt))->WriteValue(Variant(100));
  };
  // This script is the reference: the same names in the same sequence, each added by a direct
  // call.
  TvnScript oneAtATime(nullptr);
  enterEarlier(oneAtATime);
  AddOrderProbeNames(oneAtATime);

  AddRTTIModule(&RTTIModuleClass<TOrderProbeBindings>);
  TvnScript modules(nullptr);
  enterEarlier(modules);
  TOrderProbeBindings::foundDuringRegistration.clear();
  modules.AddRTTI();
  // Taken off the list before the modules have registered. The results below can only be right if
  // AddRTTI remembered the modules it saw.
  RemoveRTTIModule(&RTTIModuleClass<TOrderProbeBindings>);
  modules.Count(); // the modules AddRTTI took register when the list is first used

  // The newest of a name, an earlier entry, and a name nobody entered.
  EXPECT_EQ(TOrderProbeBindings::foundDuringRegistration, (std::vector<int>{5, 8, 100, -1}));
  // Compares spelling, value and order, so entries that differ only in case must also stand in the
  // same sequence.
  EXPECT_EQ(OrderProbeListing(modules), OrderProbeListing(oneAtATime));
  for (const char *name : {"alpha", "BETA", "delta", "epsilon", "zeta", "A", "alphabet", "none"}) {
    TvnCustomVariable *expected = oneAtATime.FindLocal(name);
    TvnCustomVariable *found = modules.FindLocal(name);
    // Both scripts must agree on a miss as well, as for "none". The assertion also guards the
    // dereference of expected below.
    ASSERT_EQ(found == nullptr, expected == nullptr) << name;
    if (found) {
      EXPECT_EQ(found->ReadValue().ToInt(), expected->ReadValue().ToInt()) << name;
    }
  }
  // Entries made after the registration still go where they belong.
  modules.Add("alpha", std::make_unique<TvnVariable>("alpha", "Integer", fvtInt))->WriteValue(Variant(200));
  EXPECT_EQ(modules.FindLocal("ALPHA")->ReadValue().ToInt(), 200);
  // "a" sorts before "alpha". Among equal names the newest stands first, so the entry with 200
  // comes directly after it, ahead of the older spellings of alpha.
  EXPECT_EQ(OrderProbeListing(modules)[0], (std::pair<AnsiString, int>{"a", 7}));
  EXPECT_EQ(OrderProbeListing(modules)[1], (std::pair<AnsiString, int>{"alpha", 200}));
}

// Unlike OrderProbeListing this keeps every name, so the entries of the other modules are compared
// too.
std::vector<AnsiString> RegisteredNames(const TvnScript &script) {
  std::vector<AnsiString> names;
  for (int i = 0; i < script.Count(); ++i)
    names.push_back(script.Names(i));
  return names;
}

// The modules register when the list is first used: a lookup the built-in
// library answers leaves the others waiting; a miss, an entry or a listing
// registers them; the list is then what registering at once would have made.
TEST(RegistrationOrderTest, ModulesRegisterOnFirstUseAsIfAtOnce) {
  AddRTTIModule(&RTTIModuleClass<TOrderProbeBindings>);
  auto addLate = [](TvnScript &script) {
    script.Add("alpha", std::make_unique<TvnVariable>("alpha", "Integer", fvtInt))->WriteValue(Variant(200));
  };
  // The reference: Count() directly after AddRTTI makes the modules register before anything else
  // happens.
  TvnScript atOnce(nullptr);
  atOnce.AddRTTI();
  atOnce.Count();
  addLate(atOnce);

  // Registering the reference script has already filled the static record, so it must be emptied
  // before it can show whether lookedUp has registered.
  TOrderProbeBindings::foundDuringRegistration.clear();
  TvnScript lookedUp(nullptr);
  lookedUp.AddRTTI();
  EXPECT_NE(lookedUp.FindLocal("integer"), nullptr);
  EXPECT_TRUE(TOrderProbeBindings::foundDuringRegistration.empty());
  // This name belongs to the probe module, so the lookup must first let the waiting modules
  // register. It then finds the last probe name, with value 9.
  EXPECT_EQ(lookedUp.FindLocal("ALPHABET")->ReadValue().ToInt(), 9);
  EXPECT_FALSE(TOrderProbeBindings::foundDuringRegistration.empty());
  addLate(lookedUp);

  TvnScript missed(nullptr);
  missed.AddRTTI();
  // Before answering that a name does not exist, the script has to let every waiting module
  // register.
  EXPECT_EQ(missed.FindLocal("none"), nullptr);
  addLate(missed);

  TvnScript enteredFirst(nullptr);
  enteredFirst.AddRTTI();
  // Used only for ClearRTTI below; nothing looks at its list before that.
  TvnScript neverUsed(nullptr);
  neverUsed.AddRTTI();
  RemoveRTTIModule(&RTTIModuleClass<TOrderProbeBindings>);
  addLate(enteredFirst); // the modules of the AddRTTI call, not of the list now
  // The three scripts registered because of a hit, a miss and a new entry. In each the late alpha
  // must be newer than the module's entries, also where adding it was the first use.
  for (const TvnScript *script : {&lookedUp, &missed, &enteredFirst}) {
    EXPECT_EQ(RegisteredNames(*script), RegisteredNames(atOnce));
    EXPECT_EQ(OrderProbeListing(*script), OrderProbeListing(atOnce));
    EXPECT_EQ(script->FindLocal("alpha")->ReadValue().ToInt(), 200);
  }
  // Clearing must drop modules that are still waiting, or the Count() that follows would make them
  // register after all.
  neverUsed.ClearRTTI();
  EXPECT_EQ(neverUsed.Count(), 0);
  EXPECT_FALSE(neverUsed.ModulesAdded());
}

} // namespace
