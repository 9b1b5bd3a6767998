// Variant arrays: multi-dimensional arrays of one element type with their own bounds, shared until written (value semantics).
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "platform/rtl/variant_internal.h"

#include <algorithm>
#include <new>

// Elements are kept with the first index varying fastest, so changing the
// last dimension's bound keeps every surviving element where it is.
class TVarArrayData {
public:
  // Matches the low bits of the owning Variant's type code, because MakeArray is given the same
  // value. VarArrayPut converts to it before storing.
  TVarType elementType = varVariant;
  std::vector<int> lows;
  std::vector<int> counts;
  // Holds the product of all counts, so a dimension with count 0 leaves it empty.
  std::vector<Variant> elements;
  // An upper bound: VarArrayPut raises it but does not lower it when a nested array is
  // overwritten.
  int nesting = 1; // 1 + the deepest array held in an element
};

namespace {

// Bounds that input (scripts, files) can drive: no single array may take more
// memory than this, and arrays inside arrays stop at a fixed depth so that
// copying and destroying them can never exhaust the stack.
constexpr std::int64_t kMaxElements = std::int64_t(1) << 24;
constexpr int kMaxNesting = 64;

[[noreturn]] void RaiseCreateError() {
  throw EVariantArrayCreateError(QStringLiteral("Error creating variant or safe array"));
}

[[noreturn]] void RaiseBoundsError() {
  throw EVariantBadIndexError(QStringLiteral("Variant or safe array index out of bounds"));
}

[[noreturn]] void RaiseInvalidArgument() { throw EVariantInvalidArgError(QStringLiteral("Invalid argument")); }

[[noreturn]] void RaiseTooDeep() {
  throw EVariantArrayCreateError(
      QStringLiteral("Error creating variant or safe array: arrays nested deeper than %1 levels").arg(kMaxNesting));
}

// Objects and 8-bit text (varString) are refused as element types, and so is any code carrying the
// varArray flag. Nested arrays need varVariant elements.
bool IsElementType(TVarType type) {
  switch (type) {
  case varSmallint:
  case varInteger:
  case varSingle:
  case varDouble:
  case varCurrency:
  case varDate:
  case varOleStr:
  case varBoolean:
  case varVariant:
  case varShortInt:
  case varByte:
  case varWord:
  case varLongWord:
  case varInt64: return true;
  default: return false;
  }
}

// A varVariant element starts Empty. Other types start as Empty converted to that type, so
// elements have the declared type before anything is stored.
Variant DefaultElement(TVarType elementType) {
  return elementType == varVariant ? Variant() : VarAsType(Variant(), elementType);
}

// Reads the stored depth instead of walking the elements, so the cost does not grow with the
// array. Anything that is not an array counts as 0.
int NestingOf(const Variant &v) { return v.IsArray() ? VariantAccess::Array(v)->nesting : 0; }

const TVarArrayData &DataOf(const Variant &array) {
  if (!array.IsArray())
    RaiseInvalidArgument();
  return *VariantAccess::Array(array);
}

// The array's own data, copied first when other variants still share it.
TVarArrayData &WritableDataOf(Variant &array) {
  if (!array.IsArray())
    RaiseInvalidArgument();
  // Must stay a reference, so that the assignment below repoints the caller's Variant at the
  // private copy.
  auto &data = VariantAccess::Array(array);
  if (data.use_count() > 1)
    data = std::make_shared<TVarArrayData>(*data);
  return *data;
}

// Turns one index per dimension into a position in elements. With bounds {0, 2, 1, 4} the counts
// are 3 and 4, so indices {2, 3} give 2 * 1 + (3 - 1) * 3 = 8.
std::size_t Offset(const TVarArrayData &data, const std::vector<int> &indices) {
  if (indices.size() != data.counts.size())
    RaiseBoundsError();
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (std::size_t dim = 0; dim < indices.size(); ++dim) {
    // Subtracted in 64 bits, since an index and a low bound of opposite sign can differ by more
    // than an int holds.
    const std::int64_t position = std::int64_t(indices[dim]) - data.lows[dim];
    if (position < 0 || position >= data.counts[dim])
      RaiseBoundsError();
    offset += static_cast<std::size_t>(position) * stride;
    stride *= static_cast<std::size_t>(data.counts[dim]);
  }
  return offset;
}

// Checks the 1-based dim, so callers can index lows and counts with dim - 1.
const TVarArrayData &CheckedDimension(const Variant &array, int dim) {
  const TVarArrayData &data = DataOf(array);
  if (dim < 1 || dim > static_cast<int>(data.counts.size()))
    RaiseBoundsError();
  return data;
}

} // namespace

Variant VariantAccess::MakeArray(std::shared_ptr<TVarArrayData> data, TVarType elementType) {
  Variant v;
  // The union starts with its integer member, so the shared_ptr has to be constructed in place.
  // The type code follows, because from then on the destructor releases the payload.
  new (&v.u_.array) std::shared_ptr<TVarArrayData>(std::move(data));
  v.type_ = varArray | elementType;
  return v;
}

Variant VarArrayCreate(const std::vector<int> &bounds, TVarType elementType) {
  if (bounds.empty() || bounds.size() % 2 != 0 || !IsElementType(elementType))
    RaiseCreateError();
  auto data = std::make_shared<TVarArrayData>();
  data->elementType = elementType;
  std::int64_t total = 1;
  for (std::size_t i = 0; i < bounds.size(); i += 2) {
    // A high bound one below the low gives an empty dimension: {0, -1} counts 0, while {0, -2}
    // counts -1 and is refused.
    const std::int64_t count = std::int64_t(bounds[i + 1]) - bounds[i] + 1;
    if (count < 0)
      RaiseCreateError();
    total *= count;
    // Checked after each dimension, which keeps the next 64-bit product from overflowing.
    if (total > kMaxElements)
      RaiseCreateError();
    data->lows.push_back(bounds[i]);
    data->counts.push_back(static_cast<int>(count));
  }
  data->elements.assign(static_cast<std::size_t>(total), DefaultElement(elementType));
  return VariantAccess::MakeArray(std::move(data), elementType);
}

Variant VarArrayOf(const std::vector<Variant> &values) {
  if (static_cast<std::int64_t>(values.size()) > kMaxElements)
    RaiseCreateError();
  auto data = std::make_shared<TVarArrayData>();
  data->lows = {0};
  data->counts = {static_cast<int>(values.size())};
  data->elements = values;
  // Scalars contribute 1 and an array contributes its own depth plus 1, so a list holding a flat
  // array gets nesting 2.
  for (const Variant &value : values)
    data->nesting = std::max(data->nesting, NestingOf(value) + 1);
  if (data->nesting > kMaxNesting)
    RaiseTooDeep();
  return VariantAccess::MakeArray(std::move(data), varVariant);
}

int VarArrayDimCount(const Variant &array) {
  return array.IsArray() ? static_cast<int>(VariantAccess::Array(array)->counts.size()) : 0;
}

int VarArrayLowBound(const Variant &array, int dim) { return CheckedDimension(array, dim).lows[dim - 1]; }

// For an empty dimension this is the low bound minus 1.
int VarArrayHighBound(const Variant &array, int dim) {
  const TVarArrayData &data = CheckedDimension(array, dim);
  return data.lows[dim - 1] + data.counts[dim - 1] - 1;
}

Variant VarArrayGet(const Variant &array, const std::vector<int> &indices) {
  const TVarArrayData &data = DataOf(array);
  return data.elements[Offset(data, indices)];
}

void VarArrayPut(Variant &array, const Variant &value, const std::vector<int> &indices) {
  const TVarArrayData &shared = DataOf(array);
  // Stays valid after the data is copied below, since the copy has the same bounds and layout.
  const std::size_t offset = Offset(shared, indices);
  // Converted (and so copied) before the array is touched: value may be the array itself.
  Variant element = shared.elementType == varVariant ? value : VarAsType(value, shared.elementType);
  const int nesting = std::max(shared.nesting, NestingOf(element) + 1);
  if (nesting > kMaxNesting)
    RaiseTooDeep();
  // Every check and the conversion come before this, so a refused value leaves the array unchanged
  // and still shared. When an array is stored into itself, element still shares the data, so a
  // copy is made here and the array never contains itself.
  TVarArrayData &data = WritableDataOf(array);
  data.nesting = nesting;
  data.elements[offset] = std::move(element);
}

void VarArrayRedim(Variant &array, int highBound) {
  const TVarArrayData &shared = DataOf(array);
  const std::int64_t count = std::int64_t(highBound) - shared.lows.back() + 1;
  if (count < 0)
    RaiseInvalidArgument();
  // The number of elements in one step of the last dimension, which is 1 for a one-dimensional
  // array.
  std::int64_t stride = 1;
  for (std::size_t dim = 0; dim + 1 < shared.counts.size(); ++dim)
    stride *= shared.counts[dim];
  if (stride * count > kMaxElements)
    RaiseCreateError();
  TVarArrayData &data = WritableDataOf(array);
  data.counts.back() = static_cast<int>(count);
  // Cuts or extends at the end only. Growing {0, 1, 0, 1} to a high bound of 2 goes from 4 to 6
  // elements, and the first 4 keep their indices.
  data.elements.resize(static_cast<std::size_t>(stride * count), DefaultElement(data.elementType));
}
