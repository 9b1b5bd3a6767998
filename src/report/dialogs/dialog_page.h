// TqlxDialogPage, a page of a template that is an input form: it owns a real
// platform form (TqlxDialogForm) on which its dialog controls sit, keeps its
// bounds, caption and colour in step with the form, and shows the form
// modally, its window events routed to the page's script events.
//
// Width and Height are the form's outer size and are never stored; a
// template stores ClientWidth and ClientHeight. When the shown form is moved
// or resized, or activated, the page takes its bounds back, so a template
// saved afterwards keeps the new place and size.
#pragma once

#include "platform/forms/forms.h"
#include "report/objects/report_page.h"

#include <memory>

class TqlxDialogForm;

class TqlxDialogPage : public TqlxPage {
  QLX_CLASS_INFO(TqlxDialogPage)
public:
  explicit TqlxDialogPage(TComponent *owner);
  // Holding the global model lock: the children first (their controls leave
  // the form), then the form.
  ~TqlxDialogPage() override;

  QString ClassDescription() const override;
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetWidth(double value) override;
  void SetHeight(double value) override;
  void HandleFontChange() override;

  TqlxDialogForm *Form() const { return form_.get(); }
  // Prepares the form (events routed, border style, position and window state
  // applied) and shows it modally; returns its modal result.
  int ShowModal();
  int ModalResult() const;
  void SetModalResult(int value);
  bool AlwaysRunEvents() const { return alwaysRunEvents_; }

  // --- Published properties --------------------------------------------------------
  // Applied to the form when it is shown.
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value) { borderStyle_ = value; }
  QString Caption() const;
  void SetCaption(const QString &value);
  TColor Color() const;
  void SetColor(TColor value);
  // The form's client size; writing it makes Width or Height the form's outer size.
  double ClientWidth() const;
  void SetClientWidth(double value);
  double ClientHeight() const;
  void SetClientHeight(double value);
  // Applied to the form when it is prepared.
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value) { windowState_ = value; }

  const QString &OnActivate() const { return events_.activate; }
  void SetOnActivate(const QString &value) { events_.activate = value; }
  const QString &OnClick() const { return events_.click; }
  void SetOnClick(const QString &value) { events_.click = value; }
  const QString &OnDeactivate() const { return events_.deactivate; }
  void SetOnDeactivate(const QString &value) { events_.deactivate = value; }
  const QString &OnHide() const { return events_.hide; }
  void SetOnHide(const QString &value) { events_.hide = value; }
  const QString &OnShow() const { return events_.show; }
  void SetOnShow(const QString &value) { events_.show = value; }
  const QString &OnResize() const { return events_.resize; }
  void SetOnResize(const QString &value) { events_.resize = value; }
  const QString &OnCloseQuery() const { return events_.closeQuery; }
  void SetOnCloseQuery(const QString &value) { events_.closeQuery = value; }
  const QString &OnKeyDown() const { return events_.keyDown; }
  void SetOnKeyDown(const QString &value) { events_.keyDown = value; }
  const QString &OnKeyPress() const { return events_.keyPress; }
  void SetOnKeyPress(const QString &value) { events_.keyPress = value; }
  const QString &OnKeyUp() const { return events_.keyUp; }
  void SetOnKeyUp(const QString &value) { events_.keyUp = value; }

private:
  struct TEventNames {
    QString activate, click, deactivate, hide, show, resize, closeQuery, keyDown, keyPress, keyUp;
  };
  void PrepareForm();
  void RouteFormEvents();
  // The page's bounds := the form's, stored without touching the form again.
  void TakeFormBounds();
  void FormActivated();
  void RunEvent(const QString &procName);
  void RunEventWithParams(const QString &procName, Variant &params);

  std::unique_ptr<TqlxDialogForm> form_;
  TEventNames events_;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poScreenCenter;
  TWindowState windowState_ = wsNormal;
  bool alwaysRunEvents_ = false;
};
