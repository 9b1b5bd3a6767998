// The attribute scanner of template elements.
#include "report/attribute_text.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

bool TqlxAttributeScanner::Next(TqlxAttribute &attribute) {
  while (pos_ < text_.size() && IsBlank(text_[pos_]))
    ++pos_;
  const size_t equals = text_.find('=', pos_);
  if (pos_ >= text_.size() || equals == std::string_view::npos) {
    pos_ = text_.size();
    return false;
  }
  size_t nameEnd = equals;
  while (nameEnd > pos_ && IsBlank(text_[nameEnd - 1]))
    --nameEnd;
  const size_t open = text_.find('"', equals + 1);
  if (nameEnd == pos_ || open == std::string_view::npos) {
    pos_ = text_.size();
    return false;
  }
  attribute.name = text_.substr(pos_, nameEnd - pos_);
  const size_t close = text_.find('"', open + 1);
  if (close == std::string_view::npos) {
    attribute.value = text_.substr(open + 1);
    pos_ = text_.size();
  } else {
    attribute.value = text_.substr(open + 1, close - open - 1);
    pos_ = close + 1;
  }
  return true;
}
