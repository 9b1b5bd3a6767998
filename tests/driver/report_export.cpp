/*
 * Writes a prepared report to a file through one export filter, picked by format name from a fixed
 * table. The table serves three callers' needs: the names for the usage text, the check of a name,
 * and the factory that makes a fresh filter for each export. ExportPreparedReport silences the
 * filter, names the file, applies the caller's options in their order and hands the filter to the
 * report's preview pages. Each failure it detects prints a line on standard error and gives 7.
 */
#include "report_export.h"

#include "export/dot_matrix/dmp_export.h"
#include "export/html/html_export.h"
#include "export/image/image_export.h"
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "export/xlsx/xls_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "report/components/xml_serializer.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/xml/xml_escape.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using TFilterFactory = std::function<std::unique_ptr<TqlxCustomExportFilter>()>;

struct TExportFormat {
  const char *name;
  TFilterFactory make;
};

// One function per filter class, all with the same signature, so that the table can hold them side
// by side.
template <typename T> std::unique_ptr<TqlxCustomExportFilter> Make() {
  return std::make_unique<T>(TqlxCustomExportFilter::Unregistered{});
}

// The dot-matrix export writes the file given instead of printing.
std::unique_ptr<TqlxCustomExportFilter> MakeDotMatrix() {
  auto filter = std::make_unique<TqlxDotMatrixExport>(TqlxCustomExportFilter::Unregistered{});
  filter->SetSaveToFile(true);
  return filter;
}

// The order here is the order in the usage text: pdf|xml|xlsx|html|jpeg|txt|dmp.
const TExportFormat kFormats[] = {
    {"pdf", Make<TqlxPDFExport>},
    {"xml", Make<TqlxXMLExport>},
    {"xlsx", Make<TqlxXLSExport>},
    {"html", Make<TqlxHTMLExport>},
    {"jpeg", Make<TqlxJPEGExport>},
    {"txt", Make<TqlxTXTExport>},
    {"dmp", MakeDotMatrix},
};

const TExportFormat *FindFormat(const QString &name) {
  // The match is exact and case-sensitive: "PDF" does not find "pdf". An unknown name gives
  // nullptr.
  for (const TExportFormat &format : kFormats)
    if (name == format.name)
      return &format;
  return nullptr;
}

void PrintError(const QString &text) {
  const QByteArray bytes = (text + '\n').toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

// Sets the published properties as a template's attributes set them, so that
// enumerations, sets and Booleans take their names; false on the first refusal.
bool ApplyOptions(TqlxCustomExportFilter &filter, const QList<std::pair<QString, QString>> &options) {
  for (const auto &[name, value] : options) {
    const TPropInfo *property = filter.ClassInfo()->FindProperty(name);
    if (!property) {
      PrintError("cannot export: " + QString(filter.ClassInfo()->ClassName()) + " has no option \"" + name + "\"");
      return false;
    }
    // A new serializer for each option, so that the errors counted below belong to this option
    // alone.
    TqlxXMLSerializer serializer;
    // As in a template of today's format, the value is UTF-8 and keeps every character.
    serializer.SetOldFormat(false);
    // The value stands between quotes in attribute text, as in Name="value", hence the escaping.
    const AnsiString attribute = name.toStdString() + "=\"" + XMLEscape(value.toUtf8().toStdString()) + "\"";
    serializer.XMLToProps(attribute, &filter);
    if (serializer.Errors().Count() > 0) {
      PrintError("cannot export: option \"" + name + "\": " + serializer.Errors().Text().trimmed());
      return false;
    }
  }
  return true;
}

} // namespace

QString ExportFormatNames() {
  QStringList names;
  for (const TExportFormat &format : kFormats)
    names << format.name;
  return names.join('|');
}

bool IsExportFormat(const QString &format) { return FindFormat(format) != nullptr; }

// The format must be one that IsExportFormat accepts, as the result of the lookup is used without
// a test.
int ExportPreparedReport(TqlxReport &report, const QString &format, const QString &fileName,
                         const QList<std::pair<QString, QString>> &options) {
  std::unique_ptr<TqlxCustomExportFilter> filter = FindFormat(format)->make();
  filter->SetShowDialog(false);
  filter->SetShowProgress(false);
  filter->SetFileName(fileName);
  if (!ApplyOptions(*filter, options))
    return 7;
  // Messages left from before are dropped, so that the count after the export speaks for this
  // export only.
  report.Errors().Clear();
  bool exported = false;
  try {
    exported = report.PreviewPages()->ExportTo(filter.get());
  } catch (const std::exception &e) {
    PrintError("cannot export \"" + fileName + "\": " + QString::fromUtf8(e.what()));
    return 7;
  }
  // Either sign means failure: an export that returned true but logged an error also gives 7.
  if (!exported || report.Errors().Count() > 0) {
    PrintError("cannot export \"" + fileName + "\": " +
               (report.Errors().Count() > 0 ? report.Errors().Text().trimmed() : QString("the export failed")));
    return 7;
  }
  return 0;
}
