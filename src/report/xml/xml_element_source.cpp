// TqlxXMLElementSource: start and end events over an element tree or a reader.
#include "report/xml/xml_element_source.h"

#include "report/xml/xml_item.h"
#include "report/xml/xml_reader.h"

// Turns an element tree, or the tags a reader delivers, into one kind of start and end event
// sequence. The tree walk keeps its open elements on a stack, each with the index of its next
// child, instead of recursing.
TqlxXMLElementSource::TEvent TqlxXMLItemSource::Next() {
  const TqlxXMLItem *item = root_;
  if (started_) {
    if (open_.empty())
      return kDone;
    Open &parent = open_.back();
    if (parent.next == parent.item->Count()) {
      open_.pop_back();
      return kEnd;
    }
    item = parent.item->Items(parent.next++);
  }
  started_ = true;
  open_.push_back(Open{item, 0});
  name_ = item->Name();
  text_ = item->Text();
  return kStart;
}

TqlxXMLReaderSource::TqlxXMLReaderSource(TqlxXMLReader &reader) : reader_(reader) { reader_.BeginTree(); }

TqlxXMLElementSource::TEvent TqlxXMLReaderSource::Next() {
  if (emptyRoot_) {
    emptyRoot_ = false;
    return kEnd;
  }
  const bool first = !started_;
  started_ = true;
  switch (reader_.NextTag()) {
  case TqlxXMLReader::TTag::Start:
    name_ = reader_.TagName();
    text_ = reader_.TagText();
    if (qlx::FindAfterBlank(text_, "ld", "=\"0\"") != std::string_view::npos) {
      // The text is only a view, so the mark is cut from a copy; the copy is a member to outlive
      // this call.
      unmarked_.assign(text_);
      qlx::RemoveDeferMark(unmarked_);
      text_ = unmarked_;
    }
    return kStart;
  case TqlxXMLReader::TTag::End:
    return kEnd;
  case TqlxXMLReader::TTag::None:
    break;
  }
  // No tag on the first call means no element at all: an unnamed start goes out now, its end on
  // the next call.
  if (!first)
    return kDone;
  emptyRoot_ = true;
  name_ = {};
  text_ = {};
  return kStart;
}
