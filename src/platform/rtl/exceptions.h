// The exception hierarchy: every error carries a message text; classes mirror the
// kinds of failure that callers distinguish (conversion, list index, stream, ...).
#pragma once

#include <QString>
#include <exception>
#include <string>

// Root of the hierarchy, holding one message in two forms: the QString for callers and a UTF-8
// copy for what(). Both are set together by the constructor and by SetMessage, so they agree. The
// classes below add no state and differ only in type, which is what a handler selects on.
class Exception : public std::exception {
public:
  explicit Exception(QString message);
  const QString &Message() const { return message_; }
  void SetMessage(const QString &message);
  // The text is converted beforehand, so nothing here can throw; the pointer is good only until
  // SetMessage or the object's end.
  const char *what() const noexcept override { return utf8_.c_str(); }

private:
  // Must stay declared before utf8_, since the constructor builds utf8_ from this member and
  // members are initialized in declaration order.
  QString message_;
  std::string utf8_;
};

// Inherits the base's constructors, so each class is built from a message. The macro supplies the
// closing semicolon itself.
#define QLX_DECLARE_EXCEPTION(Name, Base)                                      \
  class Name : public Base {                                                   \
  public:                                                                      \
    using Base::Base;                                                          \
  };

// A base must be declared above its descendants. A handler for EStreamError also catches
// EFOpenError, so the narrower handler has to come first.
QLX_DECLARE_EXCEPTION(EAbort, Exception)
QLX_DECLARE_EXCEPTION(EConvertError, Exception)
QLX_DECLARE_EXCEPTION(EListError, Exception)
QLX_DECLARE_EXCEPTION(EStringListError, EListError)
QLX_DECLARE_EXCEPTION(EStreamError, Exception)
QLX_DECLARE_EXCEPTION(EFCreateError, EStreamError)
QLX_DECLARE_EXCEPTION(EFOpenError, EStreamError)
QLX_DECLARE_EXCEPTION(EFilerError, EStreamError)
QLX_DECLARE_EXCEPTION(EReadError, EStreamError)
QLX_DECLARE_EXCEPTION(EWriteError, EStreamError)
QLX_DECLARE_EXCEPTION(EInOutError, Exception)
QLX_DECLARE_EXCEPTION(EOSError, Exception)
QLX_DECLARE_EXCEPTION(EClassNotFound, Exception)
QLX_DECLARE_EXCEPTION(EInvalidOperation, Exception)
QLX_DECLARE_EXCEPTION(EComponentError, Exception)
QLX_DECLARE_EXCEPTION(EPropertyError, Exception)
QLX_DECLARE_EXCEPTION(EVariantError, Exception)
QLX_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError)
QLX_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError)
QLX_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError)
QLX_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError)
QLX_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError)
QLX_DECLARE_EXCEPTION(EVariantInvalidArgError, EVariantError)
QLX_DECLARE_EXCEPTION(EIntOverflow, Exception)
QLX_DECLARE_EXCEPTION(EZeroDivide, Exception)
QLX_DECLARE_EXCEPTION(EInvalidOp, Exception)
QLX_DECLARE_EXCEPTION(EDivByZero, Exception)
QLX_DECLARE_EXCEPTION(EInvalidPointer, Exception)
QLX_DECLARE_EXCEPTION(EInvalidCast, Exception)
QLX_DECLARE_EXCEPTION(ERangeError, Exception)
QLX_DECLARE_EXCEPTION(EOleSysError, Exception)
QLX_DECLARE_EXCEPTION(EIniFileException, Exception)
QLX_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
QLX_DECLARE_EXCEPTION(EPrinter, Exception)
QLX_DECLARE_EXCEPTION(EStackOverflow, Exception)
