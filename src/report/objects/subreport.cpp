// The sub-report object: its link with the page it prints and its drawing.
#include "report/objects/subreport.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/resources/resources.h"

// Describes the sub-report class and keeps the link between the object and its page the same at
// both ends. SetPage accepts a page through IqlxSubreportPage, drops the previous link, sets the
// page's back link and asks for notice of the page's removal. The link ends through UnlinkPage, on
// a new page or in the destructor, or through Notification when the page itself goes away.
const TClassInfo &TqlxSubreport::StaticClassInfo() {
  using T = TqlxSubreport;
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxSubreport")
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Page", &T::Page, &T::SetPage)
                                     .TypeName("TqlxReportPage")
                                     .Property("PrintOnParent", &T::PrintOnParent, &T::SetPrintOnParent)
                                     .Default(false);
  return info;
}

TqlxSubreport::TqlxSubreport(TComponent *owner) : TqlxView(owner) {
  TqlxComponentStyle style = ComponentStyle();
  style.Exclude(sfPrepared);
  SetComponentStyle(style);
  Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
  SetColor(clSilver);
}

TqlxSubreport::~TqlxSubreport() { UnlinkPage(); }

QString TqlxSubreport::ClassDescription() const { return qlxResources().Get("obSubRep"); }

void TqlxSubreport::UnlinkPage() {
  if (!page_)
    return;
  auto *link = dynamic_cast<IqlxSubreportPage *>(page_);
  // The page may have been linked to another sub-report since; clearing its back link then would
  // cut that newer link.
  if (link && link->SubReport() == this)
    link->SetSubReport(nullptr);
  RemoveFreeNotification(page_);
  page_ = nullptr;
}

void TqlxSubreport::SetPage(TqlxComponent *value) {
  auto *link = dynamic_cast<IqlxSubreportPage *>(value);
  // The check comes before UnlinkPage, so a rejected object leaves the present link as it was. A
  // nullptr passes it and only unlinks.
  if (value && !link)
    throw EPropertyError("Page: " + value->Name() + " is no report page");
  if (value == page_)
    return;
  UnlinkPage();
  page_ = value;
  if (link) {
    link->SetSubReport(this);
    FreeNotification(value);
  }
}

void TqlxSubreport::Notification(TComponent *component, TOperation operation) {
  TqlxView::Notification(component, operation);
  // The page is going away, so just the pointer is dropped and its back link is not touched.
  if (operation == opRemove && component == page_)
    page_ = nullptr;
}

void TqlxSubreport::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  TqlxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  // The base Draw has to run first: it sets x_ and y_, and its background would otherwise cover
  // the name.
  canvas->SetFont(Font());
  canvas->TextOut(x_ + 2, y_ + 2, Name());
}
