// What a plain document load says of a text: the reference for readers that
// must fail on malformed XML exactly as the document model does.
#pragma once

#include "platform/rtl/streams.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_exception.h"

#include <QString>
#include <string>

namespace qlx::test {

// The message of the exception loading text as an XML document raises; empty when it loads.
inline QString DocumentLoadError(const std::string &text) {
  try {
    TqlxXMLDocument document;
    TMemoryStream stream(text);
    document.LoadFromStream(stream);
  } catch (const TqlxInvalidXMLException &error) {
    return error.Message();
  }
  return {};
}

} // namespace qlx::test
