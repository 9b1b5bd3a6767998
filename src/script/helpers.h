// Designator-step helpers: items that act on the value of the previous step of
// a designator. TvnCustomHelper is their base; here are also the indexers over
// variant arrays (TvnArrayHelper) and strings (TvnStringHelper), the member that
// reaches an owned component (TvnComponentHelper) and the event member
// (TvnEventHelper). Property, method and automation members have files of their own.
#pragma once

#include "script/variables.h"

#include <functional>
#include <memory>

class TvnHostClass;
class TvnProcVariable;
class TvnScript;
class TComponent;

class TvnCustomHelper : public TvnCustomVariable {
public:
  using TvnCustomVariable::TvnCustomVariable;

  // Set by the designator before every use: the item and value of the previous
  // step, and the program the designator belongs to.
  TvnCustomVariable *BaseItem() const { return baseItem_; }
  void SetBaseItem(TvnCustomVariable *item) { baseItem_ = item; }
  const Variant &BaseValue() const { return baseValue_; }
  void SetBaseValue(const Variant &value) { baseValue_ = value; }
  TvnScript *HostProgram() const { return hostProgram_; }
  void SetHostProgram(TvnScript *program) { hostProgram_ = program; }

protected:
  // BaseValue as the object through which a member of hostClass is reached:
  // nullptr for a global member (no class) and for Null, Empty or nil. A stale
  // handle raises EInvalidPointer; an object of another class EInvalidCast.
  TObject *MemberInstance(const TvnHostClass *hostClass) const;
  // MemberInstance, and EInvalidPointer for a class member reached through nil.
  TObject *RequiredInstance(const TvnHostClass *hostClass) const;

private:
  TvnCustomVariable *baseItem_ = nullptr;
  Variant baseValue_ = Variant::Null();
  TvnScript *hostProgram_ = nullptr;
};

// Element access on a variant array: the array in the stored value of BaseItem
// (or, when that holds none, in BaseValue, for reading) indexed by the first n
// parameters, n being the array's number of dimensions. An array with more
// dimensions than the indexer has parameters raises EVariantBadIndexError; an
// index outside the array's bounds the variant array bounds error.
class TvnArrayHelper : public TvnCustomHelper {
public:
  // paramCount -1 makes the shared form: three Integer parameters, the second
  // and third optional; otherwise one required Integer parameter per dimension.
  TvnArrayHelper(const AnsiString &name, const AnsiString &declType, TvnVarType valueType, int paramCount);
  Variant ReadValue() override;
  void WriteValue(const Variant &value) override;

private:
  const std::vector<int> &Indices(const Variant &array);
  Variant &WritableArray();

  std::vector<int> indices_; // reused between calls
};

// The shared "__StringHelper": the character at a 1-based index of the text in
// BaseValue, read as a one-character text; a write replaces that character by
// the first character of the value's text (character 0 for an empty text) and
// writes the new text into BaseItem. An index outside 1..length raises ERangeError.
class TvnStringHelper : public TvnCustomHelper {
public:
  TvnStringHelper();
  Variant ReadValue() override;
  void WriteValue(const Variant &value) override;
};

// The character at index (1-based) of text as a one-character text; ERangeError
// outside 1..length.
QString StringCharAt(const QString &text, int index);
// text with the character at index replaced by the first character of value's
// text (character 0 for an empty text); ERangeError outside 1..length.
QString StringWithCharAt(const QString &text, int index, const Variant &value);

// A member named after a component owned by a form, data module or frame. The
// component is looked up by name on the instance the designator reached, so
// every instance of the class yields its own component.
class TvnComponentHelper : public TvnCustomHelper {
public:
  explicit TvnComponentHelper(const TComponent &component);
  // The owned component of BaseValue's object with the member's name.
  // EInvalidPointer for nil, EInvalidCast when the object is no component,
  // EComponentError when it owns no such component.
  Variant ReadValue() override;
};

// Joins the event eventName of instance to a script procedure: creates the
// adapter object that runs handler when the event fires, installs it on the
// instance and returns it (the script program then owns it). With handler
// nullptr it removes the event's handler and returns nullptr. The event
// adapters of the binding modules provide these.
using TvnEventAdapterClass =
    std::function<std::unique_ptr<TObject>(TObject *instance, const AnsiString &eventName, TvnProcVariable *handler)>;

// An event member: reads give the empty text; writing the name of a script
// procedure attaches it to the event of BaseValue's object, writing "0" (the
// scripts' nil) detaches it.
class TvnEventHelper : public TvnCustomHelper {
public:
  TvnEventHelper(const AnsiString &name, TvnEventAdapterClass adapterClass, const TvnHostClass *hostClass);
  Variant ReadValue() override;
  // SEventError when the name is no script procedure; EInvalidPointer for nil.
  void WriteValue(const Variant &value) override;

  const TvnHostClass *HostClass() const { return hostClass_; }
  const TvnEventAdapterClass &AdapterClass() const { return adapterClass_; }

private:
  TvnEventAdapterClass adapterClass_;
  const TvnHostClass *hostClass_;
};
