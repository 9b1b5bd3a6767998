// The page settings dialog's fields and what OK does with them.
#include "engine/dialogs/page_settings_model.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"
#include "report/text/number_text.h"

TqlxPageSettingsModel::TqlxPageSettingsModel(TqlxReportPage &page, TqlxCustomPrinter &printer, int units)
    : page_(page), printer_(printer), units_(units), papers_(PrinterPaperChoices(printer)) {
  paperIndex_ = IndexOfPaperChoice(papers_, page.PaperSize());
  if (paperIndex_ < 0)
    paperIndex_ = IndexOfPaperChoice(papers_, CustomPaperSize);
  Width = Show(width_, page.PaperWidth());
  Height = Show(height_, page.PaperHeight());
  landscape_ = page.Orientation() == poLandscape;
  LeftMargin = Show(left_, page.LeftMargin());
  RightMargin = Show(right_, page.RightMargin());
  TopMargin = Show(top_, page.TopMargin());
  BottomMargin = Show(bottom_, page.BottomMargin());
}

int TqlxPageSettingsModel::StoredUnits(const TqlxReport &report) {
  std::unique_ptr<TCustomIniFile> store = report.OpenSettingsStore();
  return store ? store->ReadInteger(QStringLiteral("Form4.TqlxDesignerForm"), QStringLiteral("Units"), 0) : 0;
}

QString TqlxPageSettingsModel::UnitText() const {
  return qlxResources().Get(units_ == muInches ? QStringLiteral("uInch") : QStringLiteral("uCm"));
}

// Pixels and characters are shown as centimetres; so is a unit the settings
// should not hold, rather than sizes of 0 that OK would write onto the page.
double TqlxPageSettingsModel::ToUnits(double millimetres) const {
  return units_ == muInches ? millimetres / 25.4 : millimetres / 10;
}

double TqlxPageSettingsModel::FromUnits(double value) const { return units_ == muInches ? value * 25.4 : value * 10; }

void TqlxPageSettingsModel::ChoosePaper(int index) {
  if (index < 0 || index >= int(papers_.size()))
    return;
  paperIndex_ = index;
  const int paper = papers_[index].number;
  double width = 0, height = 0;
  if (paper == CustomPaperSize) {
    // The custom paper needs the typed size; the check on OK reports a bad one.
    if (!IsFloatText(Width) || !IsFloatText(Height))
      return;
    width = Read(width_, Width);
    height = Read(height_, Height);
  }
  printer_.SelectPaper(paper, landscape_, width, height);
  Width = Show(width_, printer_.PaperWidth());
  Height = Show(height_, printer_.PaperHeight());
}

void TqlxPageSettingsModel::ChooseOrientation(bool landscape) {
  landscape_ = landscape;
  ChoosePaper(paperIndex_);
}

void TqlxPageSettingsModel::SizeTyped() {
  const int custom = IndexOfPaperChoice(papers_, CustomPaperSize);
  if (custom >= 0)
    paperIndex_ = custom;
}

QString TqlxPageSettingsModel::InputError() const {
  for (const QString *field : {&Width, &Height, &LeftMargin, &TopMargin, &RightMargin, &BottomMargin}) {
    try {
      StrToFloatAny(*field);
    } catch (const EConvertError &error) {
      return error.Message();
    }
  }
  // A report built on a page without room has no pages left to set up again.
  return PaperRoomError(Read(width_, Width), Read(height_, Height), Read(left_, LeftMargin), Read(right_, RightMargin),
                        Read(top_, TopMargin), Read(bottom_, BottomMargin));
}

void TqlxPageSettingsModel::Apply() {
  // Every field is read before the page changes, so a bad one changes nothing.
  const double width = Read(width_, Width), height = Read(height_, Height);
  const double left = Read(left_, LeftMargin), right = Read(right_, RightMargin);
  const double top = Read(top_, TopMargin), bottom = Read(bottom_, BottomMargin);
  page_.SetOrientation(landscape_ ? poLandscape : poPortrait);
  page_.SetPaperWidth(width);
  page_.SetPaperHeight(height);
  page_.SetPaperSize(paperIndex_ >= 0 ? papers_[paperIndex_].number : CustomPaperSize);
  page_.SetLeftMargin(left);
  page_.SetRightMargin(right);
  page_.SetTopMargin(top);
  page_.SetBottomMargin(bottom);
  page_.ArrangeChildren();
}

QString TqlxPageSettingsModel::Shown(double millimetres) const { return FloatToStrShort(ToUnits(millimetres)); }

double TqlxPageSettingsModel::Typed(const QString &text) const { return FromUnits(StrToFloatAny(text)); }

QString TqlxPageSettingsModel::Show(TqlxShownLength &shown, double millimetres) const {
  shown = {Shown(millimetres), millimetres};
  return shown.text;
}

double TqlxPageSettingsModel::Read(const TqlxShownLength &shown, const QString &text) const {
  return shown.Read(text, [this](const QString &typed) { return Typed(typed); });
}
