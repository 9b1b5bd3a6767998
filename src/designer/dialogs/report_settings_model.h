// The decisions of the report settings dialog: the printer list, the print
// and engine options, the password, inheritance from a base template and the
// report's description. Every field is checked before anything is stored.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TPicture;
class TqlxCustomDesigner;
class TqlxReport;

// The templates of a folder (empty: the program's), sorted, with full paths.
QStringList TemplateFilesIn(const QString &folder);
// The designer component's template folder; empty without a component.
QString DesignerTemplateFolder();
// Makes folder the designer component's template folder.
void SetDesignerTemplateFolder(const QString &folder);

class TqlxReportSettingsModel {
public:
  enum TInheritance { inDontChange, inDetach, inInherit };
  struct PrinterEntry {
    QString Name;    // what Printer stores: "Default" for the first entry, in any language
    QString Caption; // what the list shows: the language's "Default", or the name "on" its port
  };

  // templates: the template files with their full paths, as the designer lists them.
  TqlxReportSettingsModel(TqlxReport &report, const QStringList &templates);
  ~TqlxReportSettingsModel();

  // --- General ----------------------------------------------------------------------
  const std::vector<PrinterEntry> &Printers() const { return printers_; }
  // The chosen entry: the report's printer when listed, the first ("Default") otherwise.
  int PrinterIndex = 0;
  QString Copies;
  bool Collate = false, DoublePass = false, PrintIfEmpty = false;
  QString Password;

  // --- Inheritance ------------------------------------------------------------------
  // "This report is inherited from base report: ..." or "This report is not inherited.".
  QString InheritanceState() const;
  // Detaching needs a base report.
  bool CanDetach() const;
  const QStringList &Templates() const { return templates_; }
  // The file names without folder, for the list.
  QStringList TemplateCaptions() const;
  // Takes another folder's templates (a folder that does not exist changes nothing).
  void SetTemplates(const QStringList &templates) { templates_ = templates; }
  TInheritance Inheritance = inDontChange;
  int TemplateIndex = -1;

  // --- Description ------------------------------------------------------------------
  QString Name, Author, Description, VersionMajor, VersionMinor, VersionRelease, VersionBuild;
  // A copy of the report's picture, which the dialog's Browse replaces.
  TPicture &Picture() { return *picture_; }
  // Both dates in the user's date-time format.
  QString Created, Modified;

  // Why OK is refused (Copies is no whole number of 1 or more); empty when it may close.
  QString InputError() const;
  // Stores every value (nothing with a bad number: EConvertError); inheritance
  // changes go through the designer, which
  // suspends editing and reloads the report (also when inheriting failed).
  void Apply(TqlxCustomDesigner *designer);

private:
  // Copies as a number; EConvertError when it is none or below 1.
  int CheckedCopies() const;

  TqlxReport &report_;
  std::vector<PrinterEntry> printers_;
  QStringList templates_;
  std::unique_ptr<TPicture> picture_;
};
