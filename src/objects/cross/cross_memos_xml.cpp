// The "Memos" property: the template memos and the per-level functions and
// sorts as one XML document (root "cross"). Function and sort items carry the
// bare number as their attribute text (<item 1/>), as stored templates do.
#include "objects/cross/cross_view.h"

#include "objects/cross/cross_matrix.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/xml_serializer.h"
#include "report/objects/memo_view.h"
#include "report/xml/xml_document.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

using namespace qlx::cross;

namespace {

const char *const ListNames[] = {"cellmemos", "cellheadermemos", "columnmemos",   "columntotalmemos", "cornermemos",
                                 "rowmemos",  "rowtotalmemos",   "cellfunctions", "columnsort",       "rowsort"};

void AddNumberItem(TqlxXMLItem &list, int value) {
  TqlxXMLItem *item = list.Add();
  item->SetName("item");
  item->SetText(std::to_string(value));
}

// The number item index of list holds; 0 when there is none.
int NumberItem(TqlxXMLItem &list, int index) {
  return index < list.Count() ? std::atoi(list.Items(index)->Text().c_str()) : 0;
}

void WriteMemo(TqlxCustomMemoView &memo, TqlxXMLItem &list) {
  TqlxXMLSerializer serializer;
  serializer.WriteRoot(&memo, true, list.Add());
}

// Every ordinal property with a declared default takes that default, in the
// object and in its owned parts (frame, font, highlight, format): the writer
// leaves exactly those values out.
void ResetDeclaredDefaults(TPersistent &object, int depth) {
  for (const TPropInfo *prop : object.ClassInfo()->Properties()) {
    switch (prop->Kind()) {
    case pkInteger:
    case pkChar:
    case pkBoolean:
    case pkEnumeration:
    case pkSet:
      if (prop->HasDefault() && !prop->IsReadOnly())
        prop->SetOrdValue(&object, prop->DefaultOrd());
      break;
    case pkObject: {
      TPersistent *part = prop->GetObject(&object);
      if (part && depth < 3 && !dynamic_cast<TComponent *>(part))
        ResetDeclaredDefaults(*part, depth + 1);
      break;
    }
    default: break;
    }
  }
}

// A stored memo is read over plain defaults, so that what the document leaves
// out means the class defaults, not the settings of a new template memo (a
// cell memo's AllowExpressions or a total memo's restrictions set back to
// their defaults would otherwise come back as the template memo had them).
void ReadMemo(TqlxCustomMemoView &memo, TqlxXMLItem &list, int index, bool oldFormat) {
  if (index >= list.Count())
    return;
  memo.SetColor(clNone);
  memo.Frame()->SetColor(clBlack);
  memo.Frame()->SetWidth(1);
  memo.Frame()->SetTyp({});
  memo.Font()->SetStyle({});
  memo.SetHAlign(haLeft);
  memo.SetVAlign(vaTop);
  ResetDeclaredDefaults(memo, 0);
  TqlxXMLSerializer serializer;
  serializer.SetOldFormat(oldFormat);
  serializer.ReadRoot(&memo, list.Items(index));
}

} // namespace

void TqlxCustomCrossView::DefineProperties(TFiler &filer) {
  TqlxView::DefineProperties(filer);
  filer.DefineBinaryProperty(
      QStringLiteral("Memos"), [this](TStream &stream) { ReadMemos(stream); },
      [this](TStream &stream) { WriteMemos(stream); }, true);
}

void TqlxCustomCrossView::WriteMemos(TStream &stream) {
  TqlxXMLDocument document;
  TqlxXMLItem &root = *document.Root();
  root.SetName("cross");
  TqlxXMLItem *lists[std::size(ListNames)];
  for (size_t i = 0; i < std::size(ListNames); ++i) {
    lists[i] = root.Add();
    lists[i]->SetName(ListNames[i]);
  }
  auto &[cells, cellHeaders, columns, columnTotals, corners, rows, rowTotals, functions, columnSorts, rowSorts] = lists;
  for (int level = 0; level < cellLevels_; ++level)
    AddNumberItem(*functions, cellFunctions_[size_t(level)]);
  for (auto &memo : cellHeaderMemos_)
    WriteMemo(*memo, *cellHeaders);
  for (auto &memo : cellMemos_)
    WriteMemo(*memo, *cells);
  for (size_t i = 0; i < columnMemos_.size(); ++i) {
    WriteMemo(*columnMemos_[i], *columns);
    WriteMemo(*columnTotalMemos_[i], *columnTotals);
    AddNumberItem(*columnSorts, columnSort_[std::min(i, size_t(MaxLevels - 1))]);
  }
  for (size_t i = 0; i < rowMemos_.size(); ++i) {
    WriteMemo(*rowMemos_[i], *rows);
    WriteMemo(*rowTotalMemos_[i], *rowTotals);
    AddNumberItem(*rowSorts, rowSort_[std::min(i, size_t(MaxLevels - 1))]);
  }
  for (auto &memo : cornerMemos_)
    WriteMemo(*memo, *corners);
  document.SaveToStream(stream);
}

void TqlxCustomCrossView::ReadMemos(TStream &stream) {
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  ReadMemosDocument(document);
}

void TqlxCustomCrossView::ReplaceMemos(TStream &stream) {
  TqlxXMLDocument document;
  document.LoadFromStream(stream);
  TqlxXMLItem &root = *document.Root();
  const std::pair<TqlxCrossMemoList *, const char *> lists[] = {
      {&cellMemos_, "cellmemos"},        {&cellHeaderMemos_, "cellheadermemos"},
      {&columnMemos_, "columnmemos"},    {&columnTotalMemos_, "columntotalmemos"},
      {&cornerMemos_, "cornermemos"},    {&rowMemos_, "rowmemos"},
      {&rowTotalMemos_, "rowtotalmemos"}};
  for (const auto &[list, name] : lists) {
    list->clear();
    for (int i = 0; i < root.FindItem(name)->Count(); ++i)
      list->push_back(NewTemplateMemo());
  }
  matrix_.reset();
  ReadMemosDocument(document);
  // A document of fewer memos than the levels need is topped up as new memos are.
  SetCellLevels(cellLevels_);
  SetColumnLevels(columnLevels_);
  SetRowLevels(rowLevels_);
}

void TqlxCustomCrossView::ReadMemosDocument(TqlxXMLDocument &document) {
  TqlxXMLItem &root = *document.Root();
  const bool oldFormat = document.OldVersion();
  auto list = [&](const char *name) -> TqlxXMLItem & { return *root.FindItem(name); };
  // Levels without an item keep their function.
  TqlxXMLItem &functions = list("cellfunctions");
  for (int level = 0; level < cellLevels_ && level < functions.Count(); ++level)
    cellFunctions_[size_t(level)] = TqlxCrossFunction(std::clamp(NumberItem(functions, level), 0, int(cfCount)));
  auto readList = [&](TqlxCrossMemoList &memos, TqlxXMLItem &element) {
    for (size_t i = 0; i < memos.size(); ++i)
      ReadMemo(*memos[i], element, int(i), oldFormat);
  };
  readList(cellHeaderMemos_, list("cellheadermemos"));
  readList(cellMemos_, list("cellmemos"));
  auto readLevels = [&](TqlxCrossMemoList &memos, TqlxCrossMemoList &totals, TSortOrders &sorts, const char *levelName,
                        const char *totalName, const char *sortName) {
    TqlxXMLItem &levelList = list(levelName), &totalList = list(totalName), &sortList = list(sortName);
    for (size_t i = 0; i < memos.size(); ++i) {
      ReadMemo(*memos[i], levelList, int(i), oldFormat);
      ReadMemo(*totals[i], totalList, int(i), oldFormat);
      if (i < size_t(MaxLevels))
        sorts[i] = TqlxCrossSortOrder(std::clamp(NumberItem(sortList, int(i)), 0, int(csoGrouping)));
    }
  };
  readLevels(columnMemos_, columnTotalMemos_, columnSort_, "columnmemos", "columntotalmemos", "columnsort");
  readLevels(rowMemos_, rowTotalMemos_, rowSort_, "rowmemos", "rowtotalmemos", "rowsort");
  readList(cornerMemos_, list("cornermemos"));
}
