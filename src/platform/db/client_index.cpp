// Record orders of client-data-set indexes.
#include "platform/db/client_index.h"

#include "platform/db/utf16_bytes.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <cstdlib>

namespace {

// Keeps the record ids of a data set sorted by one or more key fields. Build loads each record's
// keys into columns indexed by record id, ranks the distinct texts and sorts the ids once; Place
// and Remove then keep ids_ in order by binary search. Sorting and searching both go through
// Compare, which reads nothing but the stored columns and rank_, so a record's keys must be loaded
// before it is compared and must not change while it stands in ids_. An entry of -1 in rank_ marks
// an id that is not in the order.
enum TKeyKind { kkInteger, kkFloat, kkBCD, kkDateTime, kkAnsi, kkWide, kkBytes };

// A type without a case here is ordered by the raw bytes of its cell.
TKeyKind KeyKindOf(TFieldType type) {
  switch (type) {
  case ftString: case ftFixedChar: case ftGuid: return kkAnsi;
  case ftWideString: case ftFixedWideChar: return kkWide;
  case ftShortint: case ftSmallint: case ftInteger: case ftAutoInc: case ftLargeint: case ftByte: case ftWord:
  case ftLongWord: case ftBoolean: return kkInteger;
  case ftFloat: case ftCurrency: case ftSingle: case ftExtended: return kkFloat;
  case ftBCD: case ftFMTBcd: return kkBCD;
  case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: return kkDateTime;
  default: return kkBytes;
  }
}

template <typename T> int Order(const T &a, const T &b) { return a < b ? -1 : b < a ? 1 : 0; }

} // namespace

// The keys of one field for every record, by record id; only the vector of
// the field's kind is used.
struct TRecordOrder::Column {
  TIndexKeyField key;
  TKeyKind kind;
  std::vector<std::uint8_t> present{};
  std::vector<Int64> integers{};
  std::vector<double> numbers{};
  std::vector<int> texts{}; // index into the distinct texts
  std::vector<std::string> bytes{};
  // Each distinct text gets one collation key. While no text was added after
  // the build, the keys' ranks stand in for them.
  QHash<QString, int> distinct{};
  std::vector<QCollatorSortKey> textKeys{};
  std::vector<int> textRanks{};
  bool ranked = false;

  int TextIndex(const QString &text, const TRecordOrder &order) {
    auto it = distinct.constFind(text);
    if (it != distinct.constEnd())
      return *it;
    textKeys.push_back(order.TextKey(text));
    // textRanks has no entry for the new key, so CompareTexts must compare the keys themselves
    // from here on.
    ranked = false;
    return *distinct.insert(text, int(textKeys.size()) - 1);
  }
  // Sorts indexes into textKeys and gives each key the place of the first key equal to it. With
  // case ignored, the texts B, a, A get the ranks 2, 0, 0.
  void RankTexts() {
    std::vector<int> byKey(textKeys.size());
    for (std::size_t i = 0; i < byKey.size(); ++i)
      byKey[i] = int(i);
    std::sort(byKey.begin(), byKey.end(), [&](int a, int b) { return textKeys[a].compare(textKeys[b]) < 0; });
    textRanks.assign(textKeys.size(), 0);
    for (std::size_t i = 0; i < byKey.size(); ++i) // equal keys share a rank
      textRanks[byKey[i]] = i > 0 && textKeys[byKey[i - 1]].compare(textKeys[byKey[i]]) == 0
                                ? textRanks[byKey[i - 1]]
                                : int(i);
    ranked = true;
  }
  int CompareTexts(int a, int b) const {
    if (a == b)
      return 0;
    return ranked ? Order(textRanks[a], textRanks[b]) : textKeys[a].compare(textKeys[b]);
  }

  // Rows added here have present 0, so they count as null until ReadKeys fills them.
  void Resize(std::size_t size) {
    present.resize(size);
    switch (kind) {
    case kkInteger: integers.resize(size); break;
    case kkFloat: case kkBCD: case kkDateTime: numbers.resize(size); break;
    case kkAnsi: case kkWide: texts.resize(size); break;
    case kkBytes: bytes.resize(size); break;
    }
  }
  int Compare(int a, int b) const {
    // present holds 0 or 1, so a null orders before a value and two nulls are equal.
    if (!present[a] || !present[b])
      return Order(present[a], present[b]);
    switch (kind) {
    case kkInteger: return Order(integers[a], integers[b]);
    case kkFloat: case kkBCD: case kkDateTime: return Order(numbers[a], numbers[b]);
    case kkAnsi: case kkWide: return CompareTexts(texts[a], texts[b]);
    case kkBytes: return bytes[a].compare(bytes[b]);
    }
    return 0;
  }
};

TRecordOrder::TRecordOrder(std::vector<TIndexKeyField> keys, bool caseInsensitive, int codePage)
    : collator_(std::make_unique<QCollator>()), codePage_(codePage) {
  collator_->setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  // The C locale's sort keys are the code points themselves, case and all.
  foldCase_ = caseInsensitive && collator_->locale().language() == QLocale::C;
  // The columns start without rows; Build or Grow must size them before ReadKeys writes by record
  // id.
  for (const TIndexKeyField &key : keys)
    columns_.push_back(Column{key, KeyKindOf(key.dataType)});
}

TRecordOrder::~TRecordOrder() = default;

QCollatorSortKey TRecordOrder::TextKey(const QString &text) const {
  return collator_->sortKey(foldCase_ ? text.toCaseFolded() : text);
}

// Grows rank_ and the columns together, so one id is valid in both. Growing by half spares a
// reallocation per append: with 100 rows, id 100 gives max(101, 150) = 150.
void TRecordOrder::Grow(int recordId) {
  if (recordId < int(rank_.size()))
    return;
  const std::size_t size = std::max<std::size_t>(std::size_t(recordId) + 1, rank_.size() * 3 / 2);
  rank_.resize(size, -1);
  for (Column &column : columns_)
    column.Resize(size);
}

void TRecordOrder::ReadKeys(int recordId, const TCellReader &cell) {
  for (Column &column : columns_) {
    const TIndexKeyField &k = column.key;
    const char *bytes = cell(recordId, k.field);
    column.present[std::size_t(recordId)] = bytes != nullptr;
    // The old value stays in the column, but Compare looks at present first and never reads it.
    if (!bytes)
      continue;
    switch (column.kind) {
    case kkInteger: column.integers[std::size_t(recordId)] = CellInt(k.layout, bytes); break;
    case kkFloat: column.numbers[std::size_t(recordId)] = CellFloat(k.layout, bytes); break;
    case kkBCD:
      column.numbers[std::size_t(recordId)] = std::strtod(CellBcdText(k.layout, bytes).c_str(), nullptr);
      break;
    case kkDateTime: column.numbers[std::size_t(recordId)] = CellDateTime(k.layout, bytes); break;
    case kkAnsi: {
      std::string_view text = CellBytes(k.layout, bytes);
      // The text ends at the first NUL; without one, find gives npos and substr keeps it whole.
      text = text.substr(0, text.find('\0'));
      column.texts[std::size_t(recordId)] = column.TextIndex(AnsiToWideCP(AnsiString(text), codePage_), *this);
      break;
    }
    case kkWide:
      column.texts[std::size_t(recordId)] = column.TextIndex(FromUtf16Le(CellBytes(k.layout, bytes)), *this);
      break;
    case kkBytes: column.bytes[std::size_t(recordId)] = std::string(CellBytes(k.layout, bytes)); break;
    }
  }
}

// The first column that differs decides. A descending key flips the sign, which also puts its
// nulls last; the tie-break on rank_ is not flipped.
int TRecordOrder::Compare(int a, int b) const {
  for (const Column &column : columns_)
    if (const int c = column.Compare(a, b))
      return column.key.descending ? -c : c;
  return Order(rank_[std::size_t(a)], rank_[std::size_t(b)]);
}

void TRecordOrder::Build(const std::vector<int> &natural, const TCellReader &cell) {
  // Starting at -1 gives zero rows when natural is empty. Ids may have gaps, whose rank stays -1.
  int top = -1;
  for (int id : natural)
    top = std::max(top, id);
  rank_.assign(std::size_t(top + 1), -1);
  for (Column &column : columns_)
    column.Resize(rank_.size());
  for (std::size_t i = 0; i < natural.size(); ++i) {
    rank_[std::size_t(natural[i])] = int(i);
    ReadKeys(natural[i], cell);
  }
  // Ranking has to wait until all texts are read, and comes before the sort so that the sort
  // compares integers.
  for (Column &column : columns_)
    if (column.kind == kkAnsi || column.kind == kkWide)
      column.RankTexts();
  nextRank_ = int(natural.size());
  ids_ = natural;
  // Different ids have different natural positions, so Compare gives no ties and an unstable sort
  // is enough.
  std::sort(ids_.begin(), ids_.end(), [this](int a, int b) { return Compare(a, b) < 0; });
}

void TRecordOrder::Remove(int recordId) {
  if (recordId >= int(rank_.size()) || rank_[std::size_t(recordId)] < 0)
    return;
  // The search relies on the keys and rank the record was placed with, so both must still be
  // unchanged here.
  auto at = std::lower_bound(ids_.begin(), ids_.end(), recordId, [&](int id, int r) { return Compare(id, r) < 0; });
  if (at != ids_.end() && *at == recordId)
    ids_.erase(at);
  else
    std::erase(ids_, recordId);
  rank_[std::size_t(recordId)] = -1;
}

// A changed record keeps its natural position, and a new one takes the next. The old entry is
// removed before ReadKeys overwrites the keys it was sorted by.
void TRecordOrder::Place(int recordId, const TCellReader &cell) {
  Grow(recordId);
  int rank = rank_[std::size_t(recordId)];
  if (rank < 0)
    rank = nextRank_++;
  else
    Remove(recordId);
  // Remove set the rank to -1; it must be back before the search below, which compares it.
  rank_[std::size_t(recordId)] = rank;
  ReadKeys(recordId, cell);
  auto at = std::upper_bound(ids_.begin(), ids_.end(), recordId, [&](int r, int id) { return Compare(r, id) < 0; });
  ids_.insert(at, recordId);
}
