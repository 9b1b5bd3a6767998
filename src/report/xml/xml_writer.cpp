// TqlxXMLWriter: tags into a buffer, the buffer into the stream in large blocks.
#include "report/xml/xml_writer.h"

#include "report/xml/xml_item.h"

#include <vector>

namespace {
// Walks an element tree depth first and appends its tags to a buffer that goes to the stream
// whenever it outgrows this limit, and once more at the end. Each stack frame holds an open
// element, the index of its next child and whether its children were read back just for this walk.
// Such children are dropped again as soon as the element is finished.
constexpr size_t kFlushSize = 64 * 1024;
} // namespace

// The extra 4096 bytes leave room for the tag that crosses the flush limit, which is tested only
// after a tag has been appended.
TqlxXMLWriter::TqlxXMLWriter(TStream &stream) : stream_(stream) { buffer_.reserve(kFlushSize + 4096); }

void TqlxXMLWriter::WriteHeader() {
  buffer_ += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  EndLine();
  Flush();
}

void TqlxXMLWriter::WriteRootItem(TqlxXMLItem *root) {
  std::vector<Frame> stack;
  try {
    // Must come before the start tag: Count() decides between ">" and "/>", and a deferred element
    // has its children only after this call.
    const bool reloaded = Prepare(root);
    WriteStartTag(root, 0);
    if (root->Count() > 0)
      stack.push_back(Frame{root, 0, reloaded});
    else if (reloaded)
      root->Unload();
    while (!stack.empty()) {
      Frame &top = stack.back();
      if (top.next < top.item->Count()) {
        // The index advances before the push below, which may move the frames and leave top
        // dangling; top is not used after it.
        TqlxXMLItem *child = top.item->Items(top.next++);
        const bool childReloaded = Prepare(child);
        WriteStartTag(child, stack.size());
        if (child->Count() > 0)
          stack.push_back(Frame{child, 0, childReloaded});
        else if (childReloaded)
          child->Unload();
      } else {
        // The element is still on the stack here, hence the minus one: the root is written at
        // depth 0 and closed with stack size 1.
        WriteEndTag(top.item, stack.size() - 1);
        if (top.reloaded)
          top.item->Unload();
        stack.pop_back();
      }
      FlushIfFull();
    }
  } catch (...) {
    for (const Frame &frame : stack)
      if (frame.reloaded)
        frame.item->Unload();
    // Drops the tags not yet flushed, so that a later call does not begin with them; blocks
    // already in the stream stay there.
    buffer_.clear();
    throw;
  }
  Flush();
}

// A deferred element gets its children back for the time it is written.
bool TqlxXMLWriter::Prepare(TqlxXMLItem *item) {
  return source_ && item->Deferred() && source_->ReadDeferred(*item);
}

void TqlxXMLWriter::WriteStartTag(const TqlxXMLItem *item, size_t depth) {
  if (autoIndent_)
    buffer_.append(2 * depth, ' ');
  buffer_ += '<';
  buffer_ += item->Name();
  const AnsiString &text = item->Text();
  if (!text.empty() || item->Unloadable()) {
    if (text.empty() || text.front() != ' ')
      buffer_ += ' ';
    buffer_ += text;
    if (item->Unloadable())
      buffer_ += " ld=\"0\"";
  }
  buffer_ += item->Count() > 0 ? ">" : "/>";
  EndLine();
}

void TqlxXMLWriter::WriteEndTag(const TqlxXMLItem *item, size_t depth) {
  if (autoIndent_)
    buffer_.append(2 * depth, ' ');
  buffer_ += "</";
  buffer_ += item->Name();
  buffer_ += '>';
  EndLine();
}

void TqlxXMLWriter::EndLine() {
  if (autoIndent_)
    buffer_ += "\r\n";
}

void TqlxXMLWriter::FlushIfFull() {
  if (buffer_.size() > kFlushSize)
    Flush();
}

void TqlxXMLWriter::Flush() {
  if (buffer_.empty())
    return;
  stream_.WriteBuffer(buffer_.data(), Int64(buffer_.size()));
  buffer_.clear();
}
