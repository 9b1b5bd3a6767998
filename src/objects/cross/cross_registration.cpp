// The cross-tab objects in the object registry (report and dot-matrix pages)
// and the parameter lists of their script events per script dialect.
#include "objects/cross/cross_registration.h"

#include "objects/cross/cross_view.h"
#include "report/components/design_registries.h"
#include "report/resources/resources.h"

namespace qlx::objects {

namespace {

// Each entry of dialects is one "Dialect=(parameters)" line. The lines are joined into a single
// text stored under the event type's name, so TqlxCalcWidthEvent becomes one resource of four
// lines.
void AddEventType(const char *typeName, std::initializer_list<const char *> dialects) {
  QStringList lines;
  for (const char *line : dialects)
    lines << QString::fromUtf8(line);
  // The CR LF stands between entries only, so the text has no trailing empty line.
  AddResourceWhenLoaded(QString::fromUtf8(typeName), lines.join(QStringLiteral("\r\n")));
}

} // namespace

void RegisterCrossObjects() {
  // Both cross-tab kinds are offered on normal report pages and on dot-matrix pages; the view
  // itself switches its template memos when it finds itself on a dot-matrix page.
  const TqlxPageKinds pages = TqlxPageKinds{pkReport, pkDotMatrix};
  ObjectRegistry().RegisterObject(&TqlxCrossView::StaticClassInfo(), nullptr, QString(), QString(), 0,
                                  cross::CrossImage, pages);
  ObjectRegistry().RegisterObject(&TqlxDBCrossView::StaticClassInfo(), nullptr, QString(), QString(), 0,
                                  cross::DBCrossImage, pages);
  // The type names given here must match, letter for letter, those passed to Event() in
  // TqlxCustomCrossView::StaticClassInfo, because that name is the link between an event property
  // and its parameter list.
  AddEventType("TqlxPrintCellEvent",
               {"PascalScript=(Memo: TqlxMemoView; RowIndex, ColumnIndex, CellIndex: Integer; RowValues, "
                "ColumnValues, Value: Variant);",
                "C++Script=(TqlxMemoView Memo, int RowIndex, int ColumnIndex, int CellIndex, variant RowValues, "
                "variant ColumnValues, variant Value)",
                "BasicScript=(Memo, RowIndex, ColumnIndex, CellIndex, RowValues, ColumnValues, Value)",
                "JScript=(Memo, RowIndex, ColumnIndex, CellIndex, RowValues, ColumnValues, Value)"});
  AddEventType("TqlxPrintHeaderEvent",
               {"PascalScript=(Memo: TqlxMemoView; HeaderIndexes, HeaderValues, Value: Variant);",
                "C++Script=(TqlxMemoView Memo, variant HeaderIndexes, variant HeaderValues, variant Value)",
                "BasicScript=(Memo, HeaderIndexes, HeaderValues, Value)",
                "JScript=(Memo, HeaderIndexes, HeaderValues, Value)"});
  // Width is the one parameter passed by reference, and it must stay third: RunSizeEvent passes
  // index, values and size in this order and reads element 2 back after the script has run.
  AddEventType("TqlxCalcWidthEvent",
               {"PascalScript=(ColumnIndex: Integer; ColumnValues: Variant; var Width: Extended);",
                "C++Script=(int ColumnIndex, variant ColumnValues, float &Width)",
                "BasicScript=(ColumnIndex, ColumnValues, byref Width)", "JScript=(ColumnIndex, ColumnValues, &Width)"});
  AddEventType("TqlxCalcHeightEvent",
               {"PascalScript=(RowIndex: Integer; RowValues: Variant; var Height: Extended);",
                "C++Script=(int RowIndex, variant RowValues, float &Height)",
                "BasicScript=(RowIndex, RowValues, byref Height)", "JScript=(RowIndex, RowValues, &Height)"});
}

// Takes back the two classes only; the event parameter texts added at registration are left in the
// resources.
void UnregisterCrossObjects() {
  ObjectRegistry().UnregisterObject(&TqlxCrossView::StaticClassInfo());
  ObjectRegistry().UnregisterObject(&TqlxDBCrossView::StaticClassInfo());
}

} // namespace qlx::objects
