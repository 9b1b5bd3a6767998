// TqlxInvalidXMLException: the XML reader's error for malformed documents.
#pragma once

#include "platform/rtl/exceptions.h"

#include <string>

// Message() is always "Invalid file format", the text callers show and collect;
// Detail() says what was wrong and where, and what() carries both.
class TqlxInvalidXMLException : public Exception {
public:
  explicit TqlxInvalidXMLException(const QString &detail);
  const QString &Detail() const { return detail_; }
  const char *what() const noexcept override { return full_.c_str(); }

private:
  QString detail_;
  std::string full_;
};
