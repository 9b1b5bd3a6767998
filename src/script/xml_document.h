// The script engine's own XML element tree (TvnXMLItem, TvnXMLDocument) with its
// stream reader and writer; it holds grammars, intermediate programs and the
// designer's contents tree. Texts are 8-bit and never converted.
//
// Invariants: an element sits in at most one parent's list, once; destroying an
// element destroys its subtree and takes it out of its parent's list. Values are
// stored escaped in the raw attribute text and unescaped by Prop().
#pragma once

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TStream;

// Elements and documents are TObjects, so that scripts can hold them by handle.
class TvnXMLItem : public TObject {
public:
  TvnXMLItem() = default;
  // Clears the subtree and leaves the parent's list.
  ~TvnXMLItem() override;
  TvnXMLItem(const TvnXMLItem &) = delete;
  TvnXMLItem &operator=(const TvnXMLItem &) = delete;

  const AnsiString &Name() const { return name_; }
  void SetName(const AnsiString &name) { name_ = name; }
  // The raw attribute text: everything after the first blank of the start tag.
  const AnsiString &Text() const { return text_; }
  void SetText(const AnsiString &text) { text_ = text; }
  // A value for the program's own use; never written to a stream.
  std::intptr_t Data() const { return data_; }
  void SetData(std::intptr_t data) { data_ = data; }
  TvnXMLItem *Parent() const { return parent_; }

  int Count() const { return int(children_.size()); }
  // The child at index (0-based); EListError outside the list.
  TvnXMLItem *Items(int index) const;
  // Destroys every child, first to last; Name, Text and Data stay.
  void Clear();
  // A new child at the end.
  TvnXMLItem *Add();
  // Moves an element of a tree to the end of this list (out of its former
  // parent's list; to the end when it already is a child here). An element
  // without a parent, this element or one of its ancestors raises
  // EInvalidOperation.
  void AddItem(TvnXMLItem *item);
  // Takes over a free element and appends it; returns it.
  TvnXMLItem *AddItem(std::unique_ptr<TvnXMLItem> item);
  // As AddItem, the element ending up at index (0..Count); EListError outside,
  // before anything has moved.
  void InsertItem(int index, TvnXMLItem *item);
  TvnXMLItem *InsertItem(int index, std::unique_ptr<TvnXMLItem> item);
  // Index of the first child whose name equals name, case-insensitively; -1 if none.
  int Find(const AnsiString &name) const;
  // That child; a new child of this name is appended when there is none.
  TvnXMLItem *FindItem(const AnsiString &name);
  // The topmost ancestor (this element when it has no parent).
  TvnXMLItem *Root();

  // The unescaped value of attribute name; empty when missing.
  AnsiString Prop(const AnsiString &name) const;
  // Replaces the attribute name="..." in place or appends it.
  void SetProp(const AnsiString &name, const AnsiString &value);

  // Destroys own children; when item is given, copies its name, text, data and
  // a copy of its subtree.
  void CopyFrom(const TvnXMLItem *item);

private:
  // Takes this element out of its parent's list, handing back ownership.
  std::unique_ptr<TvnXMLItem> Detach();
  void CheckCanHold(const TvnXMLItem *item) const;
  void CheckInsertIndex(int index, const TvnXMLItem *item) const;
  TvnXMLItem *Adopt(std::unique_ptr<TvnXMLItem> child, int index);

  AnsiString name_;
  AnsiString text_;
  std::intptr_t data_ = 0;
  TvnXMLItem *parent_ = nullptr;
  std::vector<std::unique_ptr<TvnXMLItem>> children_;
};

class TvnXMLDocument : public TObject {
public:
  // Elements nested deeper than this make reading fail with "Invalid file format",
  // so hostile input cannot exhaust the stack.
  static constexpr int MaxDepth = 1024;

  TvnXMLDocument();
  ~TvnXMLDocument() override;
  TvnXMLDocument(const TvnXMLDocument &) = delete;
  TvnXMLDocument &operator=(const TvnXMLDocument &) = delete;

  TvnXMLItem *Root() const { return root_.get(); }
  // Puts every tag on its own line, indented by two blanks per level.
  bool AutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool value) { autoIndent_ = value; }

  // Clears the root's children, checks the "<?xml" header and reads the first
  // element into the root; the stream is left just after the last byte consumed.
  // Malformed input raises Exception "Invalid file format".
  void LoadFromStream(TStream &stream);
  void SaveToStream(TStream &stream) const;
  void LoadFromFile(const QString &fileName);
  // Written to a temporary file and renamed over the target.
  void SaveToFile(const QString &fileName) const;

private:
  std::unique_ptr<TvnXMLItem> root_;
  bool autoIndent_ = false;
};

// Attribute value escaping of this XML model: line feed, carriage return, double
// quote, ampersand, less-than and greater-than become decimal references.
AnsiString ScriptXMLEscape(const AnsiString &value);
// Decimal references ("&#65;") and "&quot;" become their characters; a reference
// without its closing ";" stays as written. A non-numeric reference raises
// EConvertError.
AnsiString ScriptXMLUnescape(const AnsiString &value);
