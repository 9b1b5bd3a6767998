// TqlxXMLReader: reads the report model's XML subset (elements, attributes in
// double quotes, comments) from a stream into TqlxXMLItem trees.
//
// The stream is read in large blocks from its position at construction; Position()
// is the logical position (absolute in the stream) just after the last byte
// consumed, and the destructor moves the stream there. Text between tags is
// ignored. Nesting is followed with an explicit stack and limited to MaxDepth
// levels below the element being read, so hostile input cannot exhaust memory
// or the stack.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqlxXMLItem;

class TqlxXMLReader {
public:
  static constexpr int MaxDepth = 1000;

  explicit TqlxXMLReader(TStream &stream);
  ~TqlxXMLReader();
  TqlxXMLReader(const TqlxXMLReader &) = delete;
  TqlxXMLReader &operator=(const TqlxXMLReader &) = delete;

  Int64 Position() const { return blockStart_ + Int64(pos_); }
  // Set by CheckHeader: version "1.0" without a standalone attribute.
  bool OldFormat() const { return oldFormat_; }

  // Reads the first tag, which must be the "<?xml" header.
  void CheckHeader();
  // Reads one element with its whole subtree into element (its Name and Text
  // and new children). Returns false, leaving element alone, when the data
  // ends before any tag or the next tag is an end tag. An
  // ld="0" attribute is removed; unless full, such an element is deferred: no
  // children, Offset = where its text begins, Unloadable, not Loaded.
  // Malformed data raises TqlxInvalidXMLException.
  bool ReadTree(TqlxXMLItem *element, bool full);

private:
  struct Frame {
    TqlxXMLItem *item; // nullptr for an element inside a deferred one (not kept)
    Int64 start;
    size_t nameStart; // in skippedNames_, for elements that are not kept
    size_t nameLength;
    bool defer;
  };

  bool Fill();
  bool ReadTag();
  bool SkipToTagStart();
  bool CollectTag();
  bool CollectTagSlowly();
  void SkipComment();
  void SplitTag(std::string_view &name, std::string_view &text) const;
  void OpenChild(Frame &parent, Int64 start, std::string_view name, std::string_view text, bool full);
  void CloseElement(std::string_view endName);
  void FinishElement(TqlxXMLItem *item, Int64 start, bool defer);
  std::string_view FrameName(const Frame &frame) const;
  [[noreturn]] void Fail(const QString &what) const;

  TStream &stream_;
  std::unique_ptr<char[]> block_;
  Int64 blockStart_;
  size_t length_ = 0;
  size_t pos_ = 0;
  bool oldFormat_ = false;
  std::string_view tag_;
  std::string slowTag_;
  std::vector<Frame> stack_;
  std::string skippedNames_;
};

namespace qlx {
// Removes the attribute ld="0" (any case) from an element's attribute text with
// the blank that separated it; returns whether it was there.
bool RemoveDeferMark(AnsiString &text);
} // namespace qlx
