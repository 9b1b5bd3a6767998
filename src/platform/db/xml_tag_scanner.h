// A small pull scanner over an XML document's bytes for the packet reader: it
// yields start, end and empty-element tags with their raw attribute values and
// skips text, comments, processing instructions and document type lines.
// Malformed markup raises EPacketError with the offset.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

struct TXmlTag {
  std::string_view name;
  bool isEnd = false;
  bool isEmpty = false; // <x/>
  std::vector<std::pair<std::string_view, std::string_view>> attributes; // raw, still escaped
  std::string_view Attribute(std::string_view attributeName) const;
  bool Has(std::string_view attributeName) const;
};

class TXmlTagScanner {
public:
  explicit TXmlTagScanner(std::string_view text) : text_(text) {}
  // The XML declaration's encoding ("" when none); call before the first tag.
  std::string_view ReadDeclaration();
  // False at the end of the document.
  bool Next(TXmlTag &tag);
  // Skips the content of the element whose start tag was just read.
  void SkipElement(const TXmlTag &start);
  std::size_t Position() const { return pos_; }

private:
  [[noreturn]] void Fail(const char *what) const;
  void SkipSpace();

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Whether a raw attribute value holds an entity or character reference.
bool HasReferences(std::string_view raw);
