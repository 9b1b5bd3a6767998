// The packet reader's XML tag scanner.
#include "platform/db/xml_tag_scanner.h"

#include "platform/db/db_errors.h"

#include <cstring>

namespace {

// Reads a packet's bytes once from left to right, with pos_ as the one moving state. Next runs to
// the next "<", steps over comments and declarations, and fills the caller's tag; SkipElement
// calls Next until an element is closed. Names and values are views into the scanned text, so
// those bytes must outlive the tags. ReadDeclaration has to run before the first Next, which would
// step over the declaration as plain markup. Malformed input leaves through Fail, which throws.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Defined by what ends a name, not by XML's own name rules, so digits, colons and the bytes of
// UTF-8 letters all pass.
bool IsXmlNameChar(char c) {
  return !IsSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

} // namespace

// The first of two equal names wins. A missing attribute and an empty one both give an empty view;
// Has tells them apart.
std::string_view TXmlTag::Attribute(std::string_view attributeName) const {
  for (const auto &[name, value] : attributes)
    if (name == attributeName)
      return value;
  return {};
}

bool TXmlTag::Has(std::string_view attributeName) const {
  for (const auto &attribute : attributes)
    if (attribute.first == attributeName)
      return true;
  return false;
}

bool HasReferences(std::string_view raw) { return raw.find('&') != std::string_view::npos; }

void TXmlTagScanner::Fail(const char *what) const {
  throw EPacketError(QStringLiteral("Damaged XML packet: %1 at offset %2").arg(QLatin1String(what)).arg(pos_));
}

void TXmlTagScanner::SkipSpace() {
  while (pos_ < text_.size() && IsSpace(text_[pos_]))
    ++pos_;
}

std::string_view TXmlTagScanner::ReadDeclaration() {
  if (text_.substr(0, 3) == "\xEF\xBB\xBF")
    pos_ = 3;
  SkipSpace();
  if (text_.substr(pos_, 5) != "<?xml")
    return {};
  std::size_t end = text_.find("?>", pos_);
  if (end == std::string_view::npos)
    Fail("unterminated XML declaration");
  std::string_view declaration = text_.substr(pos_, end - pos_);
  // Moved before the encoding is looked up, so that scanning goes on behind the declaration even
  // when it names none.
  pos_ = end + 2;
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos)
    return {};
  at = declaration.find_first_of("\"'", at);
  if (at == std::string_view::npos)
    return {};
  // The opening quote character is searched again as the closing one, so single and double quotes
  // both work.
  std::size_t close = declaration.find(declaration[at], at + 1);
  return close == std::string_view::npos ? std::string_view() : declaration.substr(at + 1, close - at - 1);
}

bool TXmlTagScanner::Next(TXmlTag &tag) {
  for (;;) {
    std::size_t lt = text_.find('<', pos_);
    if (lt == std::string_view::npos) {
      pos_ = text_.size();
      return false;
    }
    pos_ = lt;
    std::string_view rest = text_.substr(pos_);
    if (rest.substr(0, 4) == "<!--") {
      // The search starts behind the four opening characters, so the dashes of "<!-->" do not also
      // close the comment.
      std::size_t end = text_.find("-->", pos_ + 4);
      if (end == std::string_view::npos)
        Fail("unterminated comment");
      pos_ = end + 3;
      continue;
    }
    if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
      std::size_t end = text_.find('>', pos_);
      if (end == std::string_view::npos)
        Fail("unterminated markup");
      pos_ = end + 1;
      continue;
    }
    break;
  }
  ++pos_;
  // Callers reuse one tag for many calls, so what the last call left must go.
  tag.attributes.clear();
  tag.isEnd = pos_ < text_.size() && text_[pos_] == '/';
  tag.isEmpty = false;
  if (tag.isEnd)
    ++pos_;
  std::size_t start = pos_;
  while (pos_ < text_.size() && IsXmlNameChar(text_[pos_]))
    ++pos_;
  if (pos_ == start)
    Fail("tag without a name");
  tag.name = text_.substr(start, pos_ - start);
  for (;;) {
    SkipSpace();
    if (pos_ >= text_.size())
      Fail("unexpected end of the document inside a tag");
    char c = text_[pos_];
    if (c == '>') {
      ++pos_;
      return true;
    }
    // An end tag is kept out here, so "</x/>" fails below as an end tag with attributes.
    if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '>' && !tag.isEnd) {
      pos_ += 2;
      tag.isEmpty = true;
      return true;
    }
    if (tag.isEnd)
      Fail("attributes in an end tag");
    std::size_t nameStart = pos_;
    while (pos_ < text_.size() && IsXmlNameChar(text_[pos_]))
      ++pos_;
    if (pos_ == nameStart)
      Fail("malformed attribute");
    std::string_view name = text_.substr(nameStart, pos_ - nameStart);
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != '=')
      Fail("attribute without a value");
    ++pos_;
    SkipSpace();
    if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
      Fail("attribute value without quotes");
    const char quote = text_[pos_++];
    // Only the same quote ends the value, so it may hold ">", "/" or the other quote.
    const void *close = std::memchr(text_.data() + pos_, quote, text_.size() - pos_);
    if (!close)
      Fail("unterminated attribute value");
    std::size_t end = std::size_t(static_cast<const char *>(close) - text_.data());
    tag.attributes.emplace_back(name, text_.substr(pos_, end - pos_));
    pos_ = end + 1;
  }
}

// Counts open elements: after <a>, the content <b/><c></c></a> takes depth from 1 to 1, 2, 1 and
// 0. An empty element has no content, so nothing is read for it.
void TXmlTagScanner::SkipElement(const TXmlTag &start) {
  if (start.isEmpty || start.isEnd)
    return;
  int depth = 1;
  TXmlTag tag;
  while (depth > 0) {
    if (!Next(tag))
      Fail("unexpected end of the document");
    if (tag.isEnd)
      --depth;
    else if (!tag.isEmpty)
      ++depth;
  }
}
