// TqlxXMLItem: the child list, moves between parents and the attribute text.
#include "report/xml/xml_item.h"

#include "platform/rtl/exceptions.h"
#include "report/xml/ansi_case.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_escape.h"
#include "report/xml/xml_item_pool.h"

#include <QString>
#include <cstring>

namespace qlx {

// The tail's first character is rarer in attribute texts than blanks are, so
// its places are searched.
size_t FindAfterBlank(std::string_view text, std::string_view head, std::string_view tail) {
  const size_t n = head.size() + tail.size();
  // Besides the empty case, this guard keeps the pointer arithmetic below valid: with at least n
  // bytes, last is never before data + head.size(), and tail[0] exists.
  if (tail.empty() || text.size() < n)
    return std::string_view::npos;
  const unsigned char *upper = SystemUpperTable();
  const char *const data = text.data();
  const char *const last = data + (text.size() - tail.size()); // the last place the tail may start
  for (const char *at = data + head.size(); at <= last; ++at) {
    // The length includes last itself, so a tail that ends exactly at the end of the text is still
    // found.
    at = static_cast<const char *>(std::memchr(at, tail[0], size_t(last - at) + 1));
    if (!at)
      break;
    size_t j = 1;
    while (j < tail.size() && at[j] == tail[j])
      ++j;
    // For `Left="10" Top="5"` with head Top and tail `="`, the first hit is at 4, giving i = 1,
    // which is rejected because no blank precedes it. The next hit is at 13, giving i = 10, and
    // the blank at 9 lets it through to the comparison of the name.
    const size_t i = size_t(at - data) - head.size();
    if (j < tail.size() || (i > 0 && data[i - 1] != ' '))
      continue;
    size_t k = 0;
    while (k < head.size() && upper[static_cast<unsigned char>(data[i + k])] == upper[static_cast<unsigned char>(head[k])])
      ++k;
    if (k == head.size())
      return i;
  }
  return std::string_view::npos;
}

size_t FindXMLAttribute(std::string_view text, std::string_view name) {
  return FindAfterBlank(text, name, "=\"");
}

} // namespace qlx

namespace {

[[noreturn]] void ListIndexError(int index) {
  throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

TqlxXMLItem::~TqlxXMLItem() {
  DestroyChildren();
  ForgetKeptCopy();
}

TqlxXMLItem *TqlxXMLItem::Items(int index) const {
  if (index < 0 || index >= Count())
    ListIndexError(index);
  return items_[size_t(index)].get();
}

void TqlxXMLItem::Clear() {
  DestroyChildren();
  loaded_ = true;
  ForgetKeptCopy();
}

void TqlxXMLItem::KeepCopy(AnsiString text) {
  ForgetKeptCopy();
  // swapPlace_ changes only after the allocation has succeeded. If new throws, the element still
  // counts as having no copy, and the destructor deletes nothing.
  keptCopy_ = new AnsiString(std::move(text));
  swapPlace_ = TSwapPlace::Memory;
}

// offset_ and keptCopy_ share storage, so swapPlace_ decides which one is valid. The pointer has
// to be deleted before offset_ is zeroed, as that write overwrites it.
void TqlxXMLItem::ForgetKeptCopy() {
  if (swapPlace_ == TSwapPlace::Memory)
    delete keptCopy_;
  offset_ = 0;
  swapPlace_ = TSwapPlace::SwapFile;
}

void TqlxXMLItem::Unload() {
  DestroyChildren();
  if (unloadable_)
    loaded_ = false;
}

// Frees the subtree breadth-wise through a work list: no recursion, so a tree
// nested thousands of levels deep cannot exhaust the stack.
void TqlxXMLItem::DestroyChildren() {
  std::vector<std::unique_ptr<TqlxXMLItem>> pending;
  pending.swap(items_);
  while (!pending.empty()) {
    std::unique_ptr<TqlxXMLItem> node = std::move(pending.back());
    pending.pop_back();
    // Each node hands its children to the list before it is destroyed, so its own destructor finds
    // no children and the nesting of destructor calls stays at one level.
    for (auto &child : node->items_)
      pending.push_back(std::move(child));
    node->items_.clear();
  }
}

void TqlxXMLItem::Delete(int index) {
  if (index < 0 || index >= Count())
    ListIndexError(index);
  // Ownership is taken out first, so the subtree is destroyed on return, when the list is already
  // closed up.
  std::unique_ptr<TqlxXMLItem> child = std::move(items_[size_t(index)]);
  items_.erase(items_.begin() + index);
  child->parent_ = nullptr;
}

void *TqlxXMLItem::operator new(std::size_t size) { return qlx::xml::AllocateElement(size); }

void TqlxXMLItem::operator delete(void *place, std::size_t size) noexcept { qlx::xml::FreeElement(place, size); }

TqlxXMLItem *TqlxXMLItem::Add() { return Adopt(std::make_unique<TqlxXMLItem>(), Count()); }

void TqlxXMLItem::AddItem(TqlxXMLItem *element) {
  CheckCanHold(element);
  // The check comes before this, so a refused move leaves both trees untouched. Count() is read
  // after the detach: re-adding A to A, B, C appends at index 2 and gives B, C, A.
  std::unique_ptr<TqlxXMLItem> moved = element->Detach();
  Adopt(std::move(moved), Count());
}

TqlxXMLItem *TqlxXMLItem::AddItem(std::unique_ptr<TqlxXMLItem> element) {
  return InsertItem(Count(), std::move(element));
}

void TqlxXMLItem::InsertItem(int index, TqlxXMLItem *element) {
  CheckCanHold(element);
  // The index refers to the list as it is after the move. With three children, moving one of them
  // allows 0 to 2, while an element from elsewhere allows 0 to 3.
  const int resultCount = element->parent_ == this ? Count() : Count() + 1;
  if (index < 0 || index >= resultCount)
    ListIndexError(index);
  std::unique_ptr<TqlxXMLItem> moved = element->Detach();
  Adopt(std::move(moved), index);
}

TqlxXMLItem *TqlxXMLItem::InsertItem(int index, std::unique_ptr<TqlxXMLItem> element) {
  if (!element)
    throw EInvalidOperation(QStringLiteral("Cannot add a missing XML element"));
  if (index < 0 || index > Count())
    ListIndexError(index);
  return Adopt(std::move(element), index);
}

int TqlxXMLItem::Find(std::string_view name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (qlx::AnsiSameBytes(items_[i]->name_, name))
      return int(i);
  return -1;
}

TqlxXMLItem *TqlxXMLItem::FindItem(std::string_view name) {
  const int index = Find(name);
  if (index >= 0)
    return items_[size_t(index)].get();
  TqlxXMLItem *child = Add();
  child->name_ = AnsiString(name);
  return child;
}

int TqlxXMLItem::IndexOf(const TqlxXMLItem *element) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == element)
      return int(i);
  return -1;
}

AnsiString TqlxXMLItem::Prop(std::string_view name) const { return XMLUnescape(EscapedProp(name)); }

std::string_view TqlxXMLItem::EscapedProp(std::string_view name) const { return qlx::EscapedXMLAttribute(text_, name); }

std::string_view qlx::EscapedXMLAttribute(std::string_view text, std::string_view name) {
  // Attributes are written in a fixed order, so the one asked for often opens the text.
  const bool first = text.substr(0, name.size()) == name && text.substr(name.size(), 2) == "=\"";
  // The shortcut needs the exact spelling at position 0; any other case or place goes through the
  // search.
  const size_t at = first ? 0 : qlx::FindXMLAttribute(text, name);
  if (at == std::string_view::npos)
    return {};
  const size_t valueStart = at + name.size() + 2;
  const size_t quote = text.find('"', valueStart);
  // Without a closing quote the value runs to the end of the text.
  return text.substr(valueStart, quote == std::string_view::npos ? std::string_view::npos : quote - valueStart);
}

void TqlxXMLItem::SetProp(std::string_view name, std::string_view value) { SetEscapedProp(name, XMLEscape(value)); }

QString TqlxXMLItem::TextProp(std::string_view name) const { return XMLUnescapeText(EscapedProp(name), false); }

void TqlxXMLItem::SetTextProp(std::string_view name, const QString &value) {
  SetEscapedProp(name, XMLEscapeSystemText(value));
}

void TqlxXMLItem::SetEscapedProp(std::string_view name, std::string_view escaped) {
  // The pair is built completely before text_ changes, so escaped may be a view into this
  // element's own text.
  AnsiString pair;
  pair.reserve(name.size() + escaped.size() + 3);
  pair.append(name).append("=\"").append(escaped).append("\"");
  const size_t at = qlx::FindXMLAttribute(text_, name);
  if (at == std::string_view::npos) {
    // The search accepts a name only at the start or after a blank, so a pair appended without
    // this separator could not be found again.
    if (!text_.empty() && text_.back() != ' ')
      text_ += ' ';
    text_ += pair;
    return;
  }
  const size_t quote = text_.find('"', at + name.size() + 2);
  // The replaced range includes the closing quote. Setting Left to 200 in `Left="10" Top="5"`
  // replaces bytes 0 to 8 and leaves the blank and Top as they were.
  const size_t end = quote == AnsiString::npos ? text_.size() : quote + 1;
  text_.replace(at, end - at, pair);
}

bool TqlxXMLItem::HasProp(std::string_view name) const {
  return qlx::FindXMLAttribute(text_, name) != std::string_view::npos;
}

// The element must have a parent, which CheckCanHold ensures for the callers here. The returned
// pointer is then its sole owner.
std::unique_ptr<TqlxXMLItem> TqlxXMLItem::Detach() {
  TqlxXMLItem *parent = parent_;
  const int index = parent->IndexOf(this);
  std::unique_ptr<TqlxXMLItem> self = std::move(parent->items_[size_t(index)]);
  parent->items_.erase(parent->items_.begin() + index);
  parent_ = nullptr;
  return self;
}

void TqlxXMLItem::CheckCanHold(const TqlxXMLItem *element) const {
  if (!element)
    throw EInvalidOperation(QStringLiteral("Cannot add a missing XML element"));
  if (!element->parent_)
    throw EInvalidOperation(
        QStringLiteral("Cannot move the XML element <%1>: it belongs to no parent").arg(QString::fromLatin1(element->name_)));
  // The walk starts at this element itself. Letting an ancestor in would create a ring of elements
  // owning each other, cut off from the tree and never freed.
  for (const TqlxXMLItem *up = this; up; up = up->parent_)
    if (up == element)
      throw EInvalidOperation(
          QStringLiteral("Cannot add the XML element <%1> to its own subtree").arg(QString::fromLatin1(element->name_)));
}

TqlxXMLItem *TqlxXMLItem::Adopt(std::unique_ptr<TqlxXMLItem> child, int index) {
  // This is the other half of what Detach clears: parent_ and the place in the parent's list have
  // to change together, since Detach looks the element up through parent_.
  child->parent_ = this;
  return items_.insert(items_.begin() + index, std::move(child))->get();
}

void TqlxXMLItem::TakeChildren(TqlxXMLItem &other) {
  // Reserving up front means a failed allocation happens before any child has moved.
  items_.reserve(items_.size() + other.items_.size());
  for (auto &child : other.items_) {
    child->parent_ = this;
    items_.push_back(std::move(child));
  }
  // The moves leave null pointers behind, which Find and other loops over the list would
  // dereference.
  other.items_.clear();
}
