// Record orders of client-data-set indexes.
#include "platform/db/client_index.h"

#include "platform/db/utf16_bytes.h"
#include "platform/db/value_codec.h"
#include "platform/rtl/code_pages.h"

#include <QCollator>
#include <algorithm>
#include <cstdlib>

struct TRecordOrder::Value {
  enum Kind : std::uint8_t { Null, Integer, Float, Text, Bytes } kind = Null;
  Int64 integer = 0;
  double number = 0;
  std::optional<QCollatorSortKey> text;
  std::string bytes;
};

struct TRecordOrder::Key {
  std::vector<Value> values;
  int rank = 0; // natural position: equal keys keep it
};

namespace {

enum TKeyKind { kkInteger, kkFloat, kkBCD, kkDateTime, kkAnsi, kkWide, kkBytes };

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

TRecordOrder::TRecordOrder(std::vector<TIndexKeyField> keys, bool caseInsensitive, int codePage)
    : keys_(std::move(keys)), collator_(std::make_unique<QCollator>()), codePage_(codePage) {
  collator_->setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
  // The C locale's sort keys are the code points themselves, case and all.
  foldCase_ = caseInsensitive && collator_->locale().language() == QLocale::C;
}

QCollatorSortKey TRecordOrder::TextKey(const QString &text) const {
  return collator_->sortKey(foldCase_ ? text.toCaseFolded() : text);
}

TRecordOrder::~TRecordOrder() = default;

TRecordOrder::Key TRecordOrder::KeyOf(int recordId, int rank, const TCellReader &cell) const {
  Key key;
  key.rank = rank;
  key.values.reserve(keys_.size());
  for (const TIndexKeyField &k : keys_) {
    Value value;
    const char *bytes = cell(recordId, k.field);
    if (bytes) {
      switch (KeyKindOf(k.dataType)) {
      case kkInteger:
        value.kind = Value::Integer;
        value.integer = CellInt(k.layout, bytes);
        break;
      case kkFloat:
        value.kind = Value::Float;
        value.number = CellFloat(k.layout, bytes);
        break;
      case kkBCD:
        value.kind = Value::Float;
        value.number = std::strtod(CellBcdText(k.layout, bytes).c_str(), nullptr);
        break;
      case kkDateTime:
        value.kind = Value::Float;
        value.number = CellDateTime(k.layout, bytes);
        break;
      case kkAnsi: {
        std::string_view text = CellBytes(k.layout, bytes);
        text = text.substr(0, text.find('\0'));
        value.kind = Value::Text;
        value.text = TextKey(AnsiToWideCP(AnsiString(text), codePage_));
        break;
      }
      case kkWide:
        value.kind = Value::Text;
        value.text = TextKey(FromUtf16Le(CellBytes(k.layout, bytes)));
        break;
      case kkBytes:
        value.kind = Value::Bytes;
        value.bytes = std::string(CellBytes(k.layout, bytes));
        break;
      }
    }
    key.values.push_back(std::move(value));
  }
  return key;
}

int TRecordOrder::Compare(const Key &a, const Key &b) const {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    const Value &x = a.values[i], &y = b.values[i];
    int c;
    if (x.kind == Value::Null || y.kind == Value::Null)
      c = Order(x.kind != Value::Null, y.kind != Value::Null);
    else if (x.kind == Value::Integer)
      c = Order(x.integer, y.integer);
    else if (x.kind == Value::Float)
      c = Order(x.number, y.number);
    else if (x.kind == Value::Text)
      c = x.text->compare(*y.text);
    else
      c = x.bytes.compare(y.bytes);
    if (c != 0)
      return keys_[i].descending ? -c : c;
  }
  return Order(a.rank, b.rank);
}

void TRecordOrder::Build(const std::vector<int> &natural, const TCellReader &cell) {
  keyOf_.clear();
  int top = 0;
  for (int id : natural)
    top = std::max(top, id + 1);
  keyOf_.resize(std::size_t(top));
  for (std::size_t i = 0; i < natural.size(); ++i)
    keyOf_[std::size_t(natural[i])] = KeyOf(natural[i], int(i), cell);
  nextRank_ = int(natural.size());
  ids_ = natural;
  std::sort(ids_.begin(), ids_.end(), [this](int a, int b) { return Compare(*keyOf_[a], *keyOf_[b]) < 0; });
}

void TRecordOrder::Remove(int recordId) {
  if (recordId < int(keyOf_.size()) && keyOf_[std::size_t(recordId)]) {
    const Key &key = *keyOf_[std::size_t(recordId)];
    auto at = std::lower_bound(ids_.begin(), ids_.end(), recordId,
                               [&](int id, int) { return Compare(*keyOf_[std::size_t(id)], key) < 0; });
    if (at != ids_.end() && *at == recordId)
      ids_.erase(at);
    else
      std::erase(ids_, recordId);
    keyOf_[std::size_t(recordId)].reset();
  }
}

void TRecordOrder::Place(int recordId, const TCellReader &cell) {
  int rank = nextRank_;
  if (recordId < int(keyOf_.size()) && keyOf_[std::size_t(recordId)])
    rank = keyOf_[std::size_t(recordId)]->rank;
  else
    ++nextRank_;
  Remove(recordId);
  if (recordId >= int(keyOf_.size()))
    keyOf_.resize(std::size_t(recordId) + 1);
  keyOf_[std::size_t(recordId)] = KeyOf(recordId, rank, cell);
  const Key &key = *keyOf_[std::size_t(recordId)];
  auto at = std::upper_bound(ids_.begin(), ids_.end(), recordId,
                             [&](int, int id) { return Compare(key, *keyOf_[std::size_t(id)]) < 0; });
  ids_.insert(at, recordId);
}
