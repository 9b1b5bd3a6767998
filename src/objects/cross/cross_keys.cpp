// Key comparison, ordered and linear search, and the exact-value index.
#include "objects/cross/cross_keys.h"

#include <algorithm>
#include <cmath>

using namespace qlx::cross;

namespace {

// Maps row and column keys to items whose addresses hold while the collection grows. FindOrAdd
// first looks up the key's exact bytes; on a miss, or for a key that cannot be put into bytes,
// Find compares level by level and yields the spot where InsertKey places a new item. The byte
// index is filled from that result, so both routes give the same item. Rows address their cells by
// the column's creation number, so a column sorted in later moves no chains.
template <class T> void AppendBytes(std::string &out, const T &value) {
  out.append(reinterpret_cast<const char *>(&value), sizeof value);
}

// The key's levels as kind and payload bytes; false for a kind whose equality
// the bytes do not settle (arrays, objects, NaN), which only the ordered
// search may judge.
bool ExactKey(const TqlxVariantArray &key, int levels, std::string &out) {
  // levels must not exceed key.size(). On false, out holds a partial key that must not be used.
  out.clear();
  for (int i = 0; i < levels; ++i) {
    const Variant &value = key[size_t(i)];
    const TVarType type = TVarType(value.VarType());
    AppendBytes(out, type);
    if (type == varOleStr) {
      const QString &text = value.RawOleStr();
      // The length goes ahead of the text so that neighbouring levels cannot run together: ("ab",
      // "c") and ("a", "bc") give different bytes.
      AppendBytes(out, qsizetype(text.size()));
      out.append(reinterpret_cast<const char *>(text.constData()), size_t(text.size()) * sizeof(QChar));
    } else if (type == varString) {
      const QByteArray &bytes = value.RawAnsi();
      AppendBytes(out, qsizetype(bytes.size()));
      out.append(bytes.constData(), size_t(bytes.size()));
    } else if (type == varNull || type == varEmpty) {
    } else if ((type & varArray) || type == varObject || (type == varDouble && std::isnan(value.RawDouble()))) {
      return false;
    } else {
      AppendBytes(out, value.RawInt64());
    }
  }
  return true;
}

// The level value of a key that may be shorter than the collection's levels.
const Variant &LevelOf(const TqlxVariantArray &key, int level) {
  static const Variant null = Variant::Null();
  return size_t(level) < key.size() ? key[size_t(level)] : null;
}

} // namespace

TqlxCrossCellChain *TqlxCrossRow::GetCell(int cellIndex) {
  if (cellIndex < 0)
    return nullptr;
  // Growing the vector can move its chains, so pointers taken earlier from this row are invalid
  // afterwards.
  if (size_t(cellIndex) >= cells_.size())
    cells_.resize(size_t(cellIndex) + 1, TqlxCrossCellChain(size_t(cellLevels_)));
  return &cells_[size_t(cellIndex)];
}

TqlxIndexCollection::TqlxIndexCollection(int indexesCount, const TSortOrders &sortOrder)
    : indexesCount_(std::max(indexesCount, 1)), sortOrder_(sortOrder) {}

int TqlxIndexCollection::CompareKey(const TqlxIndexItem &item, const TqlxVariantArray &key) const {
  int result = 1;
  for (int level = 0; level < indexesCount_; ++level) {
    const Variant &mine = item.Indexes[size_t(level)];
    const Variant &searched = LevelOf(key, level);
    const TVariantRelationship relation = VarCompareValue(mine, searched);
    if (relation == vrEqual) {
      // The collator may call two different texts equal: keys are exact texts.
      if (VarIsStr(searched) && VarToStr(mine) != VarToStr(searched))
        return -1;
      result = 0;
      continue;
    }
    // An earlier level matched and this one does not: (A, 1) against (A, 2) gives 1 + 2 = 3.
    if (result == 0 && sortOrder_[0] == csoGrouping)
      return level + 2;
    const bool ascending = sortOrder_[size_t(level)] == csoAscending;
    // Null sorts before values when ascending and after them when descending.
    if (searched.IsNull())
      return ascending ? 1 : -1;
    if (mine.IsNull())
      return ascending ? -1 : 1;
    if (relation == vrGreaterThan)
      return ascending ? 1 : -1;
    if (relation == vrLessThan)
      return ascending ? -1 : 1;
  }
  return result;
}

bool TqlxIndexCollection::Find(const TqlxVariantArray &key, int &position) const {
  const int count = Count();
  if (sortOrder_[0] == csoNone || sortOrder_[0] == csoGrouping) {
    position = count;
    int best = 0;
    for (int i = 0; i < count; ++i) {
      const int result = CompareKey(*items_[size_t(i)], key);
      if (result == 0) {
        position = i;
        return true;
      }
      // The last item sharing the longest run of levels wins: with (A, 1), (B, 1) stored, (A, 2)
      // scores 3 on the first and goes to position 1, ahead of B.
      if (result > 2 && result >= best) {
        position = i + 1;
        best = result;
      }
    }
    return false;
  }
  // Needs the items in sort order; total keys are inserted by position and break it, so searches
  // belong before the totals. With 10, 20, 30 ascending, 25 ends at low = 2, its insert position.
  int low = 0, high = count - 1;
  bool found = false;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int result = CompareKey(*items_[size_t(middle)], key);
    if (result < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (result == 0) {
        found = true;
        low = middle;
      }
    }
  }
  position = low;
  return found;
}

TqlxIndexItem *TqlxIndexCollection::FindOrAdd(const TqlxVariantArray &key) {
  thread_local std::string exactKey;
  const bool hashable =
      ExactKey(key, std::min(indexesCount_, int(key.size())), exactKey) && int(key.size()) >= indexesCount_;
  if (hashable)
    if (auto hit = exact_.find(exactKey); hit != exact_.end())
      return hit->second;
  int position = 0;
  TqlxIndexItem *item = Find(key, position) ? items_[size_t(position)].get() : InsertKey(position, key);
  if (hashable)
    exact_.emplace(exactKey, item);
  return item;
}

TqlxIndexItem *TqlxIndexCollection::Insert(int position, std::unique_ptr<TqlxIndexItem> item) {
  TqlxIndexItem *result = item.get();
  // Items are held by pointer, so shifting them keeps the addresses in exact_ valid.
  items_.insert(items_.begin() + std::clamp(position, 0, Count()), std::move(item));
  return result;
}

namespace {
TqlxVariantArray CopyLevels(const TqlxVariantArray &key, int levels) {
  TqlxVariantArray copy(size_t(levels), Variant::Null());
  for (int i = 0; i < levels && size_t(i) < key.size(); ++i)
    copy[size_t(i)] = key[size_t(i)];
  return copy;
}
} // namespace

TqlxIndexItem *TqlxCrossColumns::InsertKey(int position, const TqlxVariantArray &key) {
  auto column = std::make_unique<TqlxCrossColumn>(CopyLevels(key, IndexesCount()));
  // Read before Insert, while Count is still the number of older columns: after 10 and 30, column
  // 20 lands at position 1 but gets CellIndex 2.
  column->CellIndex = Count();
  return Insert(position, std::move(column));
}

TqlxIndexItem *TqlxCrossRows::InsertKey(int position, const TqlxVariantArray &key) {
  return Insert(position, std::make_unique<TqlxCrossRow>(CopyLevels(key, IndexesCount()), cellLevels_));
}
