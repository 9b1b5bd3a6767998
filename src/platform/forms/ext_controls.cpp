// The bevel, image, check list box and date-time picker over Qt widgets.
#include "platform/forms/ext_controls.h"

#include "platform/forms/painted_widget.h"
#include "platform/forms/widget_events.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <cmath>
#include <utility>

// Puts the platform's bevel, image, check list box and date-time picker on top of Qt widgets and
// names the values of their enumerations. Bevel and image keep their settings in fields: a setter
// stores the value and asks for a repaint, and Paint later draws from the fields. The check list
// box keeps its lines in a string list whose change callback rebuilds the Qt rows, while the check
// marks live in those rows alone. The picker holds a date and a time of its own beside the edit,
// so a setter writes the field first and the widget second. The destructors cut the way back from
// widget or list to the control.
const TEnumInfo &GetEnumInfo(TBevelShape) {
  static const TEnumInfo info("TBevelShape",
                              {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
  return info;
}

// The names stand in the order of the enumerators, bsLowered before bsRaised; the table is built
// once, at the first call.
const TEnumInfo &GetEnumInfo(TBevelStyle) {
  static const TEnumInfo info("TBevelStyle", {"bsLowered", "bsRaised"});
  return info;
}

const TEnumInfo &GetEnumInfo(TDTDateFormat) {
  static const TEnumInfo info("TDTDateFormat", {"dfShort", "dfLong"});
  return info;
}

const TEnumInfo &GetEnumInfo(TDateTimeKind) {
  static const TEnumInfo info("TDateTimeKind", {"dtkDate", "dtkTime"});
  return info;
}

namespace {

// Day 0 of the platform's serial dates.
const QDate kDayZero(1899, 12, 30);

// Tab and Shift+Tab go to the next and previous control, as in every other
// control of a form; the arrow keys and a typed separator move between the
// day, month and year (the edit moves between them through the same call).
// A part that takes no more digits passes on to the next part by itself; the
// separator typed after it then belongs to that step and moves no further.
class TDateTimeEditWidget : public QDateTimeEdit {
protected:
  // The flag holds just while the base class handles this one event, because that handling is what
  // calls focusNextPrevChild. Putting the earlier value back, instead of false, keeps an outer Tab
  // press intact when another event is handled inside it.
  bool event(QEvent *event) override {
    const bool tab = event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab ||
                      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Backtab);
    const bool leaving = std::exchange(leaving_, tab);
    const bool result = QDateTimeEdit::event(event);
    leaving_ = leaving;
    return result;
  }
  // QWidget's version moves the focus to another control, while QDateTimeEdit's own version steps
  // between the parts of the date. Only a Tab press seen by event() takes the first way.
  bool focusNextPrevChild(bool next) override {
    return leaving_ ? QWidget::focusNextPrevChild(next) : QDateTimeEdit::focusNextPrevChild(next);
  }
  void keyPressEvent(QKeyEvent *event) override {
    const QString text = event->text();
    const bool digit = text.size() == 1 && text.front().isDigit();
    // A separator is one printable character that is no letter, digit or space, such as "/" or
    // "."; control characters and empty key texts do not count.
    const bool separator = text.size() == 1 && text.front().isPrint() && !text.front().isLetterOrNumber() &&
                           !text.front().isSpace();
    // The flag is cleared by whatever key comes next, so only a separator typed directly after the
    // automatic step is swallowed. With dd/MM/yyyy, typing "12" fills the day and moves to the
    // month; the "/" that follows would otherwise move on to the year.
    if (std::exchange(passedOn_, false) && separator) {
      event->accept();
      return;
    }
    // The part is read before and after the base class handles the key: a digit that changed it
    // means the edit has passed on by itself.
    const int section = currentSectionIndex();
    QDateTimeEdit::keyPressEvent(event);
    passedOn_ = digit && currentSectionIndex() != section;
  }

private:
  bool leaving_ = false;
  bool passedOn_ = false;
};

} // namespace

// --- TBevel ------------------------------------------------------------------------------

const TClassInfo &TBevel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBevel, TControl>("TBevel");
  return info;
}

// The widget is built before the control exists, so its pointer back to the bevel can be set only
// here in the body.
TBevel::TBevel(TComponent *owner) : TControl(owner, std::make_unique<TPaintedWidget<TBevel>>()) {
  PaintedOf(*this).control = this;
}

// The widget was handed to the base class, which is destroyed after this body; until then it must
// not keep a pointer to the dying bevel.
TBevel::~TBevel() { PaintedOf(*this).control = nullptr; }

void TBevel::SetShape(TBevelShape value) {
  shape_ = value;
  Widget().update();
}

void TBevel::SetStyle(TBevelStyle value) {
  style_ = value;
  Widget().update();
}

void TBevel::Paint(QPainter &painter) {
  const QPalette &palette = Widget().palette();
  // Lowered: dark top and left, light bottom and right; raised the other way.
  const QColor first = style_ == bsLowered ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
  const QColor second = style_ == bsLowered ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
  // Coordinates of the last pixel column and row: a bevel 50 wide draws from 0 to 49.
  const int right = Width() - 1, bottom = Height() - 1;
  auto line = [&](const QColor &color, int x1, int y1, int x2, int y2) {
    painter.setPen(color);
    painter.drawLine(x1, y1, x2, y2);
  };
  switch (shape_) {
  // The second colour is drawn last, so it takes the two corners shared by both pairs of lines,
  // top right and bottom left.
  case bsBox:
    line(first, 0, 0, right, 0);
    line(first, 0, 0, 0, bottom);
    line(second, right, 0, right, bottom);
    line(second, 0, bottom, right, bottom);
    break;
  // Two outlines one pixel apart form a groove or a ridge. With a one-pixel pen drawRect reaches
  // one pixel past its width: for a width of 50 the first covers columns 0 to 48 and the second 1
  // to 49, which stays inside the control.
  case bsFrame:
    painter.setPen(first);
    painter.drawRect(0, 0, right - 1, bottom - 1);
    painter.setPen(second);
    painter.drawRect(1, 1, right - 1, bottom - 1);
    break;
  case bsTopLine:
    line(first, 0, 0, right, 0);
    line(second, 0, 1, right, 1);
    break;
  // The pair of lines ends on the last row: a height of 20 puts the first colour on row 18 and the
  // second on row 19.
  case bsBottomLine:
    line(first, 0, bottom - 1, right, bottom - 1);
    line(second, 0, bottom, right, bottom);
    break;
  case bsLeftLine:
    line(first, 0, 0, 0, bottom);
    line(second, 1, 0, 1, bottom);
    break;
  case bsRightLine:
    line(first, right - 1, 0, right - 1, bottom);
    line(second, right, 0, right, bottom);
    break;
  case bsSpacer: break;
  }
}

// --- TImage ------------------------------------------------------------------------------

const TClassInfo &TImage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TImage, TControl>("TImage");
  return info;
}

TImage::TImage(TComponent *owner)
    : TControl(owner, std::make_unique<TPaintedWidget<TImage>>()), picture_(std::make_unique<TPicture>()) {
  PaintedOf(*this).control = this;
}

TImage::~TImage() { PaintedOf(*this).control = nullptr; }

// The control keeps its own TPicture and takes over the content, so a pointer got from Picture()
// stays valid; null empties the picture.
void TImage::SetPicture(TPicture *value) {
  if (value)
    picture_->Assign(value);
  else
    picture_->SetGraphic(std::unique_ptr<TGraphic>());
  Changed();
}

void TImage::SetAutoSize(bool value) {
  autoSize_ = value;
  Changed();
}

void TImage::SetCenter(bool value) {
  center_ = value;
  Changed();
}

void TImage::SetStretch(bool value) {
  stretch_ = value;
  Changed();
}

// An empty picture leaves the bounds alone, so clearing an auto-sized image does not shrink it to
// nothing. A 32 by 16 picture makes the control 32 by 16 with its top left corner in place.
void TImage::Changed() {
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
  Widget().update();
}

void TImage::Paint(QPainter &painter) {
  TGraphic *graphic = picture_->Graphic();
  if (!graphic || graphic->Width() <= 0 || graphic->Height() <= 0)
    return;
  // Stretch wins over Center when both are set. Centring a graphic 40 wide in a control 100 wide
  // gives left 30 and right 70; one 160 wide gives -30 and 130, so both sides are cut evenly.
  TRect rect = Rect(0, 0, graphic->Width(), graphic->Height());
  if (stretch_)
    rect = Rect(0, 0, Width(), Height());
  else if (center_)
    rect = Rect((Width() - graphic->Width()) / 2, (Height() - graphic->Height()) / 2,
                (Width() + graphic->Width()) / 2, (Height() + graphic->Height()) / 2);
  // The canvas is built for this one call, because the painter it draws through is valid only
  // during the paint.
  TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(*painter.device(), false)));
  // Painting runs inside Qt's event loop, which no error may reach.
  try {
    graphic->Draw(canvas, rect);
  } catch (const std::exception &e) {
    ReportEventError(QString::fromUtf8(e.what()));
  }
}

// --- TCheckListBox -----------------------------------------------------------------------

const TClassInfo &TCheckListBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCheckListBox, TWinControl>("TCheckListBox");
  return info;
}

TCheckListBox::TCheckListBox(TComponent *owner)
    : TWinControl(owner, std::make_unique<QListWidget>()), items_(std::make_unique<TStringList>()) {
  SetColor(clWindow);
  items_->SetOnChange([this](TObject *) { Fill(); });
}

// The callback captures this, so it is removed before the list and the rest of the control are
// destroyed.
TCheckListBox::~TCheckListBox() { items_->SetOnChange(nullptr); }

TStrings *TCheckListBox::Items() const { return items_.get(); }
void TCheckListBox::SetItems(TStrings *value) {
  if (value)
    items_->Assign(*value);
}

// Rebuilds the rows from the strings. The states must be collected before clear(), which deletes
// the row items that hold them.
void TCheckListBox::Fill() {
  auto &list = static_cast<QListWidget &>(Widget());
  // Keeps the rebuild from being signalled as if the user had changed the list.
  const QSignalBlocker blocker(&list);
  // Lines that stay keep their check marks.
  std::vector<Qt::CheckState> states;
  for (int i = 0; i < list.count(); ++i)
    states.push_back(list.item(i)->checkState());
  list.clear();
  for (int i = 0; i < items_->Count(); ++i) {
    // Passing the list to the constructor appends the row and gives the list its ownership.
    auto *item = new QListWidgetItem(items_->Strings(i), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | (allowGrayed_ ? Qt::ItemIsUserTristate : Qt::NoItemFlags));
    item->setCheckState(size_t(i) < states.size() ? states[size_t(i)] : Qt::Unchecked);
  }
}

int TCheckListBox::ItemIndex() const { return static_cast<QListWidget &>(Widget()).currentRow(); }
// An index past the last row selects nothing, just as -1 does.
void TCheckListBox::SetItemIndex(int value) {
  auto &list = static_cast<QListWidget &>(Widget());
  list.setCurrentRow(value < list.count() ? value : -1);
}

// The third state is a flag on each row, so the rows are built anew to take it on.
void TCheckListBox::SetAllowGrayed(bool value) {
  allowGrayed_ = value;
  Fill();
}

bool TCheckListBox::Sorted() const { return items_->Sorted(); }
void TCheckListBox::SetSorted(bool value) { items_->SetSorted(value); }

// The check is made against the strings, yet callers then read the widget's row; this relies on
// Fill making one row for each string.
void TCheckListBox::CheckIndex(int index) const {
  if (index < 0 || index >= items_->Count())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
}

int TCheckListBox::State(int index) const {
  CheckIndex(index);
  switch (static_cast<QListWidget &>(Widget()).item(index)->checkState()) {
  case Qt::Checked: return 1;
  case Qt::PartiallyChecked: return 2;
  default: return 0;
  }
}

// Values other than 1 and 2 mean unchecked. Gray can be set here even when AllowGrayed is off, as
// that flag limits only the user's clicks.
void TCheckListBox::SetState(int index, int value) {
  CheckIndex(index);
  static_cast<QListWidget &>(Widget()).item(index)->setCheckState(value == 1   ? Qt::Checked
                                                                   : value == 2 ? Qt::PartiallyChecked
                                                                                : Qt::Unchecked);
}

// A grayed line counts as not checked, since its state is 2.
bool TCheckListBox::Checked(int index) const { return State(index) == 1; }
void TCheckListBox::SetChecked(int index, bool value) { SetState(index, value ? 1 : 0); }

// --- TDateTimePicker ---------------------------------------------------------------------

const TClassInfo &TDateTimePicker::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TDateTimePicker, TWinControl>("TDateTimePicker");
  return info;
}

TDateTimePicker::TDateTimePicker(TComponent *owner)
    : TWinControl(owner, std::make_unique<TDateTimeEditWidget>()), date_(QDate::currentDate()),
      time_(QTime::currentTime()) {
  auto &edit = static_cast<QDateTimeEdit &>(Widget());
  edit.setDateTime(QDateTime(date_, time_));
  // Connected after the first setDateTime, so only later changes are heard. Just the part being
  // edited is taken over; the other field keeps its value whatever the widget holds for it.
  QObject::connect(&edit, &QDateTimeEdit::dateTimeChanged, &edit, [this](const QDateTime &value) {
    if (kind_ == dtkDate)
      date_ = value.date();
    else
      time_ = value.time();
  });
  SetColor(clWindow);
  ApplyFormat();
}

// The connection names the edit as sender and receiver and would last as long as the widget, while
// its lambda writes fields of this object; it has to go first.
TDateTimePicker::~TDateTimePicker() { QObject::disconnect(&Widget(), nullptr, &Widget(), nullptr); }

// Counts whole days from day zero: 1 January 1900 gives 2.
TDateTime TDateTimePicker::Date() const { return double(kDayZero.daysTo(date_)); }

// The time of day is dropped: 2.75 becomes day 2, 1 January 1900.
void TDateTimePicker::SetDate(TDateTime value) {
  date_ = kDayZero.addDays(qint64(std::floor(value)));
  static_cast<QDateTimeEdit &>(Widget()).setDate(date_);
}

TDateTime TDateTimePicker::Time() const { return time_.msecsSinceStartOfDay() / 86400000.0; }

// Uses only the fraction: 0.75 is 64800000 milliseconds, 18:00. A fraction just below 1 can round
// up to 86400000, which is no valid time of day; the remainder turns it into midnight.
void TDateTimePicker::SetTime(TDateTime value) {
  const double fraction = std::abs(value - std::trunc(value));
  time_ = QTime::fromMSecsSinceStartOfDay(int(std::lround(fraction * 86400000.0)) % 86400000);
  static_cast<QDateTimeEdit &>(Widget()).setTime(time_);
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value) {
  dateFormat_ = value;
  ApplyFormat();
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
  kind_ = value;
  ApplyFormat();
}

namespace {

// The program's short date in the widget's pattern letters, so that the picker
// shows a date as DateToStr writes it and takes one typed that way (a locale's
// own short format may spell the month, which digits typed into it cannot fill).
QString ShortDateDisplayFormat() {
  QString result;
  for (QChar c : FormatSettings().ShortDateFormat) {
    const QChar letter = c.toLower();
    if (letter == 'd' || letter == 'y')
      result += letter;
    else if (letter == 'm')
      result += 'M';
    else if (c != '\'' && c != '"')
      result += c.isLetter() ? '\'' + QString(c) + '\'' : QString(c);
  }
  return result;
}

} // namespace

// The date format has no effect while a time is shown, but it is kept and applies once the kind is
// a date again. The program's short date is read at this moment, so a later change shows only
// after the next call.
void TDateTimePicker::ApplyFormat() {
  auto &edit = static_cast<QDateTimeEdit &>(Widget());
  const QLocale locale = edit.locale();
  if (kind_ == dtkTime)
    edit.setDisplayFormat(locale.timeFormat(QLocale::ShortFormat));
  else if (dateFormat_ == dfLong)
    edit.setDisplayFormat(locale.dateFormat(QLocale::LongFormat));
  else
    edit.setDisplayFormat(ShortDateDisplayFormat());
  edit.setCalendarPopup(kind_ == dtkDate);
}

void TDateTimePicker::SetOnChange(TNotifyEvent handler) { Events().SetOnChange(std::move(handler)); }
