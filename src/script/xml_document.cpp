// The script engine's XML element tree, its escaping, and its stream reader and writer.
#include "script/xml_document.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/names.h"

#include <algorithm>

namespace {

// Keeps a tree of XML elements and moves it to and from streams. Each element owns its children
// and points back to its parent, and its attributes stay together as one raw, escaped text that is
// searched and edited in place. Loading clears the root, checks the header and then reads elements
// recursively from a buffered stream; saving walks the tree with an explicit stack and writes
// through a text buffer. Structural changes go through a few checked methods that keep the owner
// and parent links in step.
[[noreturn]] void InvalidFormat() { throw Exception(QStringLiteral("Invalid file format")); }

[[noreturn]] void IndexError(int index) {
  throw EListError(QString("List index out of bounds (%1)").arg(index));
}

// Position of " name=\"" in " " + text, compared without regard to case, as an
// index into text of the name's first character; npos when missing.
std::size_t FindAttribute(const AnsiString &text, const AnsiString &name) {
  // The name starts the text or follows a blank, and "=\"" follows it.
  const std::string_view view(text);
  const std::size_t length = name.size();
  // In a="1" b="2" the name b is found at 6. The bound leaves room for =" after the name, so both
  // look-aheads stay inside the text.
  for (std::size_t at = 0; at + length + 2 <= view.size(); ++at)
    if ((at == 0 || view[at - 1] == ' ') && view[at + length] == '=' && view[at + length + 1] == '"' &&
        SameName(view.substr(at, length), name))
      return at;
  return AnsiString::npos;
}

} // namespace

// --- Escaping ----------------------------------------------------------------

AnsiString ScriptXMLEscape(const AnsiString &value) {
  AnsiString result;
  result.reserve(value.size());
  // The reader ends a tag at the first '>' and Prop ends a value at the first quote, so neither
  // may appear raw in a value. '&' is escaped so that unescaping gives back the same text.
  for (char c : value) {
    switch (c) {
    case '\n': result += "&#10;"; break;
    case '\r': result += "&#13;"; break;
    case '"': result += "&#34;"; break;
    case '&': result += "&#38;"; break;
    case '<': result += "&#60;"; break;
    case '>': result += "&#62;"; break;
    default: result += c;
    }
  }
  return result;
}

AnsiString ScriptXMLUnescape(const AnsiString &value) {
  AnsiString result;
  result.reserve(value.size());
  const std::size_t n = value.size();
  std::size_t i = 0;
  while (i < n) {
    if (value[i] == '&' && i + 2 < n && value[i + 1] == '#') {
      std::size_t semicolon = value.find(';', i + 2);
      if (semicolon != AnsiString::npos) {
        // For "&#10;" at i = 0 the semicolon is at 4, so substr(2, 2) gives "10" and a line feed
        // is added; the mask keeps the low byte.
        const AnsiString number = value.substr(i + 2, semicolon - i - 2);
        result += char(StrToInt(QString::fromLatin1(number.data(), qsizetype(number.size()))) & 0xFF);
        i = semicolon + 1;
        continue;
      }
    } else if (value.compare(i, 6, "&quot;") == 0) {
      result += '"';
      i += 6;
      continue;
    }
    // Anything else, including "&#" with no semicolon after it, is copied as it stands.
    result += value[i++];
  }
  return result;
}

// --- TvnXMLItem ----------------------------------------------------------------

TvnXMLItem::~TvnXMLItem() {
  Clear();
  // An item deleted directly is still in its parent's list. Detach takes it out, and release stops
  // the returned pointer from deleting it a second time.
  if (parent_)
    Detach().release(); // this object is being destroyed already
}

void TvnXMLItem::Clear() {
  // Children are destroyed without recursion: each one hands its own children to
  // the list before it goes, so any depth of tree is freed safely.
  std::vector<std::unique_ptr<TvnXMLItem>> doomed = std::move(children_);
  children_.clear();
  // Walked by index because the list grows inside the loop, which would invalidate iterators.
  for (std::size_t i = 0; i < doomed.size(); ++i) {
    TvnXMLItem *item = doomed[i].get();
    // Without a parent, the item's destructor does not try to detach it from a list it has already
    // left.
    item->parent_ = nullptr;
    for (auto &child : item->children_)
      doomed.push_back(std::move(child));
    item->children_.clear();
    doomed[i].reset();
  }
}

TvnXMLItem *TvnXMLItem::Items(int index) const {
  if (index < 0 || index >= Count())
    IndexError(index);
  return children_[std::size_t(index)].get();
}

TvnXMLItem *TvnXMLItem::Add() { return Adopt(std::make_unique<TvnXMLItem>(), Count()); }

// Requires a parent, which callers test first. Ownership passes to the caller: dropping the result
// destroys the item and its subtree.
std::unique_ptr<TvnXMLItem> TvnXMLItem::Detach() {
  auto &siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto &p) { return p.get() == this; });
  std::unique_ptr<TvnXMLItem> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

void TvnXMLItem::CheckCanHold(const TvnXMLItem *item) const {
  if (!item)
    throw EInvalidOperation(QStringLiteral("Cannot add a missing XML element"));
  // Walks from this element up to the root; meeting the item on the way means the move would close
  // a cycle.
  for (const TvnXMLItem *p = this; p; p = p->parent_)
    if (p == item)
      throw EInvalidOperation(
          QString("Cannot add XML element '%1' to itself or its own subtree").arg(QString::fromLatin1(item->name_.c_str())));
}

void TvnXMLItem::CheckInsertIndex(int index, const TvnXMLItem *item) const {
  // The index counts places after the insertion. With three children, an outside item may go to 0
  // to 3, but one of the three may go to 0 to 2, since moving it adds nothing.
  const int countAfter = Count() + (item->parent_ == this ? 0 : 1);
  if (index < 0 || index >= countAfter)
    IndexError(index);
}

// Does no checks of its own: callers must have ruled out cycles and bad indexes.
TvnXMLItem *TvnXMLItem::Adopt(std::unique_ptr<TvnXMLItem> child, int index) {
  child->parent_ = this;
  auto it = children_.insert(children_.begin() + index, std::move(child));
  return it->get();
}

void TvnXMLItem::AddItem(TvnXMLItem *item) {
  CheckCanHold(item);
  if (!item->parent_)
    throw EInvalidOperation(QString("XML element '%1' has no parent to move it from")
                                .arg(QString::fromLatin1(item->name_.c_str())));
  // Detached before Count() is read: an item that is already a child here leaves the list first
  // and then goes to its end.
  std::unique_ptr<TvnXMLItem> owned = item->Detach();
  Adopt(std::move(owned), Count());
}

TvnXMLItem *TvnXMLItem::AddItem(std::unique_ptr<TvnXMLItem> item) {
  CheckCanHold(item.get());
  return Adopt(std::move(item), Count());
}

void TvnXMLItem::InsertItem(int index, TvnXMLItem *item) {
  CheckCanHold(item);
  // Both checks run before the item leaves its old parent, so a refused index changes nothing.
  CheckInsertIndex(index, item);
  AddItem(item);
  // AddItem put the item last; the rotation brings it to index and shifts the others back by one.
  // Moving A to 1 in A, B, C gives B, C, A and then B, A, C.
  std::rotate(children_.begin() + index, children_.end() - 1, children_.end());
}

TvnXMLItem *TvnXMLItem::InsertItem(int index, std::unique_ptr<TvnXMLItem> item) {
  CheckCanHold(item.get());
  CheckInsertIndex(index, item.get());
  return Adopt(std::move(item), index);
}

// A linear search that returns the first match, so later children of the same name are not found
// by it.
int TvnXMLItem::Find(const AnsiString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameName(children_[std::size_t(i)]->name_, name))
      return i;
  return -1;
}

// A name that is not found adds a child at the end; use Find to test for presence without changing
// the tree.
TvnXMLItem *TvnXMLItem::FindItem(const AnsiString &name) {
  int index = Find(name);
  if (index >= 0)
    return children_[std::size_t(index)].get();
  TvnXMLItem *item = Add();
  item->name_ = name;
  return item;
}

TvnXMLItem *TvnXMLItem::Root() {
  TvnXMLItem *item = this;
  while (item->parent_)
    item = item->parent_;
  return item;
}

AnsiString TvnXMLItem::Prop(const AnsiString &name) const {
  std::size_t at = FindAttribute(text_, name);
  // A missing attribute and an empty value both give empty text.
  if (at == AnsiString::npos)
    return {};
  // Skips the name and =", so a name of length 1 at 6 has its value from 9. A value with no
  // closing quote runs to the end of the text.
  std::size_t valueStart = at + name.size() + 2;
  std::size_t quote = text_.find('"', valueStart);
  return ScriptXMLUnescape(text_.substr(valueStart, quote == AnsiString::npos ? AnsiString::npos : quote - valueStart));
}

void TvnXMLItem::SetProp(const AnsiString &name, const AnsiString &value) {
  const AnsiString pair = name + "=\"" + ScriptXMLEscape(value) + "\"";
  std::size_t at = FindAttribute(text_, name);
  if (at != AnsiString::npos) {
    std::size_t quote = text_.find('"', at + name.size() + 2);
    std::size_t end = quote == AnsiString::npos ? text_.size() : quote + 1;
    // Replaces the whole pair, closing quote included, so the attribute keeps its place and takes
    // the caller's spelling of the name.
    text_.replace(at, end - at, pair);
    return;
  }
  if (!text_.empty() && text_.back() != ' ')
    text_ += ' ';
  text_ += pair;
}

void TvnXMLItem::CopyFrom(const TvnXMLItem *item) {
  if (!item) {
    // A null source drops the children but leaves the name, text and data as they are.
    Clear();
    return;
  }
  // The copy is made aside first: item may lie inside the subtree that is cleared.
  // It goes level by level through a work list, so deep trees need no recursion.
  TvnXMLItem copy;
  copy.name_ = item->name_;
  copy.text_ = item->text_;
  copy.data_ = item->data_;
  std::vector<std::pair<const TvnXMLItem *, TvnXMLItem *>> work{{item, &copy}};
  for (std::size_t i = 0; i < work.size(); ++i) {
    // The two pointers are copied out, since emplace_back below may move the list's storage.
    auto [source, target] = work[i];
    for (const auto &child : source->children_) {
      TvnXMLItem *duplicate = target->Add();
      duplicate->name_ = child->name_;
      duplicate->text_ = child->text_;
      duplicate->data_ = child->data_;
      work.emplace_back(child.get(), duplicate);
    }
  }
  Clear();
  name_ = std::move(copy.name_);
  text_ = std::move(copy.text_);
  data_ = copy.data_;
  children_ = std::move(copy.children_);
  copy.children_.clear();
  // The moved children still name the local copy as their parent, and it is gone when this method
  // returns.
  for (auto &child : children_)
    child->parent_ = this;
}

// --- Reading -------------------------------------------------------------------

namespace {

class TvnXMLReader {
public:
  explicit TvnXMLReader(TStream &stream)
      : stream_(stream), start_(stream.Position()), size_(stream.Size() - start_) {}

  // Puts the stream just after the last byte consumed.
  ~TvnXMLReader() {
    try {
      // Reads fetch up to 4096 bytes ahead, so the stream usually stands beyond the last tag used;
      // position_ counts just the bytes consumed.
      stream_.SetPosition(start_ + position_);
    } catch (...) {
      // A stream that cannot seek back keeps its position; the load's own
      // outcome is what the caller needs to see.
    }
  }

  void ReadHeader() {
    if (!ReadTag() || name_.compare(0, 4, "?xml") != 0)
      InvalidFormat();
  }

  // Reads one element into item; true when the tag read was an end tag (or the
  // stream ended), whose name is then in name_.
  bool ReadElement(TvnXMLItem &item, int depth) {
    if (!ReadTag() || name_.empty() || name_[0] == '/')
      return true;
    // The root has depth 0. The test follows the end-tag test because the end tag of the deepest
    // allowed element is itself read at depth MaxDepth.
    if (depth >= TvnXMLDocument::MaxDepth)
      InvalidFormat();
    if (name_.back() == '/') {
      name_.pop_back();
      item.SetName(name_);
      item.SetText(text_);
      return false;
    }
    item.SetName(name_);
    // In <a x="1"/> the slash ends the text, not the name, so it is removed here and the element
    // has no children.
    if (!text_.empty() && text_.back() == '/') {
      text_.pop_back();
      item.SetText(text_);
      return false;
    }
    item.SetText(text_);
    // Taken now because reading the children overwrites name_.
    const AnsiString expectedEnd = "/" + item.Name();
    for (;;) {
      auto child = std::make_unique<TvnXMLItem>();
      if (ReadElement(*child, depth + 1)) {
        // The end of the stream closes the elements still open; otherwise the end tag must match
        // this element's name.
        if (!atEnd_ && !SameName(name_, expectedEnd))
          InvalidFormat();
        return false;
      }
      item.AddItem(std::move(child));
    }
  }

private:
  bool ReadByte(char &c) {
    if (index_ == fill_) {
      if (position_ >= size_)
        return false;
      fill_ = int(stream_.Read(buffer_, Int64(sizeof buffer_)));
      index_ = 0;
      if (fill_ <= 0) {
        // Zeroed after a failed read so that index_ equals fill_ and the next call does not take
        // stale bytes.
        fill_ = 0;
        return false;
      }
    }
    c = buffer_[index_++];
    ++position_;
    return true;
  }

  void SkipComment() {
    int dashes = 0;
    char c;
    while (ReadByte(c)) {
      if (dashes < 2)
        dashes = c == '-' ? dashes + 1 : 0;
      else if (c == '>')
        return;
      else
        dashes = 0;
    }
    InvalidFormat();
  }

  // Reads the next tag into name_ and text_; false when the stream ended outside
  // a tag (an empty tag).
  bool ReadTag() {
    name_.clear();
    text_.clear();
    char c;
    for (;;) {
      // Characters between tags are skipped, so line breaks and indentation do not matter and
      // element content other than child elements is not kept.
      do {
        if (!ReadByte(c)) {
          atEnd_ = true;
          return false;
        }
      } while (c != '<');
      AnsiString tag;
      bool comment = false;
      for (;;) {
        if (!ReadByte(c))
          InvalidFormat();
        if (c == '>')
          break;
        if (c == '<')
          InvalidFormat();
        tag += c;
        // Tested as soon as three characters are in, because a '>' inside the comment must not end
        // the tag.
        if (tag.size() == 3 && tag == "!--") {
          SkipComment();
          comment = true;
          break;
        }
      }
      if (comment)
        continue;
      // One trailing blank is dropped, so "</a >" gives the name "/a" and no text.
      if (!tag.empty() && tag.back() == ' ')
        tag.pop_back();
      std::size_t blank = tag.find(' ');
      name_ = tag.substr(0, blank);
      if (blank != AnsiString::npos)
        text_ = tag.substr(blank + 1);
      return true;
    }
  }

  TStream &stream_;
  Int64 start_;
  Int64 size_;
  Int64 position_ = 0;
  char buffer_[4096];
  int fill_ = 0;
  int index_ = 0;
  bool atEnd_ = false;
  AnsiString name_;
  AnsiString text_;
};

// --- Writing -------------------------------------------------------------------

class TvnXMLWriter {
public:
  TvnXMLWriter(TStream &stream, bool autoIndent) : stream_(stream), autoIndent_(autoIndent) {}

  void Write(const TvnXMLItem &root) {
    Line(0, "<?xml version=\"1.0\"?>");
    // Iterative walk: a frame per open element with the index of its next child.
    struct Frame {
      const TvnXMLItem *item;
      int next;
      int depth;
    };
    std::vector<Frame> stack;
    OpenTag(root, 0);
    if (root.Count() > 0)
      stack.push_back({&root, 0, 0});
    while (!stack.empty()) {
      Frame &top = stack.back();
      if (top.next < top.item->Count()) {
        const TvnXMLItem *child = top.item->Items(top.next++);
        // Copied out because push_back may move the frames and leave top dangling; top is not used
        // after it.
        const int depth = top.depth + 1;
        OpenTag(*child, depth);
        if (child->Count() > 0)
          stack.push_back({child, 0, depth});
        continue;
      }
      // Reached once the children are done. Childless elements never get a frame, as OpenTag
      // closed them with "/>".
      Line(top.depth, "</" + top.item->Name() + ">");
      stack.pop_back();
    }
    Flush();
  }

private:
  void OpenTag(const TvnXMLItem &item, int depth) {
    AnsiString tag = "<" + item.Name();
    if (!item.Text().empty()) {
      // The text is written raw, as SetProp has already escaped the values in it.
      if (item.Text()[0] != ' ')
        tag += ' ';
      tag += item.Text();
    }
    tag += item.Count() > 0 ? ">" : "/>";
    Line(depth, tag);
  }

  void Line(int depth, const AnsiString &text) {
    if (autoIndent_)
      buffer_.append(std::size_t(2 * depth), ' ');
    buffer_ += text;
    if (autoIndent_)
      buffer_ += "\r\n";
    // Output is gathered into larger writes; Write must flush at the end for the remainder.
    if (buffer_.size() > 4096)
      Flush();
  }

  void Flush() {
    stream_.WriteString(buffer_);
    buffer_.clear();
  }

  TStream &stream_;
  bool autoIndent_;
  AnsiString buffer_;
};

} // namespace

// --- TvnXMLDocument --------------------------------------------------------------

TvnXMLDocument::TvnXMLDocument() : root_(std::make_unique<TvnXMLItem>()) {}

TvnXMLDocument::~TvnXMLDocument() = default;

void TvnXMLDocument::LoadFromStream(TStream &stream) {
  root_->Clear();
  // The reader's destructor repositions the stream on return and on error alike, so data after the
  // document can be read next.
  TvnXMLReader reader(stream);
  reader.ReadHeader();
  reader.ReadElement(*root_, 0);
}

void TvnXMLDocument::SaveToStream(TStream &stream) const { TvnXMLWriter(stream, autoIndent_).Write(*root_); }

void TvnXMLDocument::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TvnXMLDocument::SaveToFile(const QString &fileName) const {
  // The document is built in memory first, so an error while producing it leaves the file
  // untouched.
  TMemoryStream stream;
  SaveToStream(stream);
  WriteFileBytesSafely(fileName, stream.Bytes());
}
