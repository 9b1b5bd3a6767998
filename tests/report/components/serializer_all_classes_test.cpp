// Every registered report class (and the test classes): an instance with every
// published property changed from its default is written and read back equal.
#include "model_test_classes.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/report_classes.h"
#include "report/components/xml_serializer.h"
#include "report/text/list_sub_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace qlx::test;

namespace {

// ChangeAll and ExpectSame stop at the same depth, so the comparison reaches as deep as the
// changes did. The limit also ends the recursion should sub-objects lead back to each other.
constexpr int MaxDepth = 4;

// Every registered class: the report's own and the test classes (registered
// by the test before it walks).
std::vector<const TClassInfo *> ClassesToWalk() { return RegisteredClasses(); }

// An abstract class cannot be created, and CreateIn casts what it creates to TqlxComponent without
// a check, so other classes have to be kept out here.
bool Walkable(const TClassInfo &info) {
  return !info.IsAbstract() && info.InheritsFrom(TqlxComponent::StaticClassInfo());
}

// An object of the class inside report; a class that is only ever the root of
// its tree (the report itself) refuses that and is made without an owner.
TqlxComponent *CreateIn(const TClassInfo &info, TqlxComponent &report, std::vector<std::unique_ptr<TObject>> &roots) {
  // An object made with the report as owner is not put in roots; only the ownerless one is,
  // because nothing else would delete it. Callers therefore keep roots alive as long as they use
  // the returned pointer.
  try {
    return static_cast<TqlxComponent *>(info.Create(&report));
  } catch (const EInvalidOperation &) {
    roots.push_back(std::unique_ptr<TObject>(info.Create(nullptr)));
    return static_cast<TqlxComponent *>(roots.back().get());
  }
}

// One object of each class, for reference properties to point at.
class TReferencePool {
public:
  // The classes must be registered before this runs. Each object gets a name of its own, Pool1,
  // Pool2 and so on, because a reference is written as the name of its target.
  explicit TReferencePool(TqlxComponent *report) {
    int n = 0;
    for (const TClassInfo *info : ClassesToWalk())
      if (Walkable(*info)) {
        TqlxComponent *object = CreateIn(*info, *report, roots_);
        object->SetName(QString("Pool%1").arg(++n));
        objects_.push_back(object);
      }
  }
  // A derived class satisfies the request too. The object being changed is passed as except so
  // that it is not made to refer to itself; with no match the result is null and ChangeAll leaves
  // the reference alone.
  TComponent *Find(const TClassInfo &cls, const TPersistent *except) const {
    for (TqlxComponent *object : objects_)
      if (object != except && object->ClassInfo()->InheritsFrom(cls))
        return object;
    return nullptr;
  }

private:
  // These pointers do not own their objects: the report or roots_ does.
  std::vector<TqlxComponent *> objects_;
  std::vector<std::unique_ptr<TObject>> roots_;
};

// A value other than the default (or, without one, than the current value).
Int64 ChangedOrdinal(const TPropInfo &prop, Int64 current) {
  // Starting from the default matters because a value equal to its default may be left out of the
  // text, and then nothing would be tested. The last member of a four-value enumeration wraps from
  // 3 to 0, and a set has its lowest member toggled, so 5 becomes 4.
  const Int64 base = prop.HasDefault() ? prop.DefaultOrd() : current;
  switch (prop.Kind()) {
  case pkBoolean: return base ? 0 : 1;
  case pkEnumeration: return (base + 1) % prop.EnumInfo()->Count();
  case pkSet: return (base ^ 1) & prop.EnumInfo()->FullMask();
  case pkChar: return base == 'Q' ? 'R' : 'Q';
  default: return base + 7;
  }
}

void ChangeAll(TPersistent *object, const TReferencePool &pool, int depth) {
  for (const TPropInfo *prop : object->ClassInfo()->Properties()) {
    // Read-only object properties stay in, since their contents can change without the setter.
    // Name keeps the value the test gave it.
    if (prop->Kind() == pkInt64 || (prop->IsReadOnly() && prop->Kind() != pkObject) || prop->Name() == "Name")
      continue;
    // The try block is inside the loop, so a refused value costs only its own property.
    try {
      switch (prop->Kind()) {
      case pkInteger:
      case pkBoolean:
      case pkEnumeration:
      case pkSet:
      case pkChar: prop->SetOrdValue(object, ChangedOrdinal(*prop, prop->GetOrdValue(object))); break;
      // 1.25 is exact in binary and has a fraction, so the decimal separator takes part in the
      // round trip.
      case pkFloat: prop->SetValue(object, Variant(prop->GetValue(object).ToDouble() + 1.25)); break;
      case pkString: prop->SetValue(object, Variant(QString::fromUtf8("Changed \u4e8c ") + prop->Name())); break;
      case pkEvent: prop->SetValue(object, Variant(prop->Name() + "Handler")); break;
      case pkVariant: prop->SetValue(object, Variant(QString("variant text"))); break;
      case pkReference:
        if (TComponent *target = pool.Find(*prop->PropClass(), object))
          prop->SetObject(object, target);
        break;
      case pkObject: {
        // The list kinds are tried first because their content is text, not published properties.
        // The text has a line break and letters outside ASCII, so escaping and encoding are both
        // exercised.
        TPersistent *sub = prop->GetObject(object);
        if (TStrings *list = qlx::AsStringList(sub))
          list->SetText(QString::fromUtf8("first\r\n\u0432\u0442\u043e\u0440\u043e\u0439"));
        else if (TqlxWideStrings *lines = qlx::AsWideStrings(sub))
          lines->SetTextStr(QString::fromUtf8("w\u00f6de\r\n\u4e8c"));
        else if (sub && depth < MaxDepth)
          ChangeAll(sub, pool, depth + 1);
        break;
      }
      case pkInt64: break;
      }
    } catch (const Exception &) {
      // A setter that refuses the changed value keeps the old one; both copies then agree on it.
    }
  }
}

void ExpectSame(TPersistent *a, TPersistent *b, const QString &path, int depth) {
  for (const TPropInfo *prop : a->ClassInfo()->Properties()) {
    // A property that is not stored is not in the text, so the copy rightly keeps its own value.
    if (prop->Kind() == pkInt64 || !prop->IsStored(a) || (prop->IsReadOnly() && prop->Kind() != pkObject))
      continue;
    const std::string where = (path + prop->Name()).toStdString();
    switch (prop->Kind()) {
    case pkInteger:
    case pkBoolean:
    case pkEnumeration:
    case pkSet:
    case pkChar: EXPECT_EQ(prop->GetOrdValue(a), prop->GetOrdValue(b)) << where; break;
    case pkFloat: EXPECT_NEAR(prop->GetValue(a).ToDouble(), prop->GetValue(b).ToDouble(), 1e-9) << where; break;
    case pkString:
    case pkEvent:
    case pkVariant: EXPECT_EQ(prop->GetValue(a).ToString(), prop->GetValue(b).ToString()) << where; break;
    // Both objects live in one report, so the name has to lead back to the very same target, and
    // comparing pointers is enough.
    case pkReference: EXPECT_EQ(prop->GetObject(a), prop->GetObject(b)) << where; break;
    case pkObject: {
      TPersistent *subA = prop->GetObject(a);
      TPersistent *subB = prop->GetObject(b);
      // Later lines convert subB just as subA and use the result unchecked, so both must be null
      // or neither.
      ASSERT_EQ(subA == nullptr, subB == nullptr) << where;
      if (TStrings *list = qlx::AsStringList(subA))
        EXPECT_EQ(list->Text(), qlx::AsStringList(subB)->Text()) << where;
      else if (TqlxWideStrings *lines = qlx::AsWideStrings(subA))
        EXPECT_EQ(lines->GetTextStr(), qlx::AsWideStrings(subB)->GetTextStr()) << where;
      else if (subA && depth < MaxDepth)
        ExpectSame(subA, subB, path + prop->Name() + ".", depth + 1);
      break;
    }
    case pkInt64: break;
    }
  }
}

TEST(SerializerAllClassesTest, EveryChangedPropertyIsWrittenAndReadBack) {
  RegisterTestClasses();
  // With a comma in force for the whole walk, 1.25 is written as 1,25.
  TDecimalSeparatorScope comma(',');
  int walked = 0;
  for (const TClassInfo *info : ClassesToWalk()) {
    if (!Walkable(*info))
      continue;
    SCOPED_TRACE(info->ClassName().toStdString());
    TTestReport report;
    TReferencePool pool(&report);
    std::vector<std::unique_ptr<TObject>> roots;
    TqlxComponent *changed = CreateIn(*info, report, roots);
    changed->SetName("Changed");
    ChangeAll(changed, pool, 0);

    TqlxXMLSerializer writer;
    writer.SetOwner(&report);
    const AnsiString text = writer.PropsToXML(changed);

    TqlxComponent *read = CreateIn(*info, report, roots);
    read->SetName("Read");
    TqlxXMLSerializer reader;
    reader.SetOwner(&report);
    reader.XMLToProps(text, read);
    // Reading only notes the names of references; this call sets the pointers, so it must come
    // before the comparison.
    reader.FixupReferences();
    EXPECT_EQ(reader.Errors().Count(), 0) << reader.Errors().Text().toStdString();
    ExpectSame(changed, read, {}, 0);
    // The copy writes the same text again.
    EXPECT_EQ(writer.PropsToXML(read), text);
    ++walked;
  }
  // Guards against a walk that passes because it found hardly any class.
  EXPECT_GE(walked, int(TestClasses().size()));
}

TEST(ReportClassesTest, RegisteringAgainKeepsOneEntryFoundByName) {
  const TClassInfo &band = TTestBand::StaticClassInfo();
  RegisterReportClasses({&band});
  RegisterReportClasses({&band});
  EXPECT_EQ(std::count(RegisteredReportClasses().begin(), RegisteredReportClasses().end(), &band), 1);
  // The name is given in capitals, so the lookup has to ignore case.
  EXPECT_EQ(GetClass("TQLXTESTBAND"), &band);
}

} // namespace
