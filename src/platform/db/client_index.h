// Indexes of a client data set: an order of its records by key fields, kept
// while the data set runs (never saved). Strings compare by collation keys of
// the user's locale (case-insensitive when asked), other types by value; a
// null sorts before every value ascending; records with equal keys keep their
// natural order.
#pragma once

#include "platform/db/field_types.h"
#include "platform/rtl/classes.h"

#include <QCollatorSortKey>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCollator;

enum TIndexOption { ixPrimary, ixUnique, ixDescending, ixCaseInsensitive, ixExpression, ixNonMaintained };
using TIndexOptions = TSet<TIndexOption>;

struct TIndexDef {
  QString Name;
  QString Fields;     // key field names separated by ";"
  QString DescFields; // the key fields that run descending
  TIndexOptions Options;
};

// One key field of an index, with what is needed to read its cells.
struct TIndexKeyField {
  int field = 0;
  TFieldType dataType = ftUnknown;
  TFieldLayout layout;
  bool descending = false;
};

// The ordered record ids of one index, with each record's key kept so that a
// posted record finds its place without sorting again.
class TRecordOrder {
public:
  // Reads the value bytes of a record's field; nullptr for null.
  using TCellReader = std::function<const char *(int recordId, int field)>;

  TRecordOrder(std::vector<TIndexKeyField> keys, bool caseInsensitive, int codePage);
  ~TRecordOrder();

  // Orders natural (record ids in natural order).
  void Build(const std::vector<int> &natural, const TCellReader &cell);
  // A record posted (appended or changed) moves to its place; an appended
  // record goes after the records whose keys equal its own.
  void Place(int recordId, const TCellReader &cell);
  void Remove(int recordId);
  const std::vector<int> &Ids() const { return ids_; }

private:
  struct Column;
  // Reads the record's keys into the columns.
  void ReadKeys(int recordId, const TCellReader &cell);
  void Grow(int recordId);
  QCollatorSortKey TextKey(const QString &text) const;
  // Negative, 0 or positive as record a sorts before, with or after b.
  int Compare(int a, int b) const;

  std::vector<Column> columns_;
  std::unique_ptr<QCollator> collator_;
  bool foldCase_ = false;
  int codePage_;
  std::vector<int> ids_;
  std::vector<int> rank_; // by record id: natural position, -1 when not ordered
  int nextRank_ = 0;      // natural position of the next appended record
};
