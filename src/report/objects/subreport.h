// The sub-report object: a view that stands for a report page whose bands the
// engine prints in its place (or, with PrintOnParent, inside the band that
// holds it). It is never copied into prepared pages itself.
#pragma once

#include "report/objects/view.h"

class TqlxSubreport;

// What a sub-report needs of the page it names: the page's link back to it.
// Report pages implement it.
class IqlxSubreportPage {
public:
  virtual ~IqlxSubreportPage() = default;
  virtual TqlxSubreport *SubReport() const = 0;
  virtual void SetSubReport(TqlxSubreport *value) = 0;
};

class TqlxSubreport : public TqlxView {
  QLX_CLASS_INFO(TqlxSubreport)
public:
  explicit TqlxSubreport(TComponent *owner);
  // Clears the page's back link; the page stays.
  ~TqlxSubreport() override;

  // The view, then the object's name at the top left.
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  QString ClassDescription() const override;

  // The report page printed in place of the object; nullptr for none.
  TqlxComponent *Page() const { return page_; }
  // Links the page back to this object (and unlinks the previous page).
  // EPropertyError for an object that is no report page.
  void SetPage(TqlxComponent *value);
  bool PrintOnParent() const { return printOnParent_; }
  void SetPrintOnParent(bool value) { printOnParent_ = value; }

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void UnlinkPage();

  TqlxComponent *page_ = nullptr;
  bool printOnParent_ = false;
};
