// TqlxDialogComponent: a non-visual report object on a data or dialog page
// (data sets, connections, dialog components), drawn at design time as a
// 28-pixel icon with its name under it and never copied into prepared pages.
#pragma once

#include "report/components/report_component.h"

#include <memory>

class TqlxDialogComponent : public TqlxReportComponent {
  QLX_CLASS_INFO(TqlxDialogComponent)
public:
  static constexpr int IconSize = 28;

  explicit TqlxDialogComponent(TComponent *owner);
  // Frees the wrapped component before the object itself goes.
  ~TqlxDialogComponent() override;

  // The design-time icon: a raised button face with the name centred below.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // "pLeft" and "pTop", the rounded position, when the object belongs to a report.
  void DefineProperties(TFiler &filer) override;

  // The platform component a descendant wraps; owned.
  TComponent *Component() const { return component_.get(); }
  void SetComponent(std::unique_ptr<TComponent> component) { component_ = std::move(component); }

private:
  // The palette image the object registry holds for this class, if any.
  void DrawPaletteImage(TCanvas &canvas, int x, int y) const;

  std::unique_ptr<TComponent> component_;
};
