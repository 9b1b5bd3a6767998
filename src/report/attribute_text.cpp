// The attribute scanner of template elements.
#include "report/attribute_text.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The first c at or after from, or the size for none: a plain loop for the
// short spans of names and the blanks around "=", where it beats a library search.
size_t FindByte(std::string_view text, char c, size_t from) {
  while (from < text.size() && text[from] != c)
    ++from;
  return from;
}

} // namespace

bool TqlxAttributeScanner::Next(TqlxAttribute &attribute) {
  const size_t size = text_.size();
  while (pos_ < size && IsBlank(text_[pos_]))
    ++pos_;
  const size_t equals = FindByte(text_, '=', pos_);
  if (pos_ >= size || equals == size) {
    pos_ = size;
    return false;
  }
  size_t nameEnd = equals;
  while (nameEnd > pos_ && IsBlank(text_[nameEnd - 1]))
    --nameEnd;
  const size_t open = FindByte(text_, '"', equals + 1);
  if (nameEnd == pos_ || open == size) {
    pos_ = size;
    return false;
  }
  attribute.name = text_.substr(pos_, nameEnd - pos_);
  const size_t close = text_.find('"', open + 1);
  if (close == std::string_view::npos) {
    attribute.value = text_.substr(open + 1);
    pos_ = size;
  } else {
    attribute.value = text_.substr(open + 1, close - open - 1);
    pos_ = close + 1;
  }
  return true;
}
