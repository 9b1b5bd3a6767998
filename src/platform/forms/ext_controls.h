// More of the platform's controls over Qt widgets: the bevel, the image, the
// check list box and the date-time picker.
#pragma once

#include "platform/forms/controls.h"
#include "platform/rtl/types.h"

#include <QDate>
#include <QTime>
#include <memory>

class QPainter;
class TPicture;
class TStringList;
class TStrings;

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
const TEnumInfo &GetEnumInfo(TBevelShape);
enum TBevelStyle { bsLowered, bsRaised };
const TEnumInfo &GetEnumInfo(TBevelStyle);
enum TDTDateFormat { dfShort, dfLong };
const TEnumInfo &GetEnumInfo(TDTDateFormat);
enum TDateTimeKind { dtkDate, dtkTime };
const TEnumInfo &GetEnumInfo(TDateTimeKind);

// A sunken or raised box or line.
class TBevel : public TControl {
  QLX_CLASS_INFO(TBevel)
public:
  explicit TBevel(TComponent *owner);
  ~TBevel() override;
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle value);
  void Paint(QPainter &painter);

private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// A picture: at its size, centred, or stretched to the control; AutoSize
// sizes the control to the picture.
class TImage : public TControl {
  QLX_CLASS_INFO(TImage)
public:
  explicit TImage(TComponent *owner);
  ~TImage() override;
  TPicture *Picture() const { return picture_.get(); }
  void SetPicture(TPicture *value);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  void Paint(QPainter &painter);

private:
  void Changed();
  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false, center_ = false, stretch_ = false;
};

// A list box whose lines have check boxes.
class TCheckListBox : public TWinControl {
  QLX_CLASS_INFO(TCheckListBox)
public:
  explicit TCheckListBox(TComponent *owner);
  ~TCheckListBox() override;
  TStrings *Items() const;
  void SetItems(TStrings *value);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value);
  bool Sorted() const;
  void SetSorted(bool value);
  // By item number; EListError outside the items.
  bool Checked(int index) const;
  void SetChecked(int index, bool value);
  int State(int index) const; // 0 unchecked, 1 checked, 2 grayed
  void SetState(int index, int value);

private:
  void Fill();
  void CheckIndex(int index) const;
  std::unique_ptr<TStringList> items_;
  bool allowGrayed_ = false;
};

// A date or a time with a calendar drop-down.
class TDateTimePicker : public TWinControl {
  QLX_CLASS_INFO(TDateTimePicker)
public:
  explicit TDateTimePicker(TComponent *owner);
  ~TDateTimePicker() override;
  // The date part (whole days) and the time part (the fraction).
  TDateTime Date() const;
  void SetDate(TDateTime value);
  TDateTime Time() const;
  void SetTime(TDateTime value);
  TDTDateFormat DateFormat() const { return dateFormat_; }
  void SetDateFormat(TDTDateFormat value);
  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind value);
  void SetOnChange(TNotifyEvent handler);

private:
  void ApplyFormat();
  // The widget edits only the part its kind shows; both parts are kept here.
  QDate date_;
  QTime time_;
  TDTDateFormat dateFormat_ = dfShort;
  TDateTimeKind kind_ = dtkDate;
};
