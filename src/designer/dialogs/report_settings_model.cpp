// The report settings dialog's decisions.
#include "designer/dialogs/report_settings_model.h"

#include "platform/graphics/picture.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/resources/resources.h"

#include "designer/settings/designer_component.h"
#include "designer/settings/template_list.h"

#include <QCoreApplication>
#include <QFileInfo>

QStringList TemplateFilesIn(const QString &folder) {
  TStringList list;
  GetTemplateList(folder, DesignerTemplateExtension(), QCoreApplication::applicationDirPath(), list);
  QStringList files;
  for (int i = 0; i < list.Count(); ++i)
    files << list.Strings(i);
  // Sorted without regard to case, so "b.x" comes before "C.x". TemplateIndex refers to positions
  // in the list handed to the model, so that order must not change while an index is held.
  files.sort(Qt::CaseInsensitive);
  return files;
}

QString DesignerTemplateFolder() { return CurrentDesigner() ? CurrentDesigner()->TemplateDir() : QString(); }

void SetDesignerTemplateFolder(const QString &folder) {
  if (CurrentDesigner())
    CurrentDesigner()->SetTemplateDir(folder);
}

TqlxReportSettingsModel::TqlxReportSettingsModel(TqlxReport &report, const QStringList &templates)
    : report_(report), templates_(templates), picture_(std::make_unique<TPicture>()) {
  // The default entry always takes position 0, ahead of the installed printers, and PrinterIndex
  // counts it.
  printers_.push_back({kDefaultPrinterName, qlxResources().Get("prDefault")});
  TqlxPrinters &printers = SharedPrinters();
  for (int i = 0; i < printers.Count(); ++i) {
    TqlxCustomPrinter *printer = printers.Items(i);
    const QString name = printer->PrinterName();
    const QString port = printer->PortName();
    printers_.push_back({name, port.isEmpty() ? name : name + " " + qlxResources().Get("rePrnOnPort") + " " + port});
  }
  const TqlxPrintOptions &print = *report.PrintOptions();
  // Starts behind the default entry, so a printer that is not listed leaves PrinterIndex at 0.
  // There is no break: of two entries with the same name, the later one is chosen.
  for (size_t i = 1; i < printers_.size(); ++i)
    if (printers_[i].Name == print.Printer())
      PrinterIndex = int(i);
  Copies = QString::number(print.Copies());
  Collate = print.Collate();
  DoublePass = report.EngineOptions().DoublePass();
  PrintIfEmpty = report.EngineOptions().PrintIfEmpty();

  const TqlxReportOptions &options = *report.ReportOptions();
  Password = options.Password();
  Name = options.Name();
  Author = options.Author();
  Description = options.Description()->Text();
  // Copied, so replacing the picture in the dialog does not touch the report before Apply.
  picture_->Assign(options.Picture());
  VersionMajor = options.VersionMajor();
  VersionMinor = options.VersionMinor();
  VersionRelease = options.VersionRelease();
  VersionBuild = options.VersionBuild();
  // For display only; Apply writes neither date back.
  Created = DateTimeToStr(options.CreateDate());
  Modified = DateTimeToStr(options.LastChange());
}

TqlxReportSettingsModel::~TqlxReportSettingsModel() = default;

QString TqlxReportSettingsModel::InheritanceState() const {
  if (!CanDetach())
    return qlxResources().Get("riNotInherited");
  return qlxResources().Get("riInherited").replace("%s", report_.ParentReport());
}

// A parent name made only of blanks counts as none.
bool TqlxReportSettingsModel::CanDetach() const { return !report_.ParentReport().trimmed().isEmpty(); }

QStringList TqlxReportSettingsModel::TemplateCaptions() const {
  QStringList captions;
  for (const QString &file : templates_)
    captions << QFileInfo(file).fileName();
  return captions;
}

// Shared by InputError and Apply, so both refuse the same input: "0" parses but is below 1, and
// text that is no number fails in StrToInt.
int TqlxReportSettingsModel::CheckedCopies() const {
  const int copies = StrToInt(Copies);
  // A print run makes at least one copy, and the print dialog offers no fewer.
  if (copies < 1)
    throw EConvertError(QStringLiteral("The number of copies must be 1 or more."));
  return copies;
}

QString TqlxReportSettingsModel::InputError() const {
  try {
    CheckedCopies();
  } catch (const Exception &error) {
    return error.Message();
  }
  return {};
}

// Stores the print and engine options and the password first, then changes the inheritance, then
// writes the description fields. The designer may be null; the report is then changed without
// suspending or reloading anything.
void TqlxReportSettingsModel::Apply(TqlxCustomDesigner *designer) {
  // Checked first: a bad number stores nothing at all.
  const int copies = CheckedCopies();
  TqlxPrintOptions &print = *report_.PrintOptions();
  // An index outside the list leaves the report's printer as it was.
  if (PrinterIndex >= 0 && PrinterIndex < int(printers_.size())) {
    print.SetPrinter(printers_[size_t(PrinterIndex)].Name);
    report_.SelectPrinter();
  }
  print.SetCollate(Collate);
  print.SetCopies(copies);
  report_.EngineOptions().SetDoublePass(DoublePass);
  report_.EngineOptions().SetPrintIfEmpty(PrintIfEmpty);
  TqlxReportOptions &options = *report_.ReportOptions();
  options.SetPassword(Password);

  // Inheriting needs a valid template: inInherit with TemplateIndex -1 leaves the inheritance
  // untouched, and the designer is neither suspended nor reloaded.
  const bool inherit = Inheritance == inInherit && TemplateIndex >= 0 && TemplateIndex < templates_.size();
  if (Inheritance == inDetach || inherit) {
    if (designer)
      designer->SuspendEditing();
    try {
      // Runs for both choices: detaching ends here, while inheriting first drops the old parent
      // and then takes the template.
      report_.SetParentReport(QString());
      if (inherit)
        report_.InheritFrom(templates_.at(TemplateIndex));
    } catch (...) {
      // Editing was suspended above, so the designer gets the report back before the error goes on
      // to the caller. The description fields below are not stored in that case.
      if (designer)
        designer->LoadReportIntoDesigner();
      throw;
    }
    if (designer)
      designer->LoadReportIntoDesigner();
  }

  // Written after the inheritance step, so InheritFrom cannot overwrite what the dialog holds for
  // these fields.
  options.SetName(Name);
  options.SetAuthor(Author);
  options.Description()->SetText(Description);
  options.SetPicture(picture_.get());
  options.SetVersionMajor(VersionMajor);
  options.SetVersionMinor(VersionMinor);
  options.SetVersionRelease(VersionRelease);
  options.SetVersionBuild(VersionBuild);
}
