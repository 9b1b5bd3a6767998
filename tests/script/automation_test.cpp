// Late-bound automation calls against a fake dispatch object: call flags and
// result places, property writes, argument order and limits, error texts, chains,
// and a late-bound designator resolved on its first use.
#include "platform/rtl/exceptions.h"
#include "script/automation.h"
#include "script/xml_document.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using qlx::test::BuildExpression;

// Members: Value (property), Add (sums its arguments), Child (another server), Fail.
class TFakeServer : public TvnAutomationObject {
public:
  // Drives late-bound calls from script designators into a fake server and inspects what arrives.
  // Chain builds a designator from a variable and its members, ReadValue or WriteValue runs it,
  // and the server records each Invoke in this form before answering. Tests then compare flags,
  // argument order and whether a place for the result was given. The last test starts from a
  // designator without steps, which a registered function builds when it is first used.
  struct Call {
    TDispID id;
    int flags;
    std::vector<Variant> args;
    std::vector<TDispID> named;
    bool resultPlace;
  };

  // Names are matched without regard to case, so "value" and "Value" give the same id. For an
  // unknown name dispId is left untouched.
  THResult GetIDsOfNames(const QString &name, int, TDispID &dispId) override {
    static const std::map<QString, TDispID> ids{{"VALUE", 1}, {"ADD", 2}, {"CHILD", 3}, {"FAIL", 4}};
    auto it = ids.find(name.toUpper());
    if (it == ids.end())
      return DISP_E_UNKNOWNNAME;
    dispId = it->second;
    return S_OK;
  }

  THResult Invoke(TDispID dispId, int, int flags, const TDispParams &params, Variant *result,
                  TExcepInfo &excepInfo) override {
    // Recorded before the member is looked at, so calls that fail are counted as well.
    calls.push_back({dispId, flags, params.args, params.namedArgs, result != nullptr});
    Variant answer;
    switch (dispId) {
    case 1:
      // Arguments arrive in reverse order, so the value to store comes first and any index
      // arguments follow it.
      if (flags & DISPATCH_PROPERTYPUT)
        value = params.args.front();
      answer = value;
      break;
    case 2:
      answer = Variant(0);
      for (const Variant &arg : params.args)
        answer = answer + arg;
      break;
    case 3: answer = Variant(static_cast<TObject *>(child)); break;
    case 4:
      excepInfo.source = "Fake";
      excepInfo.description = "broken";
      return DISP_E_EXCEPTION;
    default: return DISP_E_MEMBERNOTFOUND;
    }
    // A call statement and a property write pass no place for a result, so the pointer may be
    // null.
    if (result)
      *result = answer;
    return S_OK;
  }

  std::vector<Call> calls;
  Variant value = Variant(QString("initial"));
  TFakeServer *child = nullptr;
};

struct TMember {
  const char *name;
  std::vector<std::string> args;
};

class AutomationTest : public ::testing::Test {
protected:
  void SetUp() override {
    qlx::test::AddCoreVocabulary(script);
    server.child = &child;
    // The script variable holds only a pointer to the fixture's server, so the calls a script
    // makes can be read from server.calls.
    script.AddVariable("o", "Variant", Variant(static_cast<TObject *>(&server)));
  }

  // o.member(args).member(args)... as the builder makes it for an automation object.
  std::unique_ptr<TvnDesignator> Chain(const char *variable, const std::vector<TMember> &members) {
    auto designator = std::make_unique<TvnDesignator>(&script);
    designator->AddStep(std::make_unique<TvnDesignatorItem>(script.Find(variable), "1:1"));
    for (const TMember &member : members) {
      // The script takes ownership of the helper and returns a plain pointer, which the designator
      // step then refers to.
      TvnOLEHelper *helper = script.Add("", std::make_unique<TvnOLEHelper>(member.name));
      TvnDesignatorItem *step = designator->AddStep(std::make_unique<TvnDesignatorItem>(helper, "1:3"));
      for (const std::string &arg : member.args) {
        // Done once per argument: the helper gets one more parameter and the step gets the
        // expression that fills it, so the two counts stay equal.
        helper->AddArgument();
        step->AddArg(BuildExpression(script, arg));
      }
    }
    return FinalizeDesignator(std::move(designator));
  }
  QString ErrorOf(const std::function<void()> &action) {
    try {
      action();
    } catch (const Exception &e) {
      return e.Message();
    }
    // A text that no exception here carries, so a missing error shows up as a failed comparison.
    return "(no error)";
  }

  TvnScript script{nullptr};
  TFakeServer server;
  TFakeServer child;
};

TEST_F(AutomationTest, AValueUsedRequestsAResultAndMayReadAProperty) {
  auto call = Chain("o", {{"Add", {"1", "2", "'3'"}}});
  EXPECT_EQ(call->ReadValue().ToInt(), 6);
  ASSERT_EQ(server.calls.size(), 1u);
  // While a value is being read, the caller can't tell a method from a property, so it offers both
  // flags and leaves the choice to the server.
  EXPECT_EQ(server.calls[0].flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(server.calls[0].resultPlace);
  EXPECT_TRUE(server.calls[0].named.empty());
  // The last argument comes first.
  EXPECT_EQ(server.calls[0].args.front().ToString(), "3");
  EXPECT_EQ(server.calls[0].args.back().ToInt(), 1);
}

TEST_F(AutomationTest, ACallStatementUsesMethodFlagsWithoutAResultPlace) {
  auto call = Chain("o", {{"Add", {"1"}}});
  // Has to be set before the call runs; it is what makes the designator act as a statement whose
  // result is dropped.
  call->SetResultWanted(false);
  call->ReadValue();
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].flags, DISPATCH_METHOD);
  EXPECT_FALSE(server.calls[0].resultPlace);
}

TEST_F(AutomationTest, AssigningAPropertyPassesTheValueAsTheNamedPutArgument) {
  Chain("o", {{"Value", {}}})->WriteValue(Variant(42));
  // The server receives 43, 8, 7: the written value first, then the index arguments from last to
  // first.
  Chain("o", {{"Value", {"7", "8"}}})->WriteValue(Variant(43));
  ASSERT_EQ(server.calls.size(), 2u);
  EXPECT_EQ(server.calls[0].flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(server.calls[0].named, std::vector<TDispID>{DISPID_PROPERTYPUT});
  EXPECT_FALSE(server.calls[0].resultPlace);
  ASSERT_EQ(server.calls[0].args.size(), 1u);
  EXPECT_EQ(server.calls[0].args[0].ToInt(), 42);
  // Index arguments, then the value; reversed for the call.
  ASSERT_EQ(server.calls[1].args.size(), 3u);
  EXPECT_EQ(server.calls[1].args[0].ToInt(), 43);
  EXPECT_EQ(server.calls[1].args[2].ToInt(), 7);
  // The write with index arguments came last and the fake ignores the indexes, so 43 is what it
  // returns.
  EXPECT_EQ(Chain("o", {{"value", {}}})->ReadValue().ToInt(), 43);
}

TEST_F(AutomationTest, AChainMakesOneCallPerMember) {
  // Child returns the second server, and Add then goes to that one. The first server therefore
  // sees a single call, and it must offer a result place because the chain needs the object.
  EXPECT_EQ(Chain("o", {{"Child", {}}, {"Add", {"2", "3"}}})->ReadValue().ToInt(), 5);
  ASSERT_EQ(server.calls.size(), 1u);
  EXPECT_EQ(server.calls[0].id, 3);
  EXPECT_TRUE(server.calls[0].resultPlace);
  ASSERT_EQ(child.calls.size(), 1u);
  EXPECT_EQ(child.calls[0].id, 2);
}

TEST_F(AutomationTest, FailuresNameTheCodeTheMemberAndTheServersReport) {
  // The lookup answers DISP_E_UNKNOWNNAME, yet the message carries the code and text for a member
  // not found.
  EXPECT_EQ(ErrorOf([&] { Chain("o", {{"NoSuchThing", {}}})->ReadValue(); }),
            "OLE error 80020003: NoSuchThing: Member not found.");
  EXPECT_EQ(ErrorOf([&] { Chain("o", {{"Fail", {}}})->ReadValue(); }),
            "OLE error 80020009: Fail: Exception occurred.\r\nSource        ::  Fake\r\nDescription ::  broken");
}

TEST_F(AutomationTest, MoreThan64ArgumentsAreRefusedBeforeTheCall) {
  std::vector<std::string> args(64, "1");
  EXPECT_EQ(Chain("o", {{"Add", args}})->ReadValue().ToInt(), 64);
  EXPECT_EQ(server.calls.size(), 1u);
  args.push_back("1");
  const QString expected = "OLE error 8002000E: Add: Invalid number of parameters.";
  // With 65 arguments the error comes before Invoke, so the count of recorded calls stays at 1.
  EXPECT_EQ(ErrorOf([&] { Chain("o", {{"Add", args}})->ReadValue(); }), expected);
  // A property write counts its value.
  EXPECT_EQ(ErrorOf([&] { Chain("o", {{"Add", std::vector<std::string>(64, "1")}})->WriteValue(Variant(1)); }),
            expected);
  EXPECT_EQ(server.calls.size(), 1u);
}

TEST_F(AutomationTest, AValueThatIsNoAutomationObjectIsAConversionError) {
  // Has to live until the calls below are done, because the variant holds only its address.
  auto plain = std::make_unique<TObject>();
  script.AddVariable("n", "Variant", Variant(QString("text")));
  script.AddVariable("p", "Variant", Variant(plain.get()));
  // Neither a text nor an object that isn't an automation object can be called; both end in the
  // same conversion error.
  EXPECT_THROW(Chain("n", {{"Add", {}}})->ReadValue(), EVariantTypeCastError);
  EXPECT_THROW(Chain("p", {{"Add", {}}})->ReadValue(), EVariantTypeCastError);
}

// Counts the runs of the rebuilder below, to show that a designator is resolved once and not on
// each use.
int gRebuilds = 0;

// Stands in for the program builder: "o.<text of the member element>" on the
// automation object that o now holds.
std::unique_ptr<TvnDesignator> RebuildOleDesignator(const TvnXMLItem &element, TvnScript &program) {
  ++gRebuilds;
  auto designator = std::make_unique<TvnDesignator>(&program);
  designator->AddStep(std::make_unique<TvnDesignatorItem>(program.Find("o"), "1:1"));
  // The element's text is the member name, so an element holding "Value" becomes o.Value.
  TvnOLEHelper *helper = program.Add("", std::make_unique<TvnOLEHelper>(element.Text()));
  designator->AddStep(std::make_unique<TvnDesignatorItem>(helper, "1:3"));
  return FinalizeDesignator(std::move(designator));
}

TEST_F(AutomationTest, ALateBoundDesignatorIsResolvedOnItsFirstUse) {
  script.FindLocal("o")->WriteValue(Variant::Null()); // nothing known while building
  auto late = std::make_unique<TvnDesignator>(&script);
  auto element = std::make_unique<TvnXMLItem>();
  element->SetName("dsgn");
  element->SetText("Value");
  // The designator has no steps yet; it takes over the element that describes them.
  late->SetPendingSource(std::move(element));
  // The rebuilder is set for the whole program and not for this designator, so the test clears it
  // again at its end.
  SetDesignatorRebuilder(&RebuildOleDesignator);
  gRebuilds = 0;

  script.FindLocal("o")->WriteValue(Variant(static_cast<TObject *>(&server)));
  // Reading resolves the designator first. That only works now that o holds the server, because
  // the rebuilder looks the variable up at this moment.
  EXPECT_EQ(late->ReadValue().ToString(), "initial");
  EXPECT_EQ(late->PendingSource(), nullptr);
  // The two steps are the variable o and its member. The pending element is gone, so later uses go
  // straight to these steps.
  EXPECT_EQ(late->Count(), 2);
  late->WriteValue(Variant(QString("changed")));
  EXPECT_EQ(late->ReadValue().ToString(), "changed");
  EXPECT_EQ(gRebuilds, 1);
  SetDesignatorRebuilder(nullptr);
}

} // namespace
