// The ordered key collections of a cross-tab's rows and columns and the cell
// chains the rows hold. Keys are kept in sort order (or arrival or grouping
// order); an exact-value index in front of the ordered search finds a key
// that arrives again without comparing it linguistically.
#pragma once

#include "objects/cross/cross_types.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// One cell level of a row/column crossing: the accumulated value and how many
// values went into it.
struct TqlxCrossCell {
  Variant Value = Variant::Null();
  int Count = 1;
};

// The cell levels of one crossing, level 0 first.
using TqlxCrossCellChain = std::vector<TqlxCrossCell>;

class TqlxIndexItem {
public:
  explicit TqlxIndexItem(TqlxVariantArray indexes) : Indexes(std::move(indexes)) {}
  virtual ~TqlxIndexItem() = default;
  // The key's level values, level 0 (outermost) first.
  TqlxVariantArray Indexes;
};

class TqlxCrossColumn : public TqlxIndexItem {
public:
  using TqlxIndexItem::TqlxIndexItem;
  // The column's creation number, which addresses its cells in every row.
  int CellIndex = 0;
};

class TqlxCrossRow : public TqlxIndexItem {
public:
  TqlxCrossRow(TqlxVariantArray indexes, int cellLevels) : TqlxIndexItem(std::move(indexes)), cellLevels_(cellLevels) {}
  // The chain of column cellIndex; nullptr for a negative index. Chains up to
  // that index are created first (each of fresh records: Null, count 1).
  TqlxCrossCellChain *GetCell(int cellIndex);
  // The chain of column cellIndex when it exists.
  const TqlxCrossCellChain *FindCell(int cellIndex) const {
    return cellIndex >= 0 && size_t(cellIndex) < cells_.size() ? &cells_[size_t(cellIndex)] : nullptr;
  }

private:
  int cellLevels_;
  std::vector<TqlxCrossCellChain> cells_;
};

class TqlxIndexCollection {
public:
  TqlxIndexCollection(int indexesCount, const qlx::cross::TSortOrders &sortOrder);
  virtual ~TqlxIndexCollection() = default;

  int IndexesCount() const { return indexesCount_; }
  const qlx::cross::TSortOrders &SortOrder() const { return sortOrder_; }
  int Count() const { return int(items_.size()); }
  TqlxIndexItem *Item(int index) const { return items_[size_t(index)].get(); }

  // Compares item with the searched key level by level: 0 when every level
  // matches, negative when the item goes before the key, positive after it;
  // with grouping, the level number + 2 of the first mismatch after a match.
  int CompareKey(const TqlxIndexItem &item, const TqlxVariantArray &key) const;
  // Whether key exists; position is where it is, or where it would go.
  bool Find(const TqlxVariantArray &key, int &position) const;
  // The item of key, inserted with a copy of its first IndexesCount values when new.
  TqlxIndexItem *FindOrAdd(const TqlxVariantArray &key);
  // Inserts a new item for key at position (the count appends).
  virtual TqlxIndexItem *InsertKey(int position, const TqlxVariantArray &key) = 0;

protected:
  TqlxIndexItem *Insert(int position, std::unique_ptr<TqlxIndexItem> item);

private:
  int indexesCount_;
  qlx::cross::TSortOrders sortOrder_;
  std::vector<std::unique_ptr<TqlxIndexItem>> items_;
  // Keys met by FindOrAdd by their exact values (kind and payload); a hit is a
  // key the ordered search would find equal.
  std::unordered_map<std::string, TqlxIndexItem *> exact_;
};

class TqlxCrossColumns : public TqlxIndexCollection {
public:
  using TqlxIndexCollection::TqlxIndexCollection;
  TqlxCrossColumn *Column(int index) const { return static_cast<TqlxCrossColumn *>(Item(index)); }
  TqlxIndexItem *InsertKey(int position, const TqlxVariantArray &key) override;
};

class TqlxCrossRows : public TqlxIndexCollection {
public:
  TqlxCrossRows(int indexesCount, const qlx::cross::TSortOrders &sortOrder, int cellLevels)
      : TqlxIndexCollection(indexesCount, sortOrder), cellLevels_(cellLevels) {}
  TqlxCrossRow *Row(int index) const { return static_cast<TqlxCrossRow *>(Item(index)); }
  int CellLevels() const { return cellLevels_; }
  TqlxIndexItem *InsertKey(int position, const TqlxVariantArray &key) override;

private:
  int cellLevels_;
};
