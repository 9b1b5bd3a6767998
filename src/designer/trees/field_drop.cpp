#include "designer/trees/field_drop.h"

#include "designer/designer_controller.h"
#include "designer/palette/object_palette.h"
#include "designer/settings/designer_component.h"
#include "designer/workspace/designer_workspace.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <algorithm>
#include <cmath>

namespace {

// Object names are identifiers: ASCII letters, "_" and, after the first, digits.
bool IsIdentifierChar(QChar c, bool first) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || (!first && c >= '0' && c <= '9');
}

// A text object's width in characters for a field: its display width, at most 100.
int FieldCharacters(TqlxDataSet *dataSet, const QString &field) {
  if (!dataSet)
    return 10;
  try {
    const int width = dataSet->FieldDisplayWidth(field);
    return width > 0 ? std::min(width, 100) : 10;
  } catch (const std::exception &) {
    return 10;
  }
}

TqlxCustomMemoView *NewTextObject(TqlxDesignerController &designer, TqlxComponent *page, const QString &name,
                                  double left, double top, double width, double height) {
  TqlxCustomMemoView *memo = dynamic_cast<TqlxDMPPage *>(page) ? static_cast<TqlxCustomMemoView *>(new TqlxDMPMemoView(page))
                                                               : new TqlxMemoView(page);
  memo->SetIsDesigning(true);
  if (name == "Memo" || designer.Report()->FindObject(name)) {
    memo->SetBaseName(name);
    memo->MakeUniqueName();
  } else {
    memo->SetName(name);
  }
  memo->SetBounds(RoundTo8(left), RoundTo8(top), RoundTo8(width), RoundTo8(height));
  designer.SampleFormat().ApplyTo(*memo);
  return memo;
}

bool TakesDrop(TqlxDesignerController &designer, const TqlxFieldDrop &drop) {
  return designer.Report() && dynamic_cast<TqlxReportPage *>(designer.Page()) &&
         IsRestrictionAllowed(drDontInsertObject) && drop.InsertText.size() >= 2 &&
         !(drop.FromDataTab && !drop.InsertField && !drop.InsertCaption);
}

const TClassInfo &TextClassFor(TqlxComponent *page) {
  return dynamic_cast<TqlxDMPPage *>(page) ? TqlxDMPMemoView::StaticClassInfo() : TqlxMemoView::StaticClassInfo();
}

// Between the page's margins, in report pixels; 0 for a page without paper.
double PrintableWidthOf(TqlxComponent *page) {
  auto *reportPage = dynamic_cast<TqlxReportPage *>(page);
  return reportPage ? reportPage->PrintableWidth() * qx01cm : 0;
}

// The size of the text object a drop makes: the field's display width in
// characters (8 pixels each, snapped to the grid; on a character page one grid
// cell each), the designer's default height.
std::pair<double, double> DropSize(TqlxDesignerController &designer, TqlxDataSet *dataSet, const QString &field) {
  const TqlxDesignerWorkspace &workspace = designer.Workspace();
  const double gridX = workspace.GridX() > 0 ? workspace.GridX() : 1;
  const int characters = FieldCharacters(dataSet, field);
  const double width = dynamic_cast<TqlxDMPPage *>(designer.Page()) ? characters * gridX
                                                                     : std::nearbyint(characters * 8 / gridX) * gridX;
  // A wide field is no wider than the page it is dropped on.
  const double pageWidth = PrintableWidthOf(designer.Page());
  return {pageWidth > 0 ? std::min(width, pageWidth) : width, DefaultInsertSize(designer.Units()).second};
}

// The width left between the object's left edge and the page's right margin,
// when the object would reach past it.
double WidthOnPage(TqlxComponent *page, double left, double width) {
  const double room = PrintableWidthOf(page) - left;
  return room > 0 ? std::min(width, room) : width;
}

} // namespace

bool PreviewFieldDrop(TqlxDesignerController &designer, const TqlxFieldDrop &drop) {
  if (!TakesDrop(designer, drop))
    return false;
  TqlxDesignerWorkspace &workspace = designer.Workspace();
  if (workspace.InsertState() != 2) {
    TqlxDataSet *dataSet = nullptr;
    QString field;
    designer.Report()->GetDataSetAndField(drop.InsertText.mid(1, drop.InsertText.size() - 2), dataSet, field);
    const auto [width, height] = DropSize(designer, dataSet, field);
    workspace.SetDragInsertion(&TextClassFor(designer.Page()), width, height);
  }
  workspace.MouseMove({}, drop.X - 8, drop.Y - 8);
  return true;
}

QString DroppedObjectName(const QString &insertText) {
  QString name;
  for (QChar c : insertText)
    if (IsIdentifierChar(c, name.isEmpty()))
      name += c;
  return name.size() < insertText.size() * 2 / 3 || name.isEmpty() ? QStringLiteral("Memo") : name;
}

std::vector<TqlxComponent *> DropFieldOnPage(TqlxDesignerController &designer, const TqlxFieldDrop &drop) {
  TqlxReport *report = designer.Report();
  TqlxComponent *page = designer.Page();
  if (!TakesDrop(designer, drop))
    return {};
  TqlxDesignerWorkspace &workspace = designer.Workspace();
  const QString inner = drop.InsertText.mid(1, drop.InsertText.size() - 2);
  TqlxDataSet *dataSet = nullptr;
  QString field;
  report->GetDataSetAndField(inner, dataSet, field);

  // The rectangle hangs up and left of the mouse; where the drag showed it, it stays.
  const auto [naturalWidth, height] = DropSize(designer, dataSet, field);
  const bool previewed = workspace.InsertState() == 2;
  const double left = previewed ? workspace.Insertion().Left : (drop.X - 8) / workspace.Scale();
  const double width = WidthOnPage(page, left, naturalWidth);
  double top = previewed ? workspace.Insertion().Top : (drop.Y - 8) / workspace.Scale();
  workspace.SetInsertion(nullptr, 0, 0, 0);

  std::vector<TqlxComponent *> made;
  if (!drop.FromDataTab || drop.InsertField) {
    TqlxCustomMemoView *memo = NewTextObject(designer, page, DroppedObjectName(drop.InsertText), left, top, width, height);
    if (dataSet || !field.isEmpty()) {
      memo->SetDataSet(dataSet);
      memo->SetDataField(field);
    } else {
      memo->SetText(QStringLiteral("[") + (drop.InsertText.startsWith('<') ? inner : drop.InsertText) + QStringLiteral("]"));
    }
    made.push_back(memo);
    top -= height;
  }
  if (drop.FromDataTab && drop.InsertCaption) {
    TqlxCustomMemoView *caption = NewTextObject(designer, page, QStringLiteral("Memo"), left, top, width, height);
    caption->SetText(field);
    made.push_back(caption);
  }
  designer.ReloadPageObjects();
  designer.SelectedObjects() = made;
  if (TqlxDesigner *component = CurrentDesigner(); component && component->OnInsertObject && !made.empty())
    component->OnInsertObject(made.back());
  workspace.AdjustBands(true);
  designer.SetModified(true);
  designer.SelectionChanged(TqlxDesignerController::lmWindow);
  return made;
}
