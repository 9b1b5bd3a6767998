// TqlxXMLWriter: writes TqlxXMLItem trees as XML text into a stream, reading the
// children of deferred elements back on the way.
//
// Output is gathered in a buffer and written in large blocks and at the end of
// every tree. The tree is walked with an explicit stack, so any depth can be
// written.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TqlxXMLItem;

// Gives a deferred element its children back for as long as it is written.
class TqlxXMLDeferredSource {
public:
  virtual ~TqlxXMLDeferredSource() = default;
  // Puts the stored children into element and makes it Loaded; false when the
  // element's subtree cannot be found (it is then written without children).
  virtual bool ReadDeferred(TqlxXMLItem &element) = 0;
};

class TqlxXMLWriter {
public:
  explicit TqlxXMLWriter(TStream &stream);
  TqlxXMLWriter(const TqlxXMLWriter &) = delete;
  TqlxXMLWriter &operator=(const TqlxXMLWriter &) = delete;

  // Every tag on its own line, indented by two blanks per level, lines ended by CR LF.
  bool AutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool value) { autoIndent_ = value; }
  // Where deferred elements are read back from; none writes them without children.
  void SetDeferredSource(TqlxXMLDeferredSource *source) { source_ = source; }

  // The line <?xml version="1.0" encoding="utf-8"?>.
  void WriteHeader();
  // The element with its subtree; deferred elements read back for the purpose
  // are cleared again afterwards (also when writing fails).
  void WriteRootItem(TqlxXMLItem *item);

private:
  struct Frame {
    TqlxXMLItem *item;
    int next;
    bool reloaded;
  };

  bool Prepare(TqlxXMLItem *item);
  void WriteStartTag(const TqlxXMLItem *item, size_t depth);
  void WriteEndTag(const TqlxXMLItem *item, size_t depth);
  void EndLine();
  void FlushIfFull();
  void Flush();

  TStream &stream_;
  AnsiString buffer_;
  bool autoIndent_ = false;
  TqlxXMLDeferredSource *source_ = nullptr;
};
