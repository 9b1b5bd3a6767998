// TqlxReportComponent: the printable report object, with the drawing operation,
// the hooks the engine calls around printing it, its script events and the
// engine's shift bookkeeping.
#pragma once

#include "report/component.h"
#include "report/rect_area.h"

#include <QString>
#include <vector>

class TCanvas;

class TqlxReportComponent : public TqlxComponent {
  QLX_CLASS_INFO(TqlxReportComponent)
public:
  explicit TqlxReportComponent(TComponent *owner);

  // Draws the object at its absolute position, scaled and moved by the offsets.
  virtual void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) = 0;
  // SavedBounds := the current bounds.
  virtual void SaveForPrint();
  // Fills the object from data for the current record; the base does nothing.
  virtual void FetchData() {}
  // SetBounds from SavedBounds.
  virtual void RestoreAfterPrint();
  // The plain text of the object; the base has none.
  virtual QString ComponentText() const { return {}; }
  // (AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height).
  virtual FloatRect AbsoluteRect() const;

  // Script events: names of script procedures (published by views).
  const QString &OnAfterData() const { return onAfterData_; }
  void SetOnAfterData(const QString &value) { onAfterData_ = value; }
  const QString &OnAfterPrint() const { return onAfterPrint_; }
  void SetOnAfterPrint(const QString &value) { onAfterPrint_ = value; }
  const QString &OnBeforePrint() const { return onBeforePrint_; }
  void SetOnBeforePrint(const QString &value) { onBeforePrint_ = value; }
  const QString &OnPreviewClick() const { return onPreviewClick_; }
  void SetOnPreviewClick(const QString &value) { onPreviewClick_ = value; }
  const QString &OnPreviewDblClick() const { return onPreviewDblClick_; }
  void SetOnPreviewDblClick(const QString &value) { onPreviewDblClick_ = value; }

  // How far the engine moved the object down, and the objects that move with it.
  double ShiftAmount() const { return shiftAmount_; }
  void SetShiftAmount(double value) { shiftAmount_ = value; }
  std::vector<TqlxReportComponent *> &ShiftChildren() { return shiftChildren_; }

private:
  QString onAfterData_, onAfterPrint_, onBeforePrint_, onPreviewClick_, onPreviewDblClick_;
  double shiftAmount_ = 0;
  std::vector<TqlxReportComponent *> shiftChildren_;
};
