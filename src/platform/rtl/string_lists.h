// TStrings, the platform's abstract list of text lines with an object slot per line,
// and TStringList, its concrete, optionally sorted implementation.
#pragma once

#include "platform/rtl/classes.h"

#include <QString>
#include <functional>
#include <vector>

class TStream;

using TNotifyEvent = std::function<void(TObject *sender)>;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// Every line carries a text, a non-owning object reference and a separate integer
// tag; the tag is for lists whose slot holds a small number (an index, flags), so
// numbers never travel as pointers. A persistent object, so that classes can
// publish string lists as owned sub-objects.
class TStrings : public TPersistent {
  QLX_CLASS_INFO(TStrings)
public:
  // --- primitives of a concrete list ---
  virtual int Count() const = 0;
  virtual QString Get(int index) const = 0;
  virtual TObject *GetObject(int index) const = 0;
  virtual void PutObject(int index, TObject *object) = 0;
  virtual int GetTag(int index) const = 0;
  virtual void PutTag(int index, int tag) = 0;
  // Appends (a sorted list: inserts in order) a line; returns its index.
  virtual int AddItem(const QString &s, TObject *object, int tag) = 0;
  // Inserts a line before index (0..Count).
  virtual void InsertItem(int index, const QString &s, TObject *object, int tag) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  // Replaces the text of a line, keeping its object and tag.
  virtual void Put(int index, const QString &s);

  // --- the platform's members built on them ---
  QString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const QString &s) { Put(index, s); }
  TObject *Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject *object) { PutObject(index, object); }
  int Tags(int index) const { return GetTag(index); }
  void SetTags(int index, int tag) { PutTag(index, tag); }

  int Add(const QString &s) { return AddItem(s, nullptr, 0); }
  int AddObject(const QString &s, TObject *object) { return AddItem(s, object, 0); }
  int AddTagged(const QString &s, int tag) { return AddItem(s, nullptr, tag); }
  void Insert(int index, const QString &s) { InsertItem(index, s, nullptr, 0); }
  void InsertObject(int index, const QString &s, TObject *object) { InsertItem(index, s, object, 0); }
  // Appends every line of source with its object and tag.
  void AddStrings(const TStrings &source);
  // Clear, then AddStrings.
  virtual void Assign(const TStrings &source);
  // From another string list as above; other sources assign themselves to it
  // (AssignTo) or raise the platform's assignment error.
  void Assign(TPersistent *source) override;
  // "Strings": the lines as a list of string values (8-bit text when the system
  // code page holds them, wide text otherwise); written only for a non-empty list.
  void DefineProperties(TFiler &filer) override;
  // Same count and the same texts (case-sensitive).
  bool Equals(const TStrings &other) const;

  // First line whose text compares equal (CompareStrings); -1 when none.
  virtual int IndexOf(const QString &s) const;
  // First line "Name<separator>..." whose name compares equal to name; -1 when none.
  int IndexOfName(const QString &name) const;
  int IndexOfObject(TObject *object) const;
  int IndexOfTag(int tag) const;

  virtual void Exchange(int index1, int index2);
  // Moves the line at curIndex (with its object and tag) to newIndex; both must be
  // valid indexes, checked before anything changes.
  virtual void Move(int curIndex, int newIndex);

  // Every line followed by CR LF.
  QString Text() const;
  // Replaces the lines: a line ends at CR, LF or CR LF; a NUL character ends the text.
  void SetText(const QString &text);
  // Lines separated by Delimiter; a line that is empty-looking, holds a character
  // <= ' ', the QuoteChar or the Delimiter is quoted (AnsiQuotedStr). A single empty
  // line gives two quote characters, no lines an empty text.
  QString DelimitedText() const;
  // Replaces the lines: items end at the Delimiter or at a character <= ' ' outside
  // quotes; quoted items may hold anything, doubled quotes stand for one; a Delimiter
  // at the very end adds an empty line.
  void SetDelimitedText(const QString &text);
  // DelimitedText with ',' and '"' whatever Delimiter and QuoteChar are.
  QString CommaText() const;
  void SetCommaText(const QString &text);
  QChar Delimiter() const { return delimiter_; }
  void SetDelimiter(QChar c) { delimiter_ = c; }
  QChar QuoteChar() const { return quoteChar_; }
  void SetQuoteChar(QChar c) { quoteChar_ = c; }
  QChar NameValueSeparator() const { return nameValueSeparator_; }
  void SetNameValueSeparator(QChar c) { nameValueSeparator_ = c; }

  // The text before the first separator of the line; empty when it has none.
  QString Names(int index) const;
  // The text after the separator of the line found by IndexOfName; empty when none.
  QString Values(const QString &name) const;
  // Sets "name=value", appending a line when name is new; an empty value deletes the line.
  void SetValues(const QString &name, const QString &value);
  // The text after the first separator of the line; empty when it has none.
  QString ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const QString &value);

  // Nested update brackets: OnChanging fires at the first BeginUpdate, OnChange at
  // the matching EndUpdate; single changes in between fire nothing. An EndUpdate
  // without a BeginUpdate is ignored.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return updateCount_; }

  // 8-bit text in the system code page, split as by SetText.
  virtual void LoadFromStream(TStream &stream);
  void LoadFromFile(const QString &fileName);
  // Text() narrowed to the system code page.
  virtual void SaveToStream(TStream &stream) const;
  // Written to a temporary file and renamed over the target.
  void SaveToFile(const QString &fileName) const;

protected:
  // Called with true by the outermost BeginUpdate, with false by its EndUpdate.
  virtual void SetUpdateState(bool updating);
  // How lines compare for IndexOf and IndexOfName: AnsiCompareText here.
  virtual int CompareStrings(const QString &s1, const QString &s2) const;
  // Raises EStringListError "List index out of bounds (<index>)" outside 0..limit-1.
  static void CheckIndex(int index, int limit);

private:
  QString GetDelimited(QChar delimiter, QChar quote) const;
  void SetDelimited(const QString &text, QChar delimiter, QChar quote);

  QChar delimiter_ = ',';
  QChar quoteChar_ = '"';
  QChar nameValueSeparator_ = '=';
  int updateCount_ = 0;
};

class TStringList;
// Compares the lines at two indexes of list: negative, 0 or positive.
using TStringListSortCompare = std::function<int(const TStringList &list, int index1, int index2)>;

class TStringList : public TStrings {
  QLX_CLASS_INFO(TStringList)
public:
  TStringList() = default;

  int Count() const override { return int(items_.size()); }
  QString Get(int index) const override;
  TObject *GetObject(int index) const override;
  void PutObject(int index, TObject *object) override;
  int GetTag(int index) const override;
  void PutTag(int index, int tag) override;
  // On a sorted list: the line's sorted place; an equal line is found first and
  // dupIgnore returns its index, dupError raises "String list does not allow duplicates".
  int AddItem(const QString &s, TObject *object, int tag) override;
  // Raises "Operation not allowed on sorted list" on a sorted list.
  void InsertItem(int index, const QString &s, TObject *object, int tag) override;
  void Delete(int index) override;
  void Clear() override;
  // Raises "Operation not allowed on sorted list" on a sorted list.
  void Put(int index, const QString &s) override;
  int IndexOf(const QString &s) const override;
  void Exchange(int index1, int index2) override;
  void Move(int curIndex, int newIndex) override;

  // Binary search of a sorted list: true when a line compares equal; index is then
  // the first equal line (the last inspected one with dupAccept), otherwise the
  // place where s would be inserted.
  bool Find(const QString &s, int &index) const;
  // Sort and CustomSort do nothing on a list that is Sorted already; both are stable.
  void Sort();
  void CustomSort(const TStringListSortCompare &compare);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return caseSensitive_; }
  // Re-sorts a sorted list by the new rule.
  void SetCaseSensitive(bool caseSensitive);

  const TNotifyEvent &OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }
  const TNotifyEvent &OnChanging() const { return onChanging_; }
  void SetOnChanging(TNotifyEvent handler) { onChanging_ = std::move(handler); }

protected:
  void SetUpdateState(bool updating) override;
  // AnsiCompareStr when CaseSensitive, AnsiCompareText otherwise.
  int CompareStrings(const QString &s1, const QString &s2) const override;
  virtual void Changed();
  virtual void Changing();

private:
  struct Item {
    QString text;
    TObject *object = nullptr;
    int tag = 0;
  };
  void CheckNotSorted() const;
  void Reorder(const std::vector<int> &order);

  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates duplicates_ = dupIgnore;
  TNotifyEvent onChange_;
  TNotifyEvent onChanging_;
};
