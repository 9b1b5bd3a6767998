// TqlxXMLItem: one element of the report model's XML tree (name, raw attribute
// text, owned children) with the deferral state used by partial loading and swapping.
//
// Invariants: an element sits in at most one parent's list, once; a parent owns
// its children and destroying an element destroys its whole subtree (without
// recursion, so trees of any depth can be freed). Attribute values are kept
// escaped inside one raw text per element and found by searching that text.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

class TqlxXMLItem {
public:
  TqlxXMLItem() = default;
  ~TqlxXMLItem();
  TqlxXMLItem(const TqlxXMLItem &) = delete;
  TqlxXMLItem &operator=(const TqlxXMLItem &) = delete;
  // Elements come from a pool of their own (xml_item_pool.h).
  static void *operator new(std::size_t size);
  static void operator delete(void *place, std::size_t size) noexcept;

  const AnsiString &Name() const { return name_; }
  void SetName(AnsiString name) { name_ = std::move(name); }
  // The raw attribute text: everything after the first blank of the start tag,
  // for example `Name="Memo1" Left="10"`, values escaped.
  const AnsiString &Text() const { return text_; }
  void SetText(AnsiString text) { text_ = std::move(text); }
  TqlxXMLItem *Parent() const { return parent_; }

  int Count() const { return int(items_.size()); }
  // The child at index (0-based); EListError outside 0..Count-1.
  TqlxXMLItem *Items(int index) const;
  // Destroys every child and drops the list. Name and Text stay. The element is
  // Loaded afterwards and forgets where a stored copy of its subtree was: the
  // new children it gets are all it has.
  void Clear();
  // Destroys the child at index with its subtree; EListError outside the list.
  void Delete(int index);

  // A new child at the end.
  TqlxXMLItem *Add();
  // Room for count children in all, so that adding them grows the list once.
  void ReserveChildren(int count) { items_.reserve(size_t(std::max(count, 0))); }
  // Moves an element of a tree to the end of this list, out of its former
  // parent's list (so re-adding a child moves it to the end). An element without
  // a parent, this element or one of its ancestors raises EInvalidOperation.
  void AddItem(TqlxXMLItem *element);
  // Takes over a free element and appends it; returns it.
  TqlxXMLItem *AddItem(std::unique_ptr<TqlxXMLItem> element);
  // As AddItem, the element ending up at index; EListError for an index outside
  // the resulting list, raised before anything has moved.
  void InsertItem(int index, TqlxXMLItem *element);
  TqlxXMLItem *InsertItem(int index, std::unique_ptr<TqlxXMLItem> element);

  // Index of the first child named name (case-insensitive, system code page); -1 if none.
  int Find(std::string_view name) const;
  // That child; a new child of this name is appended when there is none.
  TqlxXMLItem *FindItem(std::string_view name);
  int IndexOf(const TqlxXMLItem *element) const;

  // The unescaped value of attribute name (case-insensitive); empty when missing.
  AnsiString Prop(std::string_view name) const;
  // The same value still escaped, as it stands in Text (valid while Text is unchanged).
  std::string_view EscapedProp(std::string_view name) const;
  // Replaces name="..." where it stands (the name takes this spelling) or appends it.
  void SetProp(std::string_view name, std::string_view value);
  bool HasProp(std::string_view name) const;
  // Attributes that hold text: the value in the system code page, a character
  // the code page lacks kept as a reference to its code (XMLEscapeSystemText).
  QString TextProp(std::string_view name) const;
  void SetTextProp(std::string_view name, const QString &value);

  // Where a deferred element's subtree is stored in one of the document's
  // streams; see TqlxXMLDocument. 0 for a subtree kept in memory.
  UInt64 Offset() const { return swapPlace_ == TSwapPlace::Memory ? 0 : offset_; }
  void SetOffset(UInt64 offset) {
    ForgetKeptCopy();
    offset_ = offset;
  }
  // False while the children are kept out of memory (a deferred element).
  bool Loaded() const { return loaded_; }
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  // True when the subtree may be deferred; written as the attribute ld="0".
  bool Unloadable() const { return unloadable_; }
  void SetUnloadable(bool unloadable) { unloadable_ = unloadable; }
  bool Deferred() const { return unloadable_ && !loaded_; }

private:
  // Replaces or appends name="escaped" as SetProp does, the value already escaped.
  void SetEscapedProp(std::string_view name, std::string_view escaped);
  friend class TqlxXMLDocument;
  friend class TqlxXMLReader;
  friend class TqlxXMLWriter;

  // Where the stored subtree is: at Offset in the document's own swap file or
  // in the stream the document was partially loaded from (never written to),
  // or as XML text the element owns (keptCopy_).
  enum class TSwapPlace : unsigned char { SwapFile, LoadSource, Memory };

  // Drops the children of an Unloadable element whose subtree is stored at
  // Offset, so that it is deferred again; Offset and its stream stay.
  void Unload();
  void DestroyChildren();
  std::unique_ptr<TqlxXMLItem> Detach();
  void CheckCanHold(const TqlxXMLItem *element) const;
  TqlxXMLItem *Adopt(std::unique_ptr<TqlxXMLItem> child, int index);
  // Moves every child of other to the end of this list.
  void TakeChildren(TqlxXMLItem &other);
  // The subtree's XML text becomes the stored copy, kept by the element.
  void KeepCopy(AnsiString text);
  // Frees a copy kept in memory; the place becomes the swap file at offset 0.
  void ForgetKeptCopy();

  AnsiString name_;
  AnsiString text_;
  TqlxXMLItem *parent_ = nullptr;
  std::vector<std::unique_ptr<TqlxXMLItem>> items_;
  // One or the other, by swapPlace_: a union keeps the element as small as
  // the hundreds of thousands of them in a prepared report need.
  union {
    UInt64 offset_ = 0;
    AnsiString *keptCopy_; // owned
  };
  bool loaded_ = true;
  bool unloadable_ = false;
  TSwapPlace swapPlace_ = TSwapPlace::SwapFile;
};

namespace qlx {
// Position of head + tail in text where it starts the text or follows a blank;
// head is compared case-insensitively (system code page), tail (not empty)
// exactly. npos when absent.
size_t FindAfterBlank(std::string_view text, std::string_view head, std::string_view tail);
// Position of the attribute name in text (the start of the name, 0-based) when
// text holds it as ` name="` (a blank before the first attribute assumed),
// compared case-insensitively; npos when absent.
size_t FindXMLAttribute(std::string_view text, std::string_view name);
// The still escaped value of attribute name in an attribute text, as EscapedProp.
std::string_view EscapedXMLAttribute(std::string_view text, std::string_view name);
} // namespace qlx
