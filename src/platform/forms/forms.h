// TForm, the platform's top-level window over a Qt dialog widget: caption,
// client size, border style, position and window state, and the modal run
// (ShowModal through the UI services, ModalResult, the close query).
//
// A modal run ends when ModalResult becomes non-zero and the close query
// agrees; a refused close puts ModalResult back to mrNone and the run goes on.
// Closing the window (its close button) asks for mrCancel; Escape clicks the
// form's Cancel button, Enter its Default button.
#pragma once

#include "platform/forms/controls.h"

#include <functional>
#include <memory>

class QPainter;
class TCanvas;

enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
             mrAll = 8, mrNoToAll = 9, mrYesToAll = 10 };

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
const TEnumInfo &GetEnumInfo(TFormBorderStyle);
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
const TEnumInfo &GetEnumInfo(TPosition);
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
const TEnumInfo &GetEnumInfo(TWindowState);
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
const TEnumInfo &GetEnumInfo(TFormStyle);

class TButton;

class TForm : public TWinControl {
  QLX_CLASS_INFO(TForm)
public:
  explicit TForm(TComponent *owner);
  ~TForm() override;

  QString Caption() const override;
  void SetCaption(const QString &value) override;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TPosition Position() const { return position_; }
  // poScreenCenter and poDesktopCenter centre the form on the screen whenever it is shown.
  void SetPosition(TPosition value);
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  bool KeyPreview() const { return keyPreview_; }
  // The form's key callbacks hear the keys typed into its controls first.
  void SetKeyPreview(bool value);

  // --- Showing -------------------------------------------------------------------
  void Show();
  void Hide();
  // Shows the form modally through the UI services and returns its modal
  // result. EInvalidOperation while the form is already shown modally.
  int ShowModal();
  bool InModalRun() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // During a modal run a non-zero value asks the form to close (the close
  // query runs; a refusal puts mrNone back); at other times it is only kept.
  void SetModalResult(int value);
  // A click of one of the form's buttons whose modal result is value: the form
  // holds the result while the button's handler runs, so that the handler may
  // take it back (mrNone) or change it; the run ends after the handler when a
  // result remains. A handler that fails leaves the result as it was.
  void RunButtonClick(int value, const std::function<void()> &handler);
  // Runs OnCloseQuery; true when the form may close.
  bool CloseQuery();
  // The close button: mrCancel during a modal run, else the close query and a hide.
  void Close();
  // The button that Enter or Escape clicks; nullptr for none.
  TButton *DefaultButton() const;
  TButton *CancelButton() const;

  // What showing, hiding and (de)activating the form runs; the Qt window
  // events call them, and so do UI services that show no window.
  void DoShow();
  void DoHide();
  void DoActivate();
  void DoDeactivate();
  // Runs OnPaint with the canvas drawing through painter, begun on the form's window.
  void DoPaint(QPainter &painter);
  // Draws on the form while OnPaint runs; at other times drawing raises EInvalidOperation.
  TCanvas *Canvas() const { return canvas_.get(); }

  // --- Events --------------------------------------------------------------------
  void SetOnActivate(TNotifyEvent handler) { onActivate_ = std::move(handler); }
  void SetOnDeactivate(TNotifyEvent handler) { onDeactivate_ = std::move(handler); }
  // Runs once, as the form is first shown and before OnShow: a form that a
  // program builds gets its handlers only after construction, so its first
  // showing is the point where it is complete.
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  void SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }
  void SetOnHide(TNotifyEvent handler) { onHide_ = std::move(handler); }
  void SetOnResize(TNotifyEvent handler) override { onResize_ = std::move(handler); }
  void SetOnCloseQuery(TCloseQueryEvent handler) { onCloseQuery_ = std::move(handler); }
  void SetOnClose(TCloseEvent handler) { onClose_ = std::move(handler); }
  void SetOnPaint(TNotifyEvent handler) { onPaint_ = std::move(handler); }
  // Runs first thing when the form is destroyed.
  void SetOnDestroy(TNotifyEvent handler) { onDestroy_ = std::move(handler); }
  // Called after the shown form moved or changed its size.
  void SetOnMoveResize(TNotifyEvent handler) { onMoveResize_ = std::move(handler); }
  // The UI service running the modal loop is told when the run may end.
  void SetModalEndHook(std::function<void()> hook) { modalEndHook_ = std::move(hook); }

private:
  void ApplyWindowFlags();
  void Center();
  TButton *FindButton(bool cancel) const;
  void MovedOrResized();

  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  bool keyPreview_ = false;
  bool modal_ = false;
  // A button's handler runs: a result set now ends the run only after it.
  bool inButtonClick_ = false;
  bool shownOnce_ = false;
  int modalResult_ = mrNone;
  TNotifyEvent onCreate_, onActivate_, onDeactivate_, onShow_, onHide_, onResize_, onMoveResize_, onPaint_, onDestroy_;
  std::unique_ptr<TCanvas> canvas_;
  TCloseQueryEvent onCloseQuery_;
  TCloseEvent onClose_;
  std::function<void()> modalEndHook_;
};
