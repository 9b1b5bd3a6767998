// TqlxXMLReader: reads the report model's XML subset (elements, attributes in
// double quotes, comments) from a stream, tag by tag or into TqlxXMLItem trees.
//
// The stream is read in large blocks (a memory stream in place, while the reader
// lives: it must not change meanwhile) from its position at construction; Position()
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

  enum class TTag { Start, End, None };
  // Starts reading one element with its subtree from the current position.
  void BeginTree();
  // The next tag of that tree: Start (TagName, TagText and TagStart then
  // describe it until the next call; an empty element's Start is followed by
  // its End), End, or None once the element has ended, and at once when the
  // data ends before any tag or the first tag is an end tag. Malformed data
  // raises TqlxInvalidXMLException.
  TTag NextTag();
  std::string_view TagName() const { return tagName_; }
  // The raw attribute text, values escaped, an ld="0" mark included.
  std::string_view TagText() const { return tagText_; }
  // Where the tag's element begins: just after the previous tag.
  Int64 TagStart() const { return tagStart_; }
  // Reads one element with its subtree, keeping nothing; returns the number of
  // elements read (0 as NextTag's None at once).
  int SkipTree();
  // Moves the reading position within the stream.
  void SetPosition(Int64 position);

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
    bool defer;
  };
  struct OpenName {
    size_t start; // in openNames_
    size_t length;
  };

  bool Fill();
  bool ReadTag();
  bool SkipToTagStart();
  bool CollectTag();
  bool CollectTagSlowly();
  void SkipComment();
  void SplitTag(std::string_view &name, std::string_view &text) const;
  void CloseElement(std::string_view endName);
  void FinishElement(TqlxXMLItem *item, Int64 start, bool defer);
  std::string_view InnermostName() const;
  [[noreturn]] void Fail(const QString &what) const;

  TStream &stream_;
  TMemoryStream *memory_;
  std::unique_ptr<char[]> block_;
  const char *data_ = nullptr; // the block being read

  Int64 blockStart_;
  size_t length_ = 0;
  size_t pos_ = 0;
  bool oldFormat_ = false;
  std::string_view tag_;
  std::string slowTag_;
  // The tree being read: names of its open elements, innermost last.
  enum class TTreeState { Before, Inside, After } treeState_ = TTreeState::After;
  std::vector<OpenName> open_;
  std::string openNames_;
  bool emptyOpen_ = false; // the last Start was an empty element, its End is due
  std::string_view tagName_;
  std::string_view tagText_;
  Int64 tagStart_ = 0;
  std::vector<Frame> frames_;
};

namespace qlx {
// Removes the attribute ld="0" (any case) from an element's attribute text with
// the blank that separated it; returns whether it was there.
bool RemoveDeferMark(AnsiString &text);
} // namespace qlx
