// The attribute text of prepared-page difference writers: ` name="value"`
// pairs with Booleans as "1"/"0", numbers in the platform's text form and
// texts escaped for XML attributes.
#pragma once

#include "platform/rtl/types.h"

#include <QString>
#include <typeinfo>

class TqlxDiffAttributes {
public:
  // value: already in its written form.
  void Add(const char *name, const AnsiString &value);
  void Int(const char *name, Int64 value);
  void Flag(const char *name, bool value);
  void Float(const char *name, double value);
  // The text in the system code page, escaped.
  void Text(const char *name, const QString &value);
  // The text UTF-8 encoded, escaped.
  void Utf8Text(const char *name, const QString &value);
  const AnsiString &Result() const { return text_; }

private:
  AnsiString text_;
};

// The reference object of a difference writer of class T as a T, or nullptr.
// self is the writing object, a T. The reference is nearly always of self's own
// class, which a type comparison settles without the cost of a cross-cast.
template <class T, class TSelf, class TReference> T *DiffReferenceAs(const TSelf &self, TReference *reference) {
  if (reference && typeid(*reference) == typeid(self))
    return static_cast<T *>(reference);
  return dynamic_cast<T *>(reference);
}
