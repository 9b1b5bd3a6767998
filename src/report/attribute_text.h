// Scanning of the attribute text of template elements: name="value" pairs as
// the serializer writes them, read without over-running the text.
#pragma once

#include <string_view>

struct TqlxAttribute {
  std::string_view name;  // blanks before "=" removed
  std::string_view value; // still escaped
};

// Steps through `name="value"` pairs from the start of a text. Blanks (any byte
// up to the space) separate pairs. The scan ends at an empty name, a name
// without "=", or a "=" without an opening double quote after it. A value whose
// closing double quote is missing runs to the end of the text, and the scan
// ends after it.
class TqlxAttributeScanner {
public:
  explicit TqlxAttributeScanner(std::string_view text) : text_(text) {}
  // The next pair; false when the scan has ended.
  bool Next(TqlxAttribute &attribute);

private:
  std::string_view text_;
  size_t pos_ = 0;
};
