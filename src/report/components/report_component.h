// TqlxReportComponent: the printable report object, with the drawing operation,
// the hooks the engine calls around printing it, its script events and the
// engine's shift bookkeeping.
#pragma once

#include "report/components/component.h"
#include "report/components/rect_area.h"

#include <QString>
#include <memory>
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
  // True for an object that writes bands of its own into the prepared pages
  // while it fetches its data (a cross-tab): the engine moves it below what
  // grew above it first, and keeps what stands above or beside it where its
  // band starts.
  virtual bool WritesOwnOutput() const { return false; }
  // SetBounds from SavedBounds.
  virtual void RestoreAfterPrint();
  // The plain text of the object; the base has none.
  virtual QString ComponentText() const { return {}; }
  // (AbsLeft, AbsTop, AbsLeft + Width, AbsTop + Height).
  virtual FloatRect AbsoluteRect() const;

  // Script events: names of script procedures (published by views).
  const QString &OnAfterData() const { return EventName(&TEventNames::afterData); }
  void SetOnAfterData(const QString &value) { SetEventName(&TEventNames::afterData, value); }
  const QString &OnAfterPrint() const { return EventName(&TEventNames::afterPrint); }
  void SetOnAfterPrint(const QString &value) { SetEventName(&TEventNames::afterPrint, value); }
  const QString &OnBeforePrint() const { return EventName(&TEventNames::beforePrint); }
  void SetOnBeforePrint(const QString &value) { SetEventName(&TEventNames::beforePrint, value); }
  const QString &OnPreviewClick() const { return EventName(&TEventNames::previewClick); }
  void SetOnPreviewClick(const QString &value) { SetEventName(&TEventNames::previewClick, value); }
  const QString &OnPreviewDblClick() const { return EventName(&TEventNames::previewDblClick); }
  void SetOnPreviewDblClick(const QString &value) { SetEventName(&TEventNames::previewDblClick, value); }

  // How far the engine moved the object down, and the objects that move with it.
  double ShiftAmount() const { return shiftAmount_; }
  void SetShiftAmount(double value) { shiftAmount_ = value; }
  std::vector<TqlxReportComponent *> &ShiftChildren() { return shiftChildren_; }

private:
  struct TEventNames {
    QString afterData, afterPrint, beforePrint, previewClick, previewDblClick;
  };
  const QString &EventName(QString TEventNames::*event) const;
  void SetEventName(QString TEventNames::*event, const QString &value);

  // Most objects have no event: the names exist from the first one set.
  std::unique_ptr<TEventNames> events_;
  double shiftAmount_ = 0;
  std::vector<TqlxReportComponent *> shiftChildren_;
};
