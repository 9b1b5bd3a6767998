// TStrings' text forms (Text, DelimitedText, Name=Value) and TStringList's storage, sorting and search.
#include "platform/rtl/string_lists.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lists.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_utils.h"

namespace {

// Builds the text forms, name lookups and bulk changes of a line list from a few virtual
// primitives, and implements those primitives over a vector of items. Parsers clear the list and
// add lines one by one inside an update bracket, so listeners get one OnChanging and one OnChange
// for the whole operation. The sorted list finds lines by binary search, which holds only while
// the items follow CompareStrings; operations that take a position or text from the caller
// therefore mostly refuse a sorted list. Sorting first computes an order of indexes and then moves
// the items into it.
bool IsBlankText(QChar c) { return c.unicode() <= ' '; }

// Blanks that separate delimited items: every character 1..' ' (NUL ends the text).
qsizetype SkipBlanks(const QString &text, qsizetype pos) {
  while (pos < text.size() && text[pos].unicode() >= 1 && IsBlankText(text[pos]))
    ++pos;
  return pos;
}

// Runs f inside BeginUpdate/EndUpdate, closing the bracket also when f throws.
template <class F> void InUpdate(TStrings &list, F f) {
  list.BeginUpdate();
  try {
    f();
  } catch (...) {
    // The bracket is closed before the exception travels on; otherwise updateCount_ would stay
    // above 0 and the list would never fire its events again.
    list.EndUpdate();
    throw;
  }
  list.EndUpdate();
}

} // namespace

// ---------------------------------------------------------------------------------
// TStrings

void TStrings::CheckIndex(int index, int limit) {
  if (index < 0 || index >= limit)
    throw EStringListError(QString("List index out of bounds (%1)").arg(index));
}

void TStrings::Put(int index, const QString &s) {
  CheckIndex(index, Count());
  // Object and tag are read before Delete, which discards them with the line. This is the general
  // way for any list; TStringList overrides it and writes the text in place.
  TObject *object = GetObject(index);
  const int tag = GetTag(index);
  InUpdate(*this, [&] {
    Delete(index);
    InsertItem(index, s, object, tag);
  });
}

void TStrings::AddStrings(const TStrings &source) {
  // Adding a list to itself would raise Count with every pass and never reach the end, so the
  // lines are taken from a copy.
  if (&source == this) {
    TStringList copy;
    copy.Assign(source);
    AddStrings(copy);
    return;
  }
  InUpdate(*this, [&] {
    for (int i = 0; i < source.Count(); ++i)
      AddItem(source.Get(i), source.GetObject(i), source.GetTag(i));
  });
}

const TClassInfo &TStrings::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TStrings, TPersistent>("TStrings").Abstract();
  return info;
}

const TClassInfo &TStringList::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TStringList, TStrings>("TStringList");
  return info;
}

void TStrings::Assign(TPersistent *source) {
  // A source that is no string list, or is null, fails the cast and goes to the base class.
  if (auto *list = dynamic_cast<TStrings *>(source)) {
    Assign(*list);
    return;
  }
  TPersistent::Assign(source);
}

void TStrings::DefineProperties(TFiler &filer) {
  filer.DefineProperty(
      "Strings",
      [this](TReader &reader) {
        reader.ReadListBegin();
        InUpdate(*this, [&] {
          // Clearing happens inside the bracket, so replacing the old lines by the stored ones
          // counts as one change.
          Clear();
          while (!reader.EndOfList())
            Add(reader.ReadWideString());
        });
        reader.ReadListEnd();
      },
      [this](TWriter &writer) {
        writer.WriteListBegin();
        for (int i = 0; i < Count(); ++i)
          writer.WriteText(Get(i));
        writer.WriteListEnd();
      },
      Count() > 0);
}

void TStrings::Assign(const TStrings &source) {
  // Without this return, Clear would empty the source before it is copied.
  if (&source == this)
    return;
  InUpdate(*this, [&] {
    Clear();
    AddStrings(source);
  });
}

bool TStrings::Equals(const TStrings &other) const {
  // Lines are compared by position and exact text, not through CompareStrings; objects and tags
  // play no part.
  if (Count() != other.Count())
    return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i))
      return false;
  return true;
}

int TStrings::IndexOf(const QString &s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s) == 0)
      return i;
  return -1;
}

int TStrings::IndexOfName(const QString &name) const {
  for (int i = 0; i < Count(); ++i) {
    const QString line = Get(i);
    // Only the first separator counts, so "Path=a=b" has the name "Path" and the value "a=b". A
    // line without one is skipped, while "=x" has an empty name and is found by it.
    const qsizetype sep = line.indexOf(nameValueSeparator_);
    if (sep >= 0 && CompareStrings(line.left(sep), name) == 0)
      return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject *object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object)
      return i;
  return -1;
}

int TStrings::IndexOfTag(int tag) const {
  for (int i = 0; i < Count(); ++i)
    if (GetTag(i) == tag)
      return i;
  return -1;
}

void TStrings::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  // The first line is saved whole, because the writes below overwrite it before the second line
  // receives it.
  const QString text = Get(index1);
  TObject *object = GetObject(index1);
  const int tag = GetTag(index1);
  InUpdate(*this, [&] {
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    PutTag(index1, GetTag(index2));
    Put(index2, text);
    PutObject(index2, object);
    PutTag(index2, tag);
  });
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex)
    return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  const QString text = Get(curIndex);
  TObject *object = GetObject(curIndex);
  const int tag = GetTag(curIndex);
  InUpdate(*this, [&] {
    Delete(curIndex);
    // newIndex is the final place, counted after the removal: moving 0 to 2 in A, B, C, D leaves
    // B, C, D and then gives B, C, A, D.
    InsertItem(newIndex, text, object, tag);
  });
}

QString TStrings::Text() const {
  QString text;
  for (int i = 0; i < Count(); ++i) {
    text += Get(i);
    text += QLatin1String("\r\n");
  }
  return text;
}

void TStrings::SetText(const QString &text) {
  InUpdate(*this, [&] {
    Clear();
    qsizetype end = text.indexOf(QChar(0));
    if (end < 0)
      end = text.size();
    qsizetype pos = 0;
    while (pos < end) {
      const qsizetype start = pos;
      while (pos < end && text[pos] != '\r' && text[pos] != '\n')
        ++pos;
      Add(text.mid(start, pos - start));
      // CR is taken first and then an LF right after it, so CR LF ends one line but LF CR ends
      // two. A line end at the very end of the text adds no empty line, so the output of Text
      // reads back with the same count: "a\r\n\r\nb" gives "a", "" and "b".
      if (pos < end && text[pos] == '\r')
        ++pos;
      if (pos < end && text[pos] == '\n')
        ++pos;
    }
  });
}

QString TStrings::GetDelimited(QChar delimiter, QChar quote) const {
  // Without the quotes, a single empty line would give the same empty text as a list with no
  // lines.
  if (Count() == 1 && Get(0).isEmpty())
    return QString(2, quote);
  QString result;
  for (int i = 0; i < Count(); ++i) {
    const QString s = Get(i);
    bool needsQuotes = false;
    // An empty line among others needs no quotes, since the delimiters around it show it: "a", ""
    // and "b" give a,,b.
    for (QChar c : s)
      if (IsBlankText(c) || c == quote || c == delimiter) {
        needsQuotes = true;
        break;
      }
    if (i > 0)
      result += delimiter;
    result += needsQuotes ? AnsiQuotedStr(s, quote) : s;
  }
  return result;
}

void TStrings::SetDelimited(const QString &text, QChar delimiter, QChar quote) {
  InUpdate(*this, [&] {
    Clear();
    qsizetype end = text.indexOf(QChar(0));
    if (end < 0)
      end = text.size();
    // With the text cut at the first NUL, SkipBlanks passes every character that IsBlankText
    // accepts. An unquoted pass therefore starts at an item character or a delimiter, and the loop
    // always moves on.
    const QString value = text.left(end);
    qsizetype pos = SkipBlanks(value, 0);
    while (pos < value.size()) {
      if (value[pos] == quote) {
        // pos is handed over to be moved past the closing quote, so parsing goes on after the
        // item.
        Add(AnsiExtractQuotedStr(value, pos, quote));
      } else {
        const qsizetype start = pos;
        while (pos < value.size() && !IsBlankText(value[pos]) && value[pos] != delimiter)
          ++pos;
        // Two delimiters in a row give an empty item here, because the scan stops at once. A blank
        // alone also separates: "a b,c" gives "a", "b" and "c".
        Add(value.mid(start, pos - start));
      }
      pos = SkipBlanks(value, pos);
      if (pos < value.size() && value[pos] == delimiter) {
        // A delimiter as the last character leaves nothing for another pass, so its empty line is
        // added here: "a," gives "a" and "". In "a, " a blank follows the delimiter, and only "a"
        // results.
        if (pos + 1 == value.size())
          Add(QString());
        pos = SkipBlanks(value, pos + 1);
      }
    }
  });
}

QString TStrings::DelimitedText() const { return GetDelimited(delimiter_, quoteChar_); }
void TStrings::SetDelimitedText(const QString &text) { SetDelimited(text, delimiter_, quoteChar_); }
QString TStrings::CommaText() const { return GetDelimited(',', '"'); }
void TStrings::SetCommaText(const QString &text) { SetDelimited(text, ',', '"'); }

QString TStrings::Names(int index) const {
  const QString line = Get(index);
  const qsizetype sep = line.indexOf(nameValueSeparator_);
  return sep >= 0 ? line.left(sep) : QString();
}

QString TStrings::Values(const QString &name) const {
  const int index = IndexOfName(name);
  return index >= 0 ? ValueFromIndex(index) : QString();
}

void TStrings::SetValues(const QString &name, const QString &value) {
  int index = IndexOfName(name);
  if (!value.isEmpty()) {
    if (index < 0)
      index = Add(QString());
    // The line gets the name as passed in, which may differ in case from the one found: setting
    // "NAME" to 2 on "name=1" gives "NAME=2" when case is ignored. Put keeps the object and tag.
    Put(index, name + nameValueSeparator_ + value);
  } else if (index >= 0) {
    Delete(index);
  }
}

QString TStrings::ValueFromIndex(int index) const {
  if (index < 0)
    return QString();
  const QString line = Get(index);
  const qsizetype sep = line.indexOf(nameValueSeparator_);
  return sep >= 0 ? line.mid(sep + 1) : QString();
}

void TStrings::SetValueFromIndex(int index, const QString &value) {
  if (!value.isEmpty()) {
    // A negative index appends a line, which has no name yet and so becomes "=value". For an
    // existing line the name is kept as it is written there.
    if (index < 0)
      index = Add(QString());
    Put(index, Names(index) + nameValueSeparator_ + value);
  } else if (index >= 0) {
    Delete(index);
  }
}

void TStrings::BeginUpdate() {
  // The state is announced before the count rises, because Changing stays silent once UpdateCount
  // is above 0. EndUpdate mirrors this by lowering the count first.
  if (updateCount_ == 0)
    SetUpdateState(true);
  ++updateCount_;
}

void TStrings::EndUpdate() {
  if (updateCount_ == 0)
    return;
  --updateCount_;
  if (updateCount_ == 0)
    SetUpdateState(false);
}

// Reading starts at the stream's current position and runs to its end, so anything before it is
// left out.
void TStrings::LoadFromStream(TStream &stream) { SetText(SystemToWide(stream.ReadRemaining())); }

void TStrings::LoadFromFile(const QString &fileName) { SetText(SystemToWide(ReadFileBytes(fileName))); }

void TStrings::SaveToStream(TStream &stream) const { stream.WriteString(WideToSystem(Text())); }

void TStrings::SaveToFile(const QString &fileName) const {
  WriteFileBytesSafely(fileName, WideToSystem(Text()));
}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const QString &s1, const QString &s2) const { return AnsiCompareText(s1, s2); }

// ---------------------------------------------------------------------------------
// TStringList

QString TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return items_[size_t(index)].text;
}

TObject *TStringList::GetObject(int index) const {
  CheckIndex(index, Count());
  return items_[size_t(index)].object;
}

void TStringList::PutObject(int index, TObject *object) {
  CheckIndex(index, Count());
  Changing();
  items_[size_t(index)].object = object;
  Changed();
}

int TStringList::GetTag(int index) const {
  CheckIndex(index, Count());
  return items_[size_t(index)].tag;
}

void TStringList::PutTag(int index, int tag) {
  CheckIndex(index, Count());
  Changing();
  items_[size_t(index)].tag = tag;
  Changed();
}

void TStringList::CheckNotSorted() const {
  if (sorted_)
    throw EStringListError("Operation not allowed on sorted list");
}

int TStringList::AddItem(const QString &s, TObject *object, int tag) {
  int index = Count();
  // Find also sets index when it returns false, to the place that keeps the order; an unsorted
  // list keeps Count and appends.
  if (sorted_ && Find(s, index)) {
    // The existing line stays as it is: the new object and tag are dropped and no event fires.
    if (duplicates_ == dupIgnore)
      return index;
    if (duplicates_ == dupError)
      throw EStringListError("String list does not allow duplicates");
  }
  Changing();
  items_.insert(items_.begin() + index, Item{s, object, tag});
  Changed();
  return index;
}

void TStringList::InsertItem(int index, const QString &s, TObject *object, int tag) {
  CheckNotSorted();
  // The limit is one above Count, so that inserting at Count appends.
  CheckIndex(index, Count() + 1);
  Changing();
  items_.insert(items_.begin() + index, Item{s, object, tag});
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  Changing();
  items_.erase(items_.begin() + index);
  Changed();
}

void TStringList::Clear() {
  // An empty list returns early and fires no events.
  if (items_.empty())
    return;
  Changing();
  items_.clear();
  Changed();
}

void TStringList::Put(int index, const QString &s) {
  CheckNotSorted();
  CheckIndex(index, Count());
  Changing();
  items_[size_t(index)].text = s;
  Changed();
}

int TStringList::IndexOf(const QString &s) const {
  if (!sorted_)
    return TStrings::IndexOf(s);
  int index = -1;
  return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  CheckIndex(index2, Count());
  Changing();
  // Text, object and tag travel together as one item, with one pair of events, where the base
  // version writes each field separately.
  std::swap(items_[size_t(index1)], items_[size_t(index2)]);
  Changed();
}

// A sorted list refuses before anything is removed, so a refused move loses nothing.
void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex)
    return;
  CheckNotSorted();
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  Changing();
  // The item is moved out before the erase, which shifts the later lines down by one; newIndex is
  // then valid for the shortened list, up to its end.
  Item item = std::move(items_[size_t(curIndex)]);
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, std::move(item));
  Changed();
}

bool TStringList::Find(const QString &s, int &index) const {
  bool found = false;
  int low = 0;
  int high = Count() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int c = CompareStrings(items_[size_t(middle)].text, s);
    if (c < 0) {
      low = middle + 1;
    } else {
      // An equal line moves high below it, so the search goes on to the left. With dupAccept it
      // ends at the first equal line; otherwise low is set to the hit and the loop stops. For "b"
      // in a, b, b, b, c the first middle is 2: dupAccept goes on to index 1, the other modes
      // return 2.
      high = middle - 1;
      if (c == 0) {
        found = true;
        if (duplicates_ != dupAccept)
          low = middle;
      }
    }
  }
  // Without a match, low has passed every smaller line and is the insertion place, from 0 up to
  // Count.
  index = low;
  return found;
}

// order holds old indexes in their new sequence: {2, 0, 1} turns A, B, C into C, A, B. Each index
// must occur exactly once, since items are moved out and the old vector is then replaced.
void TStringList::Reorder(const std::vector<int> &order) {
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order)
    sorted.push_back(std::move(items_[size_t(i)]));
  items_ = std::move(sorted);
}

void TStringList::Sort() {
  CustomSort([](const TStringList &list, int a, int b) {
    return list.CompareStrings(list.items_[size_t(a)].text, list.items_[size_t(b)].text);
  });
}

void TStringList::CustomSort(const TStringListSortCompare &compare) {
  // A sorted list is left alone, because an order from another comparison would break the binary
  // search in Find.
  if (sorted_ || Count() <= 1)
    return;
  // The order is computed while the items still stand in place, as compare looks them up by index.
  // If compare throws, nothing has changed and no event has fired.
  const std::vector<int> order =
      qlx::rtl::SortedOrder(Count(), [&](int a, int b) { return compare(*this, a, b); });
  Changing();
  Reorder(order);
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_)
    return;
  // Sorting must come before the flag is set, since CustomSort returns at once on a sorted list.
  // Switching the flag off keeps the present order, and later additions go to the end.
  if (sorted)
    Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive) {
  if (caseSensitive == caseSensitive_)
    return;
  caseSensitive_ = caseSensitive;
  if (sorted_) {
    // The flag is lowered for the moment so that Sort does its work; caseSensitive_ is already
    // set, so the comparison uses the new rule.
    sorted_ = false;
    Sort();
    sorted_ = true;
  }
}

void TStringList::SetUpdateState(bool updating) {
  // The outermost bracket fires both events even when nothing changed between them.
  if (updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const QString &s1, const QString &s2) const {
  return caseSensitive_ ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
}

void TStringList::Changed() {
  // Inside a bracket single changes stay silent; the closing EndUpdate calls this again with the
  // count at 0.
  if (UpdateCount() == 0 && onChange_)
    onChange_(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && onChanging_)
    onChanging_(this);
}
