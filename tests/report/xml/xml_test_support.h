// Helpers of the XML document tests: loading from and saving to text.
#pragma once

#include "platform/rtl/streams.h"
#include "report/xml/xml_document.h"

#include <memory>
#include <string>

namespace qlx::test {

inline const std::string kXMLHeader = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

inline void LoadText(TqlxXMLDocument &doc, const std::string &text) {
  TMemoryStream stream(text);
  doc.LoadFromStream(stream);
}

// Loads partially; returns the stream the document now owns, for inspection.
inline TMemoryStream *LoadTextPartially(TqlxXMLDocument &doc, const std::string &text) {
  auto stream = std::make_unique<TMemoryStream>(text);
  TMemoryStream *raw = stream.get();
  doc.LoadFromStream(std::move(stream), true);
  return raw;
}

inline std::string SaveText(TqlxXMLDocument &doc) {
  TMemoryStream stream;
  doc.SaveToStream(stream);
  return stream.Bytes();
}

} // namespace qlx::test
