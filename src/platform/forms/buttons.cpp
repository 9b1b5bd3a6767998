// The bitmap button and the speed button.
#include "platform/forms/buttons.h"

#include "platform/forms/forms.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/property_metadata.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

// Builds the two picture buttons on Qt widgets. Both keep a TGlyphSettings, which cuts the
// normal-state picture out of the glyph bitmap and puts it on the Qt button as its icon. The
// bitmap button adds a table of kinds, whose standard pictures stand in for an empty glyph. The
// speed button adds groups on top of Qt's checked state, which is the one place where "down" is
// stored.
const TEnumInfo &GetEnumInfo(TBitBtnKind) {
  static const TEnumInfo info("TBitBtnKind", {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose",
                                              "bkAbort", "bkRetry", "bkIgnore", "bkAll"});
  return info;
}

// The unnamed parameter only selects the overload; its value is not read.
const TEnumInfo &GetEnumInfo(TButtonLayout) {
  static const TEnumInfo info("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
  return info;
}

namespace {

// One row for each kind, in the enum's order, because the kind itself is the index: a kind added
// to the enum needs its row at the same place. The bkCustom row is never read and only keeps the
// others at their positions.
struct TKindSettings {
  const char *caption;
  int modalResult;
  QStyle::StandardPixmap picture;
};

// Indexed by TBitBtnKind.
const TKindSettings kKinds[] = {
    {"", mrNone, QStyle::SP_CustomBase},
    {"OK", mrOk, QStyle::SP_DialogOkButton},
    {"Cancel", mrCancel, QStyle::SP_DialogCancelButton},
    {"&Help", mrNone, QStyle::SP_DialogHelpButton},
    {"&Yes", mrYes, QStyle::SP_DialogYesButton},
    {"&No", mrNo, QStyle::SP_DialogNoButton},
    {"&Close", mrNone, QStyle::SP_DialogCloseButton},
    {"Abort", mrAbort, QStyle::SP_DialogAbortButton},
    {"&Retry", mrRetry, QStyle::SP_DialogRetryButton},
    {"&Ignore", mrIgnore, QStyle::SP_DialogIgnoreButton},
    {"&All", mrAll, QStyle::SP_DialogYesToAllButton},
};

} // namespace

TGlyphSettings::TGlyphSettings() : glyph_(std::make_unique<TBitmap>()) {}
// Defined here, where TBitmap is a complete type, as the unique_ptr needs for deleting it; the
// header only declares the class.
TGlyphSettings::~TGlyphSettings() = default;

QPixmap TGlyphSettings::NormalPicture() const {
  const QImage &image = glyph_->Image();
  if (image.isNull() || image.width() <= 0)
    return {};
  // A bitmap 64 wide with 4 glyphs gives a picture 16 wide. The inner limit prevents a division by
  // zero; the one below keeps a bitmap narrower than its glyph count from giving a width of 0.
  const int width = image.width() / std::max(1, numGlyphs);
  return QPixmap::fromImage(image.copy(0, 0, std::max(1, width), image.height()));
}

// The bitmap object is filled or emptied but never replaced, so a pointer from Glyph() stays
// valid.
void TGlyphSettings::SetGlyph(TBitmap *value) {
  if (value)
    glyph_->Assign(value);
  else
    glyph_->SetSize(0, 0);
}

void TGlyphSettings::ApplyTo(QAbstractButton &button, const QPixmap &fallback) const {
  QPixmap picture = NormalPicture();
  if (picture.isNull())
    picture = fallback;
  // Set even when the picture is null, which clears an icon shown earlier. The icon size is then
  // left alone, as a null picture has no useful one.
  button.setIcon(QIcon(picture));
  if (!picture.isNull())
    button.setIconSize(picture.size());
}

void TGlyphSettings::SetLayout(QAbstractButton &button, TButtonLayout value) {
  layout = value;
  // Mirroring the button's direction is what moves the icon to the right of the text.
  button.setLayoutDirection(value == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
  if (auto *tool = qobject_cast<QToolButton *>(&button))
    tool->setToolButtonStyle(value == blGlyphTop || value == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                                           : Qt::ToolButtonTextBesideIcon);
}

// --- TBitBtn -----------------------------------------------------------------------------

const TClassInfo &TBitBtn::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBitBtn, TButton>("TBitBtn");
  return info;
}

TBitBtn::TBitBtn(TComponent *owner) : TButton(owner) {}
TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(TBitmap *value) {
  glyph_.SetGlyph(value);
  ApplyGlyph();
}

void TBitBtn::SetKind(TBitBtnKind value) {
  kind_ = value;
  // Going back to bkCustom leaves the caption, result and roles of the former kind in place; only
  // the standard picture goes.
  if (value != bkCustom) {
    const TKindSettings &kind = kKinds[value];
    // Both roles are set for each kind, so a change from bkOK to bkCancel also takes Default away.
    SetDefault(value == bkOK || value == bkYes);
    SetCancel(value == bkCancel || value == bkNo);
    SetModalResult(kind.modalResult);
    SetCaption(kind.caption);
  }
  ApplyGlyph();
}

void TBitBtn::SetLayout(TButtonLayout value) { glyph_.SetLayout(static_cast<QAbstractButton &>(Widget()), value); }

void TBitBtn::SetNumGlyphs(int value) {
  // Held to 1 to 4, so 0 becomes 1 and 9 becomes 4. The picture's width depends on this number,
  // hence the new icon.
  glyph_.numGlyphs = std::clamp(value, 1, 4);
  ApplyGlyph();
}

// Must run after any change of kind, glyph or glyph count. The standard picture is only the
// fallback: ApplyTo prefers a glyph of the button's own.
void TBitBtn::ApplyGlyph() {
  const QPixmap standard =
      kind_ == bkCustom ? QPixmap() : QApplication::style()->standardIcon(kKinds[kind_].picture).pixmap(16, 16);
  glyph_.ApplyTo(static_cast<QAbstractButton &>(Widget()), standard);
}

// --- TSpeedButton ------------------------------------------------------------------------

const TClassInfo &TSpeedButton::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TSpeedButton, TControl>("TSpeedButton");
  return info;
}

TSpeedButton::TSpeedButton(TComponent *owner) : TControl(owner, std::make_unique<QToolButton>()) {
  auto &button = static_cast<QToolButton &>(Widget());
  // A click leaves the keyboard focus where it was, for example in the field being edited.
  button.setFocusPolicy(Qt::NoFocus);
  button.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QObject::connect(&button, &QToolButton::clicked, &button, [this] { Clicked(); });
}

// The base class holds the widget, so it outlives this part of the object. Cutting the connection
// first keeps a late click from calling Clicked on members already destroyed.
TSpeedButton::~TSpeedButton() { QObject::disconnect(&Widget(), nullptr, &Widget(), nullptr); }

QString TSpeedButton::Caption() const { return static_cast<QToolButton &>(Widget()).text(); }
void TSpeedButton::SetCaption(const QString &value) { static_cast<QToolButton &>(Widget()).setText(value); }
bool TSpeedButton::Down() const { return static_cast<QToolButton &>(Widget()).isChecked(); }
bool TSpeedButton::Flat() const { return static_cast<QToolButton &>(Widget()).autoRaise(); }
void TSpeedButton::SetFlat(bool value) { static_cast<QToolButton &>(Widget()).setAutoRaise(value); }

void TSpeedButton::SetGroupIndex(int value) {
  groupIndex_ = value;
  auto &button = static_cast<QToolButton &>(Widget());
  // A checkable button is toggled by Qt before it reports the click, and Clicked relies on that
  // order.
  button.setCheckable(value != 0);
  if (value == 0)
    button.setChecked(false);
}

void TSpeedButton::SetDown(bool value) {
  // Only a button of a group stays down.
  if (groupIndex_ == 0)
    return;
  static_cast<QToolButton &>(Widget()).setChecked(value);
  // A group is made of the speed buttons with the same index under the same parent. setChecked
  // emits no clicked signal, so raising the others does not run their Clicked.
  if (value && Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto *other = dynamic_cast<TSpeedButton *>(Parent()->Controls(i));
          other && other != this && other->groupIndex_ == groupIndex_)
        static_cast<QToolButton &>(other->Widget()).setChecked(false);
}

// If the down button is clicked, Down() is already false: without AllowAllUp it is put down again,
// with it it stays up. If an up button is clicked, Down() is true and SetDown raises the rest of
// the group.
void TSpeedButton::Clicked() {
  if (groupIndex_ == 0)
    return;
  // The click toggled the button already; a group keeps one down.
  SetDown(Down() || !allowAllUp_);
}

void TSpeedButton::SetGlyph(TBitmap *value) {
  glyph_.SetGlyph(value);
  // No fallback is passed, so an empty glyph leaves the button without an icon.
  glyph_.ApplyTo(static_cast<QAbstractButton &>(Widget()));
}

void TSpeedButton::SetLayout(TButtonLayout value) {
  glyph_.SetLayout(static_cast<QAbstractButton &>(Widget()), value);
}
