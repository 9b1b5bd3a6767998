// The platform's picture buttons over Qt widgets: the bitmap button (a button
// with a glyph and a kind that sets caption, result and role) and the speed
// button (a flat tool button that can stay down, alone or in a group).
#pragma once

#include "platform/forms/std_controls.h"

#include <QPixmap>
#include <memory>

class QAbstractButton;
class TBitmap;

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
const TEnumInfo &GetEnumInfo(TBitBtnKind);
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
const TEnumInfo &GetEnumInfo(TButtonLayout);

// What a button shows besides its caption: the glyph (NumGlyphs pictures side
// by side, the first for the normal state), where it sits and its spacing.
class TGlyphSettings {
public:
  TGlyphSettings();
  ~TGlyphSettings();
  TBitmap *Glyph() const { return glyph_.get(); }
  TButtonLayout layout = blGlyphLeft;
  int margin = -1;
  int numGlyphs = 1;
  int spacing = 4;
  // The normal-state picture of the glyph; null without one.
  QPixmap NormalPicture() const;
  // Copies value (none empties the glyph).
  void SetGlyph(TBitmap *value);
  // Shows the normal-state picture on the button, or fallback without a glyph.
  void ApplyTo(QAbstractButton &button, const QPixmap &fallback = {}) const;
  // Glyphs on the right or below the caption: mirrored, or text under the icon.
  void SetLayout(QAbstractButton &button, TButtonLayout value);

private:
  std::unique_ptr<TBitmap> glyph_;
};

class TBitBtn : public TButton {
  QLX_CLASS_INFO(TBitBtn)
public:
  explicit TBitBtn(TComponent *owner);
  ~TBitBtn() override;
  TBitmap *Glyph() const { return glyph_.Glyph(); }
  void SetGlyph(TBitmap *value);
  // A kind other than bkCustom sets the caption, the modal result, Default
  // (OK, Yes) and Cancel (Cancel, No) and shows the kind's standard picture
  // when there is no glyph.
  TBitBtnKind Kind() const { return kind_; }
  void SetKind(TBitBtnKind value);
  TButtonLayout Layout() const { return glyph_.layout; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return glyph_.margin; }
  void SetMargin(int value) { glyph_.margin = value; }
  int NumGlyphs() const { return glyph_.numGlyphs; }
  void SetNumGlyphs(int value);
  int Spacing() const { return glyph_.spacing; }
  void SetSpacing(int value) { glyph_.spacing = value; }

private:
  void ApplyGlyph();
  TGlyphSettings glyph_;
  TBitBtnKind kind_ = bkCustom;
};

class TSpeedButton : public TControl {
  QLX_CLASS_INFO(TSpeedButton)
public:
  explicit TSpeedButton(TComponent *owner);
  ~TSpeedButton() override;
  QString Caption() const override;
  void SetCaption(const QString &value) override;
  // In a group (GroupIndex > 0) one button is down at a time; AllowAllUp
  // lets the down one come up again when clicked.
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool value) { allowAllUp_ = value; }
  bool Down() const;
  void SetDown(bool value);
  bool Flat() const;
  void SetFlat(bool value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  TBitmap *Glyph() const { return glyph_.Glyph(); }
  void SetGlyph(TBitmap *value);
  TButtonLayout Layout() const { return glyph_.layout; }
  void SetLayout(TButtonLayout value);
  int Margin() const { return glyph_.margin; }
  void SetMargin(int value) { glyph_.margin = value; }
  int Spacing() const { return glyph_.spacing; }
  void SetSpacing(int value) { glyph_.spacing = value; }

private:
  void Clicked();
  TGlyphSettings glyph_;
  bool allowAllUp_ = false;
  int groupIndex_ = 0;
};
