// Published-property metadata: order, inheritance, kinds, defaults, stored rules,
// value access, enumeration and set texts, class registration and factories.
#include "metadata_test_classes.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests how classes describe their published properties and how values pass through those
// descriptions. A TClassInfo is found through a class, an object or the registry, Prop picks one
// TPropInfo from it, and that object then reads or writes any instance of the class. The tests
// compare descriptions by address, since each class has just one, and follow most refused writes
// with a check that the old value is still there. Names are matched without regard to case
// throughout.
QStringList Names(const std::vector<const TPropInfo *> &props) {
  QStringList names;
  for (const TPropInfo *prop : props)
    names << prop->Name();
  return names;
}

// Throws when the name is unknown, so a misspelt property ends the test with a message instead of
// a null dereference.
const TPropInfo &Prop(const TClassInfo &info, const char *name) {
  const TPropInfo *prop = info.FindProperty(name);
  if (!prop)
    throw std::runtime_error(std::string("no property ") + name);
  return *prop;
}

} // namespace

TEST(PropertyMetadata, PropertiesComeParentFirstInDeclarationOrder) {
  // Name and Tag come from TComponent; the rest follow TTestView's own declaration.
  const QStringList view = {"Name",   "Tag",  "Shape",      "Left", "Caption", "Visible",
                            "Accel",  "Big",  "Color",      "Hint", "ParentFont", "Font",
                            "Items",  "Partner", "OnBeforePrint", "Version"};
  EXPECT_EQ(Names(TTestView::StaticClassInfo().Properties()), view);
  // The redeclared Shape keeps its inherited place; new properties follow.
  EXPECT_EQ(Names(TTestMemo::StaticClassInfo().Properties()), view + QStringList({"Text", "WordWrap"}));
  // The declared list holds only what TTestMemo states itself, in the order it states it, so Shape
  // appears between its two new properties.
  EXPECT_EQ(Names(TTestMemo::StaticClassInfo().DeclaredProperties()), QStringList({"Text", "Shape", "WordWrap"}));
  EXPECT_EQ(&Prop(TTestMemo::StaticClassInfo(), "Shape").DeclaringClass(), &TTestMemo::StaticClassInfo());
  EXPECT_EQ(&Prop(TTestMemo::StaticClassInfo(), "Left").DeclaringClass(), &TTestView::StaticClassInfo());
  EXPECT_EQ(TTestMemo::StaticClassInfo().Parent(), &TTestView::StaticClassInfo());
}

TEST(PropertyMetadata, KindsAndTypeNames) {
  struct Case {
    const char *name;
    TPropKind kind;
    const char *typeName;
  };
  const Case cases[] = {{"Text", pkString, "String"},
                        {"Name", pkString, "TComponentName"},
                        {"Tag", pkInteger, "Integer"},
                        {"Shape", pkEnumeration, "TTestShape"},
                        {"Left", pkFloat, "Extended"},
                        {"Visible", pkBoolean, "Boolean"},
                        {"Accel", pkChar, "Char"},
                        {"Big", pkInt64, "Int64"},
                        {"Color", pkInteger, "TColor"},
                        {"Hint", pkVariant, "Variant"},
                        {"Font", pkObject, "TTestFont"},
                        {"Items", pkObject, "TTestItems"},
                        {"Partner", pkReference, "TTestView"},
                        {"OnBeforePrint", pkEvent, "TqlxNotifyEvent"}};
  // The memo's description is used because it holds the inherited properties as well as Text.
  const TClassInfo &info = TTestMemo::StaticClassInfo();
  for (const Case &c : cases) {
    const TPropInfo &prop = Prop(info, c.name);
    EXPECT_EQ(prop.Kind(), c.kind) << c.name;
    EXPECT_EQ(prop.TypeName(), c.typeName) << c.name;
  }
  EXPECT_EQ(Prop(TTestFont::StaticClassInfo(), "Style").TypeName(), "TTestFontStyles");
  // The enumerator only picks the overload; both sides must be the same object.
  EXPECT_EQ(Prop(TTestFont::StaticClassInfo(), "Style").EnumInfo(), &GetEnumInfo(tfsBold));
  EXPECT_EQ(Prop(info, "Visible").EnumInfo(), &BooleanEnumInfo());
  EXPECT_EQ(Prop(info, "Partner").PropClass(), &TTestView::StaticClassInfo());
  EXPECT_TRUE(Prop(info, "Version").IsReadOnly());
  EXPECT_FALSE(Prop(info, "Font").IsReadOnly());
}

TEST(PropertyMetadata, LookupIsCaseInsensitiveAndFindsInheritedProperties) {
  const TClassInfo &memo = TTestMemo::StaticClassInfo();
  EXPECT_EQ(memo.FindProperty("wordwrap")->Name(), "WordWrap");
  EXPECT_EQ(memo.FindProperty("TAG")->Name(), "Tag");
  EXPECT_EQ(memo.FindProperty("Nosuch"), nullptr);
  // Looking up goes from a class to its ancestors, not to its descendants.
  EXPECT_EQ(TTestView::StaticClassInfo().FindProperty("Text"), nullptr);
}

TEST(PropertyMetadata, DefaultsAndStoredRules) {
  TTestView view(nullptr);
  TTestMemo memo(nullptr);
  const TPropInfo &visible = Prop(view.StaticClassInfo(), "Visible");
  EXPECT_TRUE(visible.HasDefault());
  EXPECT_EQ(visible.DefaultOrd(), 1);
  // A new view has visible_ true, and the declared default is true, ordinal 1.
  EXPECT_TRUE(visible.IsDefaultValue(&view));
  view.SetVisible(false);
  EXPECT_FALSE(visible.IsDefaultValue(&view));

  // A redeclared default applies to the descendant only.
  EXPECT_TRUE(Prop(memo.StaticClassInfo(), "Shape").IsDefaultValue(&memo));
  // The same memo holds tshCircle, but TTestView's description compares it with tshRectangle.
  EXPECT_FALSE(Prop(view.StaticClassInfo(), "Shape").IsDefaultValue(&memo));
  EXPECT_EQ(Prop(memo.StaticClassInfo(), "Shape").DefaultOrd(), tshCircle);

  EXPECT_FALSE(Prop(view.StaticClassInfo(), "Accel").HasDefault()); // always streamed
  EXPECT_FALSE(Prop(view.StaticClassInfo(), "Name").IsStored(&view));
  const TPropInfo &font = Prop(view.StaticClassInfo(), "Font");
  EXPECT_FALSE(font.IsStored(&view));
  // Font is stored by the rule IsFontStored, which is the opposite of ParentFont.
  view.SetParentFont(false);
  EXPECT_TRUE(font.IsStored(&view));
  // The default of a set is its mask, and the empty set has the mask 0.
  EXPECT_EQ(Prop(TTestFont::StaticClassInfo(), "Style").DefaultOrd(), 0);
}

TEST(PropertyMetadata, ValuesPassAsVariants) {
  TTestMemo memo(nullptr);
  const TClassInfo &info = memo.StaticClassInfo();
  Prop(info, "Shape").SetValue(&memo, Variant(2));
  EXPECT_EQ(memo.Shape(), tshTriangle);
  // A text is converted to the property's type, so "12.5" becomes the number 12.5.
  Prop(info, "Left").SetValue(&memo, Variant("12.5"));
  EXPECT_DOUBLE_EQ(memo.Left(), 12.5);
  Prop(info, "Caption").SetValue(&memo, Variant(QString("Total")));
  EXPECT_EQ(Prop(info, "Caption").GetValue(&memo).ToString(), "Total");
  Prop(info, "Visible").SetValue(&memo, Variant(false));
  EXPECT_FALSE(memo.Visible());
  // Only the first character of a longer text is used, and an empty text, as below, gives the null
  // character.
  Prop(info, "Accel").SetValue(&memo, Variant(QString("xyz")));
  EXPECT_EQ(memo.Accel(), QChar('x'));
  Prop(info, "Accel").SetValue(&memo, Variant(QString()));
  EXPECT_EQ(memo.Accel(), QChar());
  // Too large for 32 bits, so a narrowing step on the way would show.
  Prop(info, "Big").SetValue(&memo, Variant(Int64(1) << 40));
  EXPECT_EQ(memo.Big(), Int64(1) << 40);
  Prop(info, "Hint").SetValue(&memo, Variant::Null());
  EXPECT_TRUE(memo.Hint().IsNull());
  Prop(info, "OnBeforePrint").SetValue(&memo, Variant(QString("Memo1OnBeforePrint")));
  EXPECT_EQ(memo.OnBeforePrint(), "Memo1OnBeforePrint");

  // Ordinal access: Boolean 0/1, character code, ordinal, set mask.
  EXPECT_EQ(Prop(info, "Shape").GetOrdValue(&memo), 2);
  Prop(info, "Accel").SetOrdValue(&memo, 'Q');
  EXPECT_EQ(Prop(info, "Accel").GetOrdValue(&memo), 'Q');
  TTestFont font;
  const TPropInfo &style = Prop(font.StaticClassInfo(), "Style");
  // Bit n stands for ordinal n: bits 0 and 2 are tfsBold and tfsUnderline.
  style.SetOrdValue(&font, 0b101);
  EXPECT_EQ(font.Style(), TTestFontStyles({tfsBold, tfsUnderline}));
  EXPECT_EQ(style.GetValue(&font).ToInt(), 0b101);
}

TEST(PropertyMetadata, TextAndFloatWritesWithoutAVariantActAsVariantWrites) {
  TTestMemo memo(nullptr);
  TTestFont font;
  const TClassInfo &info = memo.StaticClassInfo();
  Prop(info, "Caption").SetStringValue(&memo, "Total");
  EXPECT_EQ(memo.Caption(), "Total");
  Prop(info, "OnBeforePrint").SetStringValue(&memo, "Memo1OnBeforePrint");
  EXPECT_EQ(memo.OnBeforePrint(), "Memo1OnBeforePrint");
  Prop(info, "Left").SetFloatValue(&memo, 12.5);
  EXPECT_DOUBLE_EQ(memo.Left(), 12.5);
  // Properties of other types convert the value as from a Variant.
  Prop(info, "Left").SetStringValue(&memo, "7");
  EXPECT_DOUBLE_EQ(memo.Left(), 7);
  Prop(info, "Caption").SetFloatValue(&memo, 2);
  EXPECT_EQ(memo.Caption(), "2");
  Prop(info, "Hint").SetStringValue(&memo, "x");
  EXPECT_EQ(memo.Hint().ToString(), "x");
  // The same refusals, and the value is left alone.
  EXPECT_THROW(Prop(info, "Caption").SetStringValue(&font, "x"), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").SetStringValue(nullptr, "x"), EPropertyError);
  EXPECT_THROW(Prop(info, "Left").SetFloatValue(&font, 1), EPropertyError);
  EXPECT_THROW(Prop(info, "Left").SetStringValue(&memo, "abc"), EVariantError);
  // Version has no setter, so each way of writing it ends in EPropertyError.
  EXPECT_THROW(Prop(info, "Version").SetStringValue(&memo, "4"), EPropertyError);
  EXPECT_THROW(Prop(info, "Version").SetFloatValue(&memo, 4), EPropertyError);
  // Both properties still hold what the last accepted writes gave them.
  EXPECT_EQ(memo.Caption(), "2");
  EXPECT_DOUBLE_EQ(memo.Left(), 7);

  // Ordinals go to the setter of their own type, after the same checks.
  Prop(info, "Visible").SetOrdValue(&memo, 2);
  EXPECT_TRUE(memo.Visible());
  Prop(info, "Visible").SetOrdValue(&memo, 0);
  EXPECT_FALSE(memo.Visible());
  Prop(info, "Big").SetOrdValue(&memo, Int64(1) << 40);
  EXPECT_EQ(memo.Big(), Int64(1) << 40);
  Prop(info, "Shape").SetOrdValue(&memo, 2);
  EXPECT_EQ(memo.Shape(), tshTriangle);
  EXPECT_THROW(Prop(info, "Shape").SetOrdValue(&font, 1), EPropertyError);
  EXPECT_THROW(Prop(info, "Version").SetOrdValue(&memo, 4), EPropertyError);
  EXPECT_EQ(memo.Shape(), tshTriangle);
}

// Writers of attribute texts read values without building a Variant; they must
// read what the Variant reads give, for every kind that has such a read.
TEST(PropertyMetadata, ReadsWithoutAVariantGiveWhatVariantReadsGive) {
  TTestMemo memo(nullptr);
  memo.SetShape(tshTriangle);
  memo.SetLeft(12.75);
  memo.SetCaption("Total");
  memo.SetVisible(false);
  memo.SetAccel(QChar(u'\u00E9'));
  // The extra 3 sets low bits too, so losing either half of the 64-bit value would show.
  memo.SetBig((Int64(1) << 40) + 3);
  // A negative number shows whether both reads treat the sign alike.
  memo.SetColor(-16777201);
  memo.SetOnBeforePrint("Memo1OnBeforePrint");
  // Bit 31 lies beyond the four named styles; it shows whether both reads widen the 32-bit mask to
  // 64 bits in the same way.
  memo.Font()->SetStyle(TTestFontStyles::FromMask(0x80000005u));
  // The font's properties belong to its own class, so it is visited as a second object. ClassInfo
  // gives the description of the object's real class, here TTestMemo and not TPersistent.
  for (TPersistent *object : {static_cast<TPersistent *>(&memo), static_cast<TPersistent *>(memo.Font())})
    for (const TPropInfo *prop : object->ClassInfo()->Properties()) {
      SCOPED_TRACE(prop->Name().toStdString());
      // Each kind is compared through the read made for it; a property that fits none of the three
      // branches is passed over.
      if (prop->IsOrdinal()) {
        EXPECT_EQ(prop->GetOrdValueUnchecked(*object), prop->GetOrdValue(object));
      } else if (prop->Kind() == pkFloat) {
        EXPECT_EQ(prop->GetFloatValueUnchecked(*object), prop->GetValue(object).ToDouble());
      } else if (prop->Kind() == pkString || prop->Kind() == pkEvent || prop->Kind() == pkVariant) {
        EXPECT_EQ(prop->GetStringValueUnchecked(*object), prop->GetValue(object).ToString());
      }
    }
  EXPECT_EQ(Prop(*memo.ClassInfo(), "Caption").GetStringValueUnchecked(memo), "Total");
  EXPECT_EQ(Prop(*memo.ClassInfo(), "Big").GetOrdValueUnchecked(memo), (Int64(1) << 40) + 3);
}

TEST(PropertyMetadata, RefusedWritesLeaveTheValueAlone) {
  TTestMemo memo(nullptr);
  TTestFont font;
  const TClassInfo &info = memo.StaticClassInfo();
  // The three shapes have the ordinals 0 to 2, so 3 is just past the end and -1 just before the
  // start.
  EXPECT_THROW(Prop(info, "Shape").SetValue(&memo, Variant(3)), EConvertError);
  EXPECT_THROW(Prop(info, "Shape").SetOrdValue(&memo, -1), EConvertError);
  // Still the value the memo's constructor set.
  EXPECT_EQ(memo.Shape(), tshCircle);
  // 0x10 is bit 4, while the four styles use bits 0 to 3.
  EXPECT_THROW(Prop(font.StaticClassInfo(), "Style").SetOrdValue(&font, 0x10), EConvertError);
  // Tag is a 32-bit integer, and 2 to the power of 33 does not fit; cutting it off would have
  // stored 0 without an error.
  EXPECT_THROW(Prop(info, "Tag").SetOrdValue(&memo, Int64(1) << 33), EConvertError);
  EXPECT_THROW(Prop(info, "Left").SetValue(&memo, Variant("abc")), EVariantError);
  EXPECT_THROW(Prop(info, "Version").SetValue(&memo, Variant(4)), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").GetValue(nullptr), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").SetValue(&font, Variant("x")), EPropertyError); // not a TTestMemo
  // A text has neither an ordinal nor an object, so both reads throw instead of returning 0 or
  // null.
  EXPECT_THROW(Prop(info, "Caption").GetOrdValue(&memo), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").GetObject(&memo), EPropertyError);
  EXPECT_EQ(memo.Tag(), 0);
  EXPECT_DOUBLE_EQ(memo.Left(), 0);
}

TEST(PropertyMetadata, WritesOnAnInstanceOfTheLookedUpClassKeepEveryOtherCheck) {
  TTestMemo memo(nullptr);
  // The unchecked calls take the object by reference and rely on the caller having looked the
  // property up in that object's own class, as happens here.
  const TClassInfo &info = *memo.ClassInfo();
  Prop(info, "Caption").SetStringValueUnchecked(memo, "Total");
  Prop(info, "Left").SetFloatValueUnchecked(memo, 12.5);
  Prop(info, "Shape").SetOrdValueUnchecked(memo, 2);
  Prop(info, "Visible").SetOrdValueUnchecked(memo, 0);
  Prop(info, "Hint").SetStringValueUnchecked(memo, "x");
  EXPECT_EQ(memo.Caption(), "Total");
  EXPECT_DOUBLE_EQ(memo.Left(), 12.5);
  EXPECT_EQ(memo.Shape(), tshTriangle);
  EXPECT_FALSE(memo.Visible());
  EXPECT_EQ(memo.Hint().ToString(), "x");
  EXPECT_EQ(Prop(info, "Font").GetObjectUnchecked(memo), memo.Font());

  // Range, conversion and read-only errors must still be raised; only the test of the object's
  // class is left to the caller.
  EXPECT_THROW(Prop(info, "Shape").SetOrdValueUnchecked(memo, 3), EConvertError);
  EXPECT_THROW(Prop(info, "Tag").SetOrdValueUnchecked(memo, Int64(1) << 33), EConvertError);
  EXPECT_THROW(Prop(info, "Left").SetStringValueUnchecked(memo, "abc"), EVariantError);
  EXPECT_THROW(Prop(info, "Version").SetStringValueUnchecked(memo, "4"), EPropertyError);
  EXPECT_THROW(Prop(info, "Version").SetFloatValueUnchecked(memo, 4), EPropertyError);
  EXPECT_THROW(Prop(info, "Version").SetOrdValueUnchecked(memo, 4), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").SetOrdValueUnchecked(memo, 1), EPropertyError);
  EXPECT_THROW(Prop(info, "Caption").GetObjectUnchecked(memo), EPropertyError);
  // The values of the accepted writes above have survived all the refused ones.
  EXPECT_EQ(memo.Shape(), tshTriangle);
  EXPECT_EQ(memo.Tag(), 0);
  EXPECT_DOUBLE_EQ(memo.Left(), 12.5);
}

TEST(PropertyMetadata, SubObjectsAndReferences) {
  TTestView owner(nullptr);
  // Both views belong to owner, which destroys them, so the test holds plain pointers.
  auto *view = new TTestView(&owner);
  auto *other = new TTestMemo(&owner);
  const TClassInfo &info = view->StaticClassInfo();
  EXPECT_EQ(Prop(info, "Font").GetObject(view), view->Font());
  TTestFont font;
  font.SetName("Tahoma");
  Prop(info, "Font").SetObject(view, &font); // the setter copies
  EXPECT_EQ(view->Font()->Name(), "Tahoma");
  EXPECT_FALSE(view->ParentFont());

  const TPropInfo &partner = Prop(info, "Partner");
  partner.SetObject(view, other); // a descendant of the declared class
  EXPECT_EQ(view->Partner(), other);
  EXPECT_EQ(partner.GetValue(view).ToObject(), other);
  try {
    // A font is not a TTestView, so the write is refused before SetPartner could receive a pointer
    // of the wrong type.
    partner.SetObject(view, &font);
    FAIL();
  } catch (const EPropertyError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Cannot assign a TTestFont to property Partner of type TTestView");
  }
  // A null object clears the reference.
  partner.SetValue(view, Variant(static_cast<TObject *>(nullptr)));
  EXPECT_EQ(view->Partner(), nullptr);
  partner.SetValue(view, Variant(static_cast<TObject *>(other))); // as scripts pass it: a handle
  EXPECT_EQ(view->Partner(), other);
  // SetPartner asked the memo to report its end, so view hears of the removal in Notification and
  // sets its partner to null. Without that, the next check would see a pointer to freed memory.
  delete other;
  EXPECT_EQ(view->Partner(), nullptr);
}

TEST(EnumInfo, IdentifiersAndOrdinals) {
  const TEnumInfo &shape = GetEnumInfo(tshCircle);
  EXPECT_EQ(shape.TypeName(), "TTestShape");
  EXPECT_EQ(shape.Count(), 3);
  EXPECT_EQ(shape.NameOf(1), "tshCircle");
  EXPECT_EQ(shape.OrdinalOf("TSHTRIANGLE"), 2);
  // OrdinalOf answers -1 for an unknown name, while ValueOf throws for the same name.
  EXPECT_EQ(shape.OrdinalOf("tshSquare"), -1);
  EXPECT_THROW(shape.NameOf(3), EConvertError);
  EXPECT_THROW(shape.NameOf(-1), EConvertError);
  EXPECT_THROW(shape.ValueOf("tshSquare"), EConvertError);
  EXPECT_EQ(BooleanEnumInfo().OrdinalOf("true"), 1);
  // Formed from the enumeration's name, because TTestShape was declared without a name for its
  // set.
  EXPECT_EQ(shape.SetTypeName(), "set of TTestShape");
}

TEST(EnumInfo, SetTexts) {
  const TEnumInfo &style = GetEnumInfo(tfsBold);
  struct Case {
    std::uint32_t mask;
    const char *text;
  };
  // Bit n stands for ordinal n, so 0b1010 is ordinals 1 and 3, and names come out in ordinal
  // order.
  const Case cases[] = {{0, "[]"}, {0b0001, "[tfsBold]"}, {0b1010, "[tfsItalic,tfsStrikeOut]"}, {0b1111, "[tfsBold,tfsItalic,tfsUnderline,tfsStrikeOut]"}};
  for (const Case &c : cases) {
    EXPECT_EQ(style.SetToString(c.mask), c.text);
    EXPECT_EQ(style.StringToSet(c.text), c.mask) << c.text;
  }
  // The second argument leaves out the brackets.
  EXPECT_EQ(style.SetToString(0b11, false), "tfsBold,tfsItalic");
  // Case, blanks and order do not matter on reading: ordinals 1 and 0 give 0b11.
  EXPECT_EQ(style.StringToSet(" [ tfsitalic , tfsBold ] "), 0b11u);
  EXPECT_EQ(style.StringToSet("tfsUnderline"), 0b100u);
  try {
    style.StringToSet("[tfsBold,tfsHeavy]");
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Invalid property element: tfsHeavy");
  }
  EXPECT_THROW(style.SetToString(0x10), EConvertError);
}

TEST(ClassInfo, InheritsFrom) {
  const TClassInfo &memo = TTestMemo::StaticClassInfo();
  // A class counts as inheriting from itself.
  EXPECT_TRUE(memo.InheritsFrom(memo));
  EXPECT_TRUE(memo.InheritsFrom(TTestView::StaticClassInfo()));
  EXPECT_TRUE(memo.InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_TRUE(memo.InheritsFrom(TPersistent::StaticClassInfo()));
  EXPECT_FALSE(TTestView::StaticClassInfo().InheritsFrom(memo));
  EXPECT_FALSE(TTestFont::StaticClassInfo().InheritsFrom(TComponent::StaticClassInfo()));
  TTestMemo instance(nullptr);
  // The description found through an object is the same one its class returns.
  EXPECT_EQ(instance.ClassInfo(), &memo);
  EXPECT_EQ(instance.ClassName(), "TTestMemo");
}

// The registry is shared by the whole program, so the classes are registered before each test and
// taken out after it; otherwise one test's changes would reach the next.
class ClassRegistry : public testing::Test {
protected:
  void SetUp() override {
    RegisterClasses({&TTestView::StaticClassInfo(), &TTestMemo::StaticClassInfo(), &TTestAbstract::StaticClassInfo(),
                     &TTestFont::StaticClassInfo()});
  }
  void TearDown() override {
    UnRegisterClasses({&TTestView::StaticClassInfo(), &TTestMemo::StaticClassInfo(),
                       &TTestAbstract::StaticClassInfo(), &TTestFont::StaticClassInfo()});
  }
};

TEST_F(ClassRegistry, FindsClassesByNameAndCreatesThroughTheFactory) {
  TTestView owner(nullptr);
  const TClassInfo &memoClass = FindClass("ttestmemo");
  EXPECT_EQ(&memoClass, &TTestMemo::StaticClassInfo());
  TPersistent *created = memoClass.Create(&owner);
  auto *memo = dynamic_cast<TTestMemo *>(created);
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Owner(), &owner); // owned: the owner destroys it
  EXPECT_EQ(memo->Shape(), tshCircle);

  // Created without an owner, so the test has to destroy it itself.
  std::unique_ptr<TPersistent> font(FindClass("TTestFont").Create(nullptr));
  EXPECT_NE(dynamic_cast<TTestFont *>(font.get()), nullptr);

  // GetClass gives null for an unknown name, where FindClass throws.
  EXPECT_EQ(GetClass("TNoSuchView"), nullptr);
  try {
    FindClass("TNoSuchView");
    FAIL();
  } catch (const EClassNotFound &e) {
    EXPECT_EQ(e.Message().toStdString(), "Class TNoSuchView not found");
  }
  EXPECT_TRUE(FindClass("TTestAbstract").IsAbstract());
  EXPECT_THROW(FindClass("TTestAbstract").Create(&owner), EInvalidOperation);
  // Only the memo is there: the failed creation of the abstract class added nothing to the owner.
  EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(ClassRegistry, NamesAreUniqueAndUnregisteringRemovesOnlyTheSameClass) {
  RegisterClass(TTestView::StaticClassInfo()); // again: no change
  // Another class whose name differs from TTestView only in case.
  static const TClassInfo impostor = TClassBuilder<TTestMemo, TTestView>("TTESTVIEW");
  try {
    RegisterClass(impostor);
    FAIL();
  } catch (const EFilerError &e) {
    EXPECT_EQ(e.Message().toStdString(), "A class named TTESTVIEW already exists");
  }
  // Removal goes by the class itself and not by its name, so the real TTestView stays registered.
  UnRegisterClass(impostor);
  EXPECT_EQ(GetClass("TTestView"), &TTestView::StaticClassInfo());
  UnRegisterClass(TTestView::StaticClassInfo());
  EXPECT_EQ(GetClass("TTestView"), nullptr);
  EXPECT_EQ(GetClass("TTestMemo"), &TTestMemo::StaticClassInfo()); // descendants stay
}

TEST(ClassInfo, CollectionItemsAreMadeByTheirCollection) {
  const TClassInfo &item = TTestItem::StaticClassInfo();
  EXPECT_TRUE(item.IsCollectionItemClass());
  EXPECT_THROW(item.Create(nullptr), EInvalidOperation);
  // CreateItem adds the new item to this collection, which owns it from then on.
  TTestItems items(nullptr);
  TCollectionItem *created = item.CreateItem(&items);
  EXPECT_EQ(created->Collection(), &items);
  EXPECT_EQ(items.Count(), 1);
  // A view is not a collection item, so its description refuses to make one.
  EXPECT_THROW(TTestView::StaticClassInfo().CreateItem(&items), EInvalidOperation);
}

TEST(ClassInfo, DeclarationMistakesAreReported) {
  auto duplicate = [] {
    TClassInfo info = TClassBuilder<TTestView, TComponent>("TDup")
                          .Property("Left", &TTestView::Left, &TTestView::SetLeft)
                          .Property("LEFT", &TTestView::Left, &TTestView::SetLeft);
  };
  EXPECT_THROW(duplicate(), std::logic_error);
  // The parent given here is TComponent, which has no Shape to redeclare, although TTestView has
  // such a getter.
  auto unknownRedeclare = [] { TClassInfo info = TClassBuilder<TTestView, TComponent>("TBad").Redeclare("Shape"); };
  EXPECT_THROW(unknownRedeclare(), std::logic_error);
  // Visible is a bool and the default is the int 1; the types must match, so only true or false
  // would do.
  auto wrongDefault = [] {
    TClassInfo info =
        TClassBuilder<TTestView, TComponent>("TBad").Property("Visible", &TTestView::Visible, &TTestView::SetVisible).Default(1);
  };
  EXPECT_THROW(wrongDefault(), std::logic_error);
  // Stored applies to the property before it, and here there is none.
  auto modifierFirst = [] { TClassInfo info = TClassBuilder<TTestView, TComponent>("TBad").Stored(false); };
  EXPECT_THROW(modifierFirst(), std::logic_error);
}
