// TControl and TWinControl, the platform's controls over Qt widgets: a control
// owns its widget, keeps it at the control's bounds, shows its caption, colour,
// font, hint and enabled state, and delivers the widget's events through the
// platform's event callbacks. A windowed control (TWinControl) can hold other
// controls and take the keyboard focus.
//
// A control's widget lies inside its parent's widget, or inside the control
// host's window when it is put on the host, or stands alone (hidden) without
// a parent. A parent that goes away first takes its controls off, so a widget
// is only ever freed by its own control.
#pragma once

#include "platform/forms/control_events.h"
#include "platform/forms/control_host.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/classes.h"

#include <QFont>
#include <QString>
#include <memory>
#include <vector>

class QImage;
class QWidget;
class TWidgetEvents;
class TWinControl;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
const TEnumInfo &GetEnumInfo(TAlignment);

// What a control does by itself; csSetCaption: a new control shows its name as caption.
enum TControlStyleItem { csSetCaption };
using TControlStyle = TSet<TControlStyleItem>;

// The font of a control as Qt draws it (family substituted, pixel height, styles).
QFont ToQFont(const TFont &font);

class TControl : public TComponent {
  QLX_CLASS_INFO(TControl)
public:
  // Takes the widget (not null); the control starts visible, without a parent.
  TControl(TComponent *owner, std::unique_ptr<QWidget> widget);
  // Stops the widget's events, leaves the parent or the host, then frees the widget.
  ~TControl() override;

  QWidget &Widget() const { return *widget_; }
  virtual bool IsWindowed() const { return false; }
  TControlStyle ControlStyle() const { return controlStyle_; }

  // --- Placement -----------------------------------------------------------------
  TWinControl *Parent() const { return parent_; }
  // Moves the widget into parent's (none: off every parent and host, hidden).
  virtual void SetParent(TWinControl *parent);
  // Puts the control on a control host (its widget into the host's window, if
  // it has one); none takes it off.
  void SetHostParent(TParentForm *host);
  TParentForm *HostParent() const { return host_; }
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value);
  void SetTop(int value);
  void SetWidth(int value);
  void SetHeight(int value);
  virtual void SetBounds(int left, int top, int width, int height);

  // --- Appearance -------------------------------------------------------------
  // The control's own visibility; the widget shows only while it has a parent.
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  bool Enabled() const;
  void SetEnabled(bool value);
  // The caption or text of the control (a button's caption, an edit's text).
  virtual QString Caption() const;
  virtual void SetCaption(const QString &value);
  TColor Color() const { return color_; }
  virtual void SetColor(TColor value);
  TFont *Font() const { return font_.get(); }
  void SetFont(TFont *value);
  // True: the control follows its parent's font.
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool value);
  const QString &Hint() const { return hint_; }
  void SetHint(const QString &value);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value);
  // Renders the control as it looks into an image of its size.
  QImage PaintToImage() const;

  // --- Events ------------------------------------------------------------------
  virtual void SetOnClick(TNotifyEvent handler);
  void SetOnDblClick(TNotifyEvent handler);
  void SetOnMouseDown(TMouseEvent handler);
  void SetOnMouseMove(TMouseMoveEvent handler);
  void SetOnMouseUp(TMouseEvent handler);
  void SetOnCanResize(TCanResizeEvent handler);
  virtual void SetOnResize(TNotifyEvent handler);

  // The parent's font changed (or the control took its first parent).
  void ParentFontChanged();

protected:
  TWidgetEvents &Events() const { return *events_; }
  void SetControlStyle(TControlStyle value) { controlStyle_ = value; }
  // Applies the control's colour to its widget; clDefault-like system colours
  // leave the widget's own palette.
  virtual void ApplyColor();
  void ApplyFont();
  // The font's colour is the colour of the widget's text.
  void ApplyFontColor();

private:
  // The control as the control host sees it.
  class THostSide : public IHostedControl {
  public:
    explicit THostSide(TControl &control) : control_(control) {}
    // A widget is its own window, made with the control and freed with it.
    bool HandleAllocated() const override { return true; }
    void CreateHandle() override {}
    void DestroyHandle() override {}
    void SetParent(TParentForm *parent) override { control_.SetHostParent(parent); }

  private:
    TControl &control_;
  };

  void ReparentWidget(QWidget *parentWidget);
  // The font changed: a change of the control's own makes ParentFont false.
  void FontChanged();

  std::unique_ptr<QWidget> widget_;
  TWidgetEvents *events_; // a child of the widget, freed first by the destructor
  THostSide hostSide_{*this};
  TWinControl *parent_ = nullptr;
  TParentForm *host_ = nullptr;
  std::unique_ptr<TFont> font_;
  TColor color_ = clBtnFace;
  QString hint_;
  TControlStyle controlStyle_;
  bool visible_ = true;
  bool parentFont_ = true;
  bool showHint_ = false;
  bool takingParentFont_ = false;
};

class TWinControl : public TControl {
  QLX_CLASS_INFO(TWinControl)
public:
  TWinControl(TComponent *owner, std::unique_ptr<QWidget> widget);
  // Takes the controls still on it off, so that their widgets stay theirs.
  ~TWinControl() override;

  bool IsWindowed() const override { return true; }
  // The controls whose parent this is, in the order they came.
  int ControlCount() const { return int(controls_.size()); }
  TControl *Controls(int index) const { return controls_.at(size_t(index)); }
  // Gives the control the keyboard focus.
  void SetFocus();
  bool Focused() const;
  // False keeps the control out of the Tab order.
  bool TabStop() const;
  void SetTabStop(bool value);

  void SetOnEnter(TNotifyEvent handler);
  void SetOnExit(TNotifyEvent handler);
  void SetOnKeyDown(TKeyEvent handler);
  void SetOnKeyPress(TKeyPressEvent handler);
  void SetOnKeyUp(TKeyEvent handler);

private:
  friend class TControl;
  void InsertControl(TControl &control);
  void RemoveControl(TControl &control);

  std::vector<TControl *> controls_;
};
