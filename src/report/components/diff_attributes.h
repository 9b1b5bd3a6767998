// The attribute text of prepared-page difference writers: ` name="value"`
// pairs with Booleans as "1"/"0", numbers in the platform's text form and
// texts escaped for XML attributes.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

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
