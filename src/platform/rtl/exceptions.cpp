// Exception base: keeps the message and a UTF-8 copy for what().
#include "platform/rtl/exceptions.h"

Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toStdString()) {}

void Exception::SetMessage(const QString &message) {
  message_ = message;
  utf8_ = message_.toStdString();
}
