// TqlxXMLReader: block-wise tag scanning and the iterative element-tree reader.
#include "report/xml/xml_reader.h"

#include "report/xml/ansi_case.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_item.h"

#include <QString>
#include <cstring>
#include <typeinfo>

namespace {

// Large blocks keep the number of (virtual) stream reads small for big files.
constexpr size_t kBlockSize = 64 * 1024;

QString Shown(std::string_view text) {
  constexpr size_t kMax = 40;
  QString shown = QString::fromLatin1(text.data(), qsizetype(std::min(text.size(), kMax)));
  return text.size() > kMax ? shown + "..." : shown;
}

bool IsEndTag(std::string_view name) { return name.empty() || name.front() == '/'; }

// An empty element is marked by a "/" at the end of its name (no attributes) or
// of its attribute text; the mark is taken off.
bool TakeEmptyMark(std::string_view &name, std::string_view &text) {
  if (!name.empty() && name.back() == '/') {
    name.remove_suffix(1);
    return true;
  }
  if (!text.empty() && text.back() == '/') {
    text.remove_suffix(1);
    return true;
  }
  return false;
}

} // namespace

namespace qlx {

bool RemoveDeferMark(AnsiString &text) {
  const size_t at = FindAfterBlank(text, "ld", "=\"0\"");
  if (at == AnsiString::npos)
    return false;
  const size_t end = at + 6;
  if (at > 0)
    text.erase(at - 1, end - at + 1);
  else
    text.erase(0, end < text.size() && text[end] == ' ' ? end + 1 : end);
  return true;
}

} // namespace qlx

TqlxXMLReader::TqlxXMLReader(TStream &stream)
    : stream_(stream),
      // Only the plain class: a derived one may read differently.
      memory_(typeid(stream) == typeid(TMemoryStream) ? static_cast<TMemoryStream *>(&stream) : nullptr),
      blockStart_(stream.Position()) {
  if (!memory_) {
    block_ = std::make_unique_for_overwrite<char[]>(kBlockSize);
    data_ = block_.get();
  }
}

TqlxXMLReader::~TqlxXMLReader() {
  try {
    stream_.SetPosition(Position());
  } catch (...) {
    // A stream that cannot seek back is left where reading stopped.
  }
}

void TqlxXMLReader::Fail(const QString &what) const {
  throw TqlxInvalidXMLException(QStringLiteral("%1 (at byte %2)").arg(what).arg(Position()));
}

// A memory stream is read in place, as one block.
bool TqlxXMLReader::Fill() {
  blockStart_ += Int64(length_);
  pos_ = 0;
  if (memory_) {
    const Int64 size = memory_->Size();
    length_ = blockStart_ < size ? size_t(size - blockStart_) : 0;
    data_ = memory_->Memory() + (length_ > 0 ? blockStart_ : 0);
    return length_ > 0;
  }
  const Int64 n = stream_.Read(block_.get(), Int64(kBlockSize));
  length_ = n > 0 ? size_t(n) : 0;
  return length_ > 0;
}

void TqlxXMLReader::CheckHeader() {
  if (!ReadTag())
    Fail(QStringLiteral("no \"<?xml\" header: the data is empty"));
  std::string_view name, text;
  SplitTag(name, text);
  if (name.substr(0, 4) != "?xml")
    Fail(QStringLiteral("no \"<?xml\" header: the first tag is <%1>").arg(Shown(name)));
  const size_t version = text.find("version=\"");
  oldFormat_ = version != std::string_view::npos && text.substr(version + 9, 3) == "1.0" &&
               text.find("standalone=") == std::string_view::npos;
}

// --- Tags ------------------------------------------------------------------

bool TqlxXMLReader::ReadTag() {
  for (;;) {
    if (!SkipToTagStart())
      return false;
    if (CollectTag())
      return true;
  }
}

// Moves just past the next "<"; false at the end of the data.
bool TqlxXMLReader::SkipToTagStart() {
  for (;;) {
    if (pos_ == length_ && !Fill())
      return false;
    const char *from = data_ + pos_;
    const void *lt = std::memchr(from, '<', length_ - pos_);
    if (lt) {
      pos_ = size_t(static_cast<const char *>(lt) - data_) + 1;
      return true;
    }
    pos_ = length_;
  }
}

// Takes the tag after "<" up to ">" into tag_; false when it was a comment,
// which is skipped. A tag that lies wholly inside the block is not copied.
bool TqlxXMLReader::CollectTag() {
  const char *from = data_ + pos_;
  const size_t available = length_ - pos_;
  if (available < 3)
    return CollectTagSlowly();
  if (from[0] == '!' && from[1] == '-' && from[2] == '-') {
    pos_ += 3;
    SkipComment();
    return false;
  }
  const void *gt = std::memchr(from, '>', available);
  if (!gt)
    return CollectTagSlowly();
  const size_t length = size_t(static_cast<const char *>(gt) - from);
  if (const void *lt = std::memchr(from, '<', length)) {
    pos_ += size_t(static_cast<const char *>(lt) - from);
    Fail(QStringLiteral("a \"<\" inside the tag <%1").arg(Shown(std::string_view(from, length))));
  }
  tag_ = std::string_view(from, length);
  pos_ += length + 1;
  return true;
}

// A tag that runs across blocks (or ends with the data) is gathered into slowTag_.
bool TqlxXMLReader::CollectTagSlowly() {
  slowTag_.clear();
  for (;;) {
    if (pos_ == length_ && !Fill())
      Fail(QStringLiteral("the data ends inside the tag <%1").arg(Shown(slowTag_)));
    if (slowTag_.size() < 3) {
      const char c = data_[pos_++];
      if (c == '>')
        break;
      if (c == '<')
        Fail(QStringLiteral("a \"<\" inside the tag <%1").arg(Shown(slowTag_)));
      slowTag_ += c;
      if (slowTag_ == "!--") {
        SkipComment();
        return false;
      }
      continue;
    }
    const char *from = data_ + pos_;
    const void *gt = std::memchr(from, '>', length_ - pos_);
    const size_t length = gt ? size_t(static_cast<const char *>(gt) - from) : length_ - pos_;
    if (const void *lt = std::memchr(from, '<', length)) {
      pos_ += size_t(static_cast<const char *>(lt) - from);
      Fail(QStringLiteral("a \"<\" inside the tag <%1").arg(Shown(slowTag_)));
    }
    slowTag_.append(from, length);
    pos_ += length;
    if (gt) {
      ++pos_;
      break;
    }
  }
  tag_ = slowTag_;
  return true;
}

// A comment ends at a ">" right after two dashes; a third dash starts the count
// again, so "--->" does not end it.
void TqlxXMLReader::SkipComment() {
  int dashes = 0;
  for (;;) {
    if (pos_ == length_ && !Fill())
      Fail(QStringLiteral("the data ends inside a comment"));
    const char c = data_[pos_++];
    if (c == '-')
      dashes = dashes == 2 ? 0 : dashes + 1;
    else if (c == '>' && dashes == 2)
      return;
    else
      dashes = 0;
  }
}

// One trailing blank is dropped; the first blank separates name and attribute text.
void TqlxXMLReader::SplitTag(std::string_view &name, std::string_view &text) const {
  std::string_view tag = tag_;
  if (!tag.empty() && tag.back() == ' ')
    tag.remove_suffix(1);
  const size_t blank = tag.find(' ');
  name = tag.substr(0, blank);
  text = blank == std::string_view::npos ? std::string_view() : tag.substr(blank + 1);
}

// --- Pull reading --------------------------------------------------------

void TqlxXMLReader::BeginTree() {
  treeState_ = TTreeState::Before;
  open_.clear();
  openNames_.clear();
  emptyOpen_ = false;
}

TqlxXMLReader::TTag TqlxXMLReader::NextTag() {
  if (emptyOpen_) {
    emptyOpen_ = false;
    if (open_.empty())
      treeState_ = TTreeState::After;
    return TTag::End;
  }
  if (treeState_ == TTreeState::After)
    return TTag::None;
  tagStart_ = Position();
  if (!ReadTag()) {
    if (treeState_ == TTreeState::Before) {
      treeState_ = TTreeState::After;
      return TTag::None;
    }
    Fail(QStringLiteral("the data ends inside the element <%1>").arg(Shown(InnermostName())));
  }
  std::string_view name, text;
  SplitTag(name, text);
  if (IsEndTag(name)) {
    if (treeState_ == TTreeState::Before) {
      treeState_ = TTreeState::After; // as our writer's "</>" for a root without a name
      return TTag::None;
    }
    CloseElement(name);
    if (open_.empty())
      treeState_ = TTreeState::After;
    return TTag::End;
  }
  if (open_.size() > size_t(MaxDepth))
    Fail(QStringLiteral("elements nested deeper than %1 levels").arg(MaxDepth));
  treeState_ = TTreeState::Inside;
  emptyOpen_ = TakeEmptyMark(name, text);
  if (!emptyOpen_) {
    open_.push_back(OpenName{openNames_.size(), name.size()});
    openNames_.append(name);
  }
  tagName_ = name;
  tagText_ = text;
  return TTag::Start;
}

void TqlxXMLReader::CloseElement(std::string_view endName) {
  const std::string_view expected = InnermostName();
  if (endName.empty() || !qlx::AnsiSameBytes(endName.substr(1), expected))
    Fail(QStringLiteral("the end tag <%1> does not close <%2>").arg(Shown(endName), Shown(expected)));
  openNames_.resize(open_.back().start);
  open_.pop_back();
}

std::string_view TqlxXMLReader::InnermostName() const {
  const OpenName &name = open_.back();
  return std::string_view(openNames_).substr(name.start, name.length);
}

int TqlxXMLReader::SkipTree() {
  BeginTree();
  int count = 0;
  for (TTag tag; (tag = NextTag()) != TTag::None;)
    count += tag == TTag::Start ? 1 : 0;
  return count;
}

void TqlxXMLReader::SetPosition(Int64 position) {
  stream_.SetPosition(position);
  blockStart_ = position;
  length_ = 0;
  pos_ = 0;
}

// --- Trees -----------------------------------------------------------------

// Children of a deferred element are checked for well-formedness but not kept:
// they would be destroyed again at its end tag.
bool TqlxXMLReader::ReadTree(TqlxXMLItem *element, bool full) {
  BeginTree();
  if (NextTag() != TTag::Start)
    return false;
  element->name_.assign(tagName_);
  element->text_.assign(tagText_);
  frames_.clear();
  frames_.push_back(Frame{element, tagStart_, qlx::RemoveDeferMark(element->text_) && !full});
  for (;;) {
    if (NextTag() == TTag::End) {
      const Frame frame = frames_.back();
      frames_.pop_back();
      if (frame.item)
        FinishElement(frame.item, frame.start, frame.defer);
      if (frames_.empty())
        return true;
      continue;
    }
    const Frame &parent = frames_.back();
    if (!parent.item || parent.defer) {
      frames_.push_back(Frame{nullptr, 0, false});
      continue;
    }
    TqlxXMLItem *child = parent.item->Add();
    child->name_.assign(tagName_);
    child->text_.assign(tagText_);
    frames_.push_back(Frame{child, tagStart_, qlx::RemoveDeferMark(child->text_) && !full});
  }
}

void TqlxXMLReader::FinishElement(TqlxXMLItem *item, Int64 start, bool defer) {
  if (!defer)
    return;
  item->DestroyChildren();
  item->ForgetKeptCopy();
  item->offset_ = UInt64(start);
  item->unloadable_ = true;
  item->loaded_ = false;
  item->swapPlace_ = TqlxXMLItem::TSwapPlace::LoadSource;
}
