// Metadata of the inspector test classes.
#include "editor_test_classes.h"

namespace qlx::test {

// Builds the metadata that lets the inspector tests read and write the test classes by property
// name. Each class's info links it to its base class and pairs every published name with a getter
// and a setter, mostly lambdas made from member pointers by the two templates here. Every info is
// a function-local static, built on the first call and shared afterwards.
const TEnumInfo &GetEnumInfo(TSide) {
  static const TEnumInfo info("TSide", {"sdA", "sdB", "sdC"}, "TSides");
  return info;
}

// The unnamed argument only selects the overload; its value is never read. The names stand in the
// order of the enumerators. Unlike TSide, no set name is passed.
const TEnumInfo &GetEnumInfo(TMood) {
  static const TEnumInfo info("TMood", {"mdCalm", "mdBusy", "mdGone"});
  return info;
}

namespace {
// The returned lambda keeps the member pointer and hands back a copy of the field, not a reference
// into the object.
template <typename T, typename V> auto Get(V T::*field) {
  return [field](const T &o) { return o.*field; };
}
template <typename T, typename V> auto Set(V T::*field) {
  return [field](T &o, V value) { o.*field = value; };
}
} // namespace

// TypeName follows the property it applies to. It tells apart properties of one C++ type: Color
// and Cursor are both int, like the unnamed Count. Count alone writes through a method, so its
// limit check applies.
const TClassInfo &TEditable::StaticClassInfo() {
  using T = TEditable;
  static const TClassInfo info =
      TClassBuilder<T, TPersistent>("TEditable")
          .Property("Caption", Get(&T::caption), Set(&T::caption))
          .Property("Charset", Get(&T::charset), Set(&T::charset))
          .TypeName("TFontCharset")
          .Property("Color", Get(&T::color), Set(&T::color))
          .TypeName("TColor")
          .Property("Count", Get(&T::count), &T::SetCount)
          .Property("Cursor", Get(&T::cursor), Set(&T::cursor))
          .TypeName("TCursor")
          .Property("Day", Get(&T::day), Set(&T::day))
          .TypeName("TDate")
          .Property("Hour", Get(&T::hour), Set(&T::hour))
          .TypeName("TTime")
          .Property("Letter", Get(&T::letter), Set(&T::letter))
          .Property("ModalResult", Get(&T::modalResult), Set(&T::modalResult))
          .TypeName("TModalResult")
          .Property("Mood", Get(&T::mood), Set(&T::mood))
          .Property("Ratio", Get(&T::ratio), Set(&T::ratio))
          .Property("ShortCut", Get(&T::shortCut), Set(&T::shortCut))
          .TypeName("TShortCut")
          .Property("Sides", Get(&T::sides), Set(&T::sides))
          .Property("When", Get(&T::when), Set(&T::when))
          .TypeName("TDateTime");
  return info;
}

const TClassInfo &THeld::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<THeld, TPersistent>("THeld")
                                     .Property("Back", Get(&THeld::back), Set(&THeld::back))
                                     .Property("Size", Get(&THeld::size), Set(&THeld::size));
  return info;
}

// Publishes only Alpha; Back and Size come from naming THeld as the base.
const TClassInfo &THeldAlpha::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<THeldAlpha, THeld>("THeldAlpha").Property("Alpha", Get(&THeldAlpha::alpha), Set(&THeldAlpha::alpha));
  return info;
}

const TClassInfo &THeldBeta::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<THeldBeta, THeld>("THeldBeta").Property("Beta", Get(&THeldBeta::beta), Set(&THeldBeta::beta));
  return info;
}

const TClassInfo &THolder::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<THolder, TPersistent>("THolder")
                                     .Property("Held", Get(&THolder::held), Set(&THolder::held))
                                     .Property("Left", Get(&THolder::left), Set(&THolder::left));
  return info;
}

} // namespace qlx::test
