// qx-report, the report test driver: loads one template and writes it back;
// the tests and benchmarks run it.
//
//   qx-report TEMPLATE [--password P] [--resave OUT.qx3 [--compress] [--encrypt PASSWORD]] [--errors]
//             [--set NAME=VALUE]... [--calc EXPRESSION]... [--dialogs ok|cancel]
//             [--data NAME=FILE]... [--sort NAME=FIELD,-FIELD...]... [--connection NAME=STRING]... [--scan]
//   qx-report TEMPLATE [...] [--file-cache] [--prepared OUT.qp3 [--compress]] [--dump]
//   qx-report --load-prepared IN.qp3 [--prepared OUT.qp3 [--compress]] [--dump]
//   qx-report TEMPLATE|--load-prepared IN.qp3 [...] --export FORMAT OUT [--option NAME=VALUE]... [--export-threads N]
//   qx-report --dump-data FILE
//   qx-report TEMPLATE|--load-prepared IN.qp3 [...] --preview
//   qx-report TEMPLATE [...] --design
//
// Nothing is asked of a user: P answers the template's password questions, and
// an encrypted or password-protected template without --password cannot be
// loaded. --resave writes the template to OUT.qx3 with exactly the layers the
// options name (gzip with --compress, "rij" with --encrypt; neither otherwise).
// --errors prints the report's error lines of the load, one a line, to standard
// output. --set makes the text VALUE the report variable NAME after loading.
// With --calc or --dialogs the report's script is compiled next. --calc then
// prints the value of each expression as the report evaluates it, one a line.
// --dialogs then shows each dialog page of the template modally, in page order,
// answered with that modal result, and prints the page's name and the result it
// gave, one line each ("DialogPage1 1"). --load-prepared reads a prepared
// report instead of a template; otherwise --prepared and --dump first build the
// template's prepared pages; with --file-cache the build runs with the engine
// option UseFileCache on, which a host sets and a template cannot (finished
// pages go to a swap file once the store outgrows MaxMemSize). --prepared
// writes the report's prepared pages to OUT.qp3 (gzip-compressed with
// --compress); --dump prints them as text (DumpPreparedPages). --export FORMAT
// OUT exports the prepared pages through the export filter of that format
// (pdf, xml, html, jpeg) without its dialog,
// after --option has set the filter's published properties by name, as a
// template's attributes would; --export-threads N sets how many threads the
// export may use beside its own (the prepared pages' ExportThreads). As in the designer's preview, the
// report keeps its forms (engine option DestroyForms off) for the dialog pages,
// so that the events of the pages and their controls run their procedures of
// the compiled script although no report is built. --data attaches the
// client-data-set packet FILE (.cds or .xml) as the report data set NAME before
// the template loads, as the shell's sample tables are. --sort sorts the table
// NAME of --data by the fields (most significant first, "-" before a name for
// descending) as title clicks in the table editor's grid do, so the report
// reads it in that order. --connection sets the connection string (DatabaseName) of
// the template's database object NAME after it loads. --scan prints what the
// template scanner finds: a line per data set, then a line per field, indented
// by two blanks, with its kind ("text" or "number"). --dump-data prints the
// packet's current view and nothing else: a line per field (name, type, size),
// then a line per record with each field's AsString text (under the fixed
// English format settings) with "\\", "\r", "\n", "\t" and "\xNN" for
// backslashes and control characters, "<blob N bytes crc32 XXXXXXXX>" for a
// binary blob or graphic and "<null>" for a null, the items of a line separated
// by tabs. --preview opens the prepared pages in the preview window as the
// report shows them (a person answers the template's dialog pages before the
// build unless --dialogs does) and --design opens the template in the designer window,
// both with the program's export filters registered (as their preview lists
// them) and modally with real message boxes and dialogs; the driver exits when the
// window closes. They are how a person looks at a report through the driver.
// Exit codes:
// 0 success, 1 usage, 2 the template or a packet cannot be loaded (the reason
// on standard error), 3 the copy cannot be written, 4 the script, an expression
// or a dialog page fails (its error text on standard error), 5 the prepared
// pages cannot be read, written or dumped, 6 the report cannot be built (its
// error lines on standard error), 7 the export fails or an option is refused.
#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/printer_properties_dialog.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/printing/printer_device.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/variant.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "engine/prepared/page_dump.h"
#include "shell/grid/zr_grid.h"
#include "shell/main_form_components.h"

#include <QHash>
#include "report/document/custom_preview_pages.h"
#include "shell/template_scanner.h"
#include "report_export.h"
#include "runtime_dir.h"
#include "startup/startup.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <zlib.h>

namespace {

void PrintTo(std::FILE *stream, const QString &text) {
  const QByteArray bytes = (text + '\n').toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

struct TOptions {
  QString templateName;
  std::optional<QString> password;
  QString resaveName;
  bool compress = false;
  std::optional<QString> encrypt;
  bool errors = false;
  QList<std::pair<QString, QString>> variables;
  QStringList expressions;
  // The modal result every dialog page is answered with; none: pages are not shown.
  std::optional<int> dialogs;
  QString loadPreparedName;
  QString preparedName;
  bool fileCache = false;
  // Threads an export may use beside the main one; none given: the machine's choice.
  std::optional<int> exportThreads;
  bool dump = false;
  QString exportFormat, exportName;
  QList<std::pair<QString, QString>> exportOptions;
  // Sample tables: user name and packet file.
  QList<std::pair<QString, QString>> data;
  // Sorts of sample tables: user name and fields.
  QHash<QString, QString> sorts;
  QList<std::pair<QString, QString>> connections;
  bool scan = false;
  QString dumpData;
  bool preview = false;
  bool design = false;
};

// The options that open a window for a person rather than run headless.
bool OpensWindow(int argc, char **argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--preview") == 0 || std::strcmp(argv[i], "--design") == 0)
      return true;
  return false;
}

std::optional<TOptions> ParseArguments(const QStringList &arguments) {
  TOptions options;
  for (int i = 1; i < arguments.size(); ++i) {
    const QString &argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--password" && hasValue)
      options.password = arguments[++i];
    else if (argument == "--resave" && hasValue)
      options.resaveName = arguments[++i];
    else if (argument == "--compress")
      options.compress = true;
    else if (argument == "--encrypt" && hasValue)
      options.encrypt = arguments[++i];
    else if (argument == "--errors")
      options.errors = true;
    else if (argument == "--set" && hasValue && arguments[i + 1].contains('=')) {
      const QString assignment = arguments[++i];
      const qsizetype equals = assignment.indexOf('=');
      options.variables.append({assignment.left(equals), assignment.mid(equals + 1)});
    } else if (argument == "--calc" && hasValue)
      options.expressions << arguments[++i];
    else if (argument == "--dialogs" && hasValue && (arguments[i + 1] == "ok" || arguments[i + 1] == "cancel"))
      options.dialogs = arguments[++i] == "ok" ? mrOk : mrCancel;
    else if (argument == "--load-prepared" && hasValue)
      options.loadPreparedName = arguments[++i];
    else if (argument == "--prepared" && hasValue)
      options.preparedName = arguments[++i];
    else if (argument == "--file-cache")
      options.fileCache = true;
    else if (argument == "--export-threads" && hasValue && arguments[i + 1].toInt() >= 0 &&
             arguments[i + 1] == QString::number(arguments[i + 1].toInt()))
      options.exportThreads = arguments[++i].toInt();
    else if (argument == "--dump")
      options.dump = true;
    else if (argument == "--export" && i + 2 < arguments.size() && IsExportFormat(arguments[i + 1])) {
      options.exportFormat = arguments[++i];
      options.exportName = arguments[++i];
    } else if (argument == "--option" && hasValue && arguments[i + 1].indexOf('=') > 0) {
      const QString assignment = arguments[++i];
      const qsizetype equals = assignment.indexOf('=');
      options.exportOptions.append({assignment.left(equals), assignment.mid(equals + 1)});
    }
    else if (argument == "--data" && hasValue && arguments[i + 1].indexOf('=') > 0) {
      const QString assignment = arguments[++i];
      const qsizetype equals = assignment.indexOf('=');
      options.data.append({assignment.left(equals), assignment.mid(equals + 1)});
    } else if (argument == "--connection" && hasValue && arguments[i + 1].indexOf('=') > 0) {
      const QString assignment = arguments[++i];
      const qsizetype equals = assignment.indexOf('=');
      options.connections.append({assignment.left(equals), assignment.mid(equals + 1)});
    } else if (argument == "--scan")
      options.scan = true;
    else if (argument == "--sort" && hasValue && arguments[i + 1].indexOf('=') > 0) {
      const QString assignment = arguments[++i];
      const qsizetype equals = assignment.indexOf('=');
      options.sorts.insert(assignment.left(equals), assignment.mid(equals + 1));
    } else if (argument == "--dump-data" && hasValue)
      options.dumpData = arguments[++i];
    else if (argument == "--preview")
      options.preview = true;
    else if (argument == "--design")
      options.design = true;
    else if (argument.startsWith("--") || !options.templateName.isEmpty())
      return std::nullopt;
    else
      options.templateName = argument;
  }
  if (!options.dumpData.isEmpty())
    return options.templateName.isEmpty() && options.loadPreparedName.isEmpty() ? std::optional(options) : std::nullopt;
  if (options.templateName.isEmpty() == options.loadPreparedName.isEmpty())
    return std::nullopt;
  if (options.encrypt && options.resaveName.isEmpty())
    return std::nullopt;
  if (options.compress && options.resaveName.isEmpty() && options.preparedName.isEmpty())
    return std::nullopt;
  if (!options.exportOptions.isEmpty() && options.exportFormat.isEmpty())
    return std::nullopt;
  if (options.design && options.templateName.isEmpty())
    return std::nullopt;
  return options;
}

// 4 when the report's script does not compile or an object cannot be made
// ready for it (a database that does not connect).
int CompileScript(TqlxReport &report) {
  try {
    if (report.CompileScript())
      return 0;
    PrintTo(stderr, report.Errors().Text().trimmed());
  } catch (const std::exception &e) {
    PrintTo(stderr, QString::fromUtf8(e.what()));
  }
  return 4;
}

// The values of expressions as the report evaluates them.
int PrintExpressions(TqlxReport &report, const QStringList &expressions) {
  for (const QString &expression : expressions) {
    try {
      PrintTo(stdout, VarToStr(report.Calc(expression)));
    } catch (const std::exception &e) {
      PrintTo(stderr, QString::fromUtf8(e.what()));
      return 4;
    }
  }
  return 0;
}

// Shows the dialog pages in page order; 4 when one cannot be shown.
int ShowDialogPages(TqlxReport &report, THeadlessUIServices &ui, int answer) {
  ui.defaultModalResult = answer;
  report.EngineOptions().SetDestroyForms(false);
  for (int i = 0; i < report.PagesCount(); ++i) {
    auto *page = dynamic_cast<TqlxDialogPage *>(report.Pages(i));
    if (!page)
      continue;
    try {
      const int result = page->ShowModal();
      PrintTo(stdout, page->Name() + " " + QString::number(result));
    } catch (const std::exception &e) {
      PrintTo(stderr, "cannot show \"" + page->Name() + "\": " + QString::fromUtf8(e.what()));
      return 4;
    }
  }
  return 0;
}

// Loads, saves and dumps the prepared pages as the options ask; 5 on failure.
int RunPrepared(TqlxReport &report, const TOptions &options) {
  TqlxCustomPreviewPages *pages = report.PreviewPages();
  if (!pages) {
    PrintTo(stderr, "no prepared-page store is installed");
    return 5;
  }
  // Errors of the build, the load and the export are collected for stderr.
  report.EngineOptions().SetNewSilentMode(simSilent);
  if (options.loadPreparedName.isEmpty()) {
    if (options.fileCache)
      report.EngineOptions().SetUseFileCache(true);
    if (!report.Prepare(true)) {
      const QString errors = report.Errors().Text().trimmed();
      // A dialog page closed without OK stops the report without an error.
      PrintTo(stderr, !errors.isEmpty() ? errors
                                        : QStringLiteral("the report was stopped before it was built (a dialog page "
                                                         "not closed with OK: --dialogs ok answers them)"));
      return 6;
    }
  }
  QString step;
  try {
    if (!options.loadPreparedName.isEmpty()) {
      step = "cannot read \"" + options.loadPreparedName + "\": ";
      report.Errors().Clear();
      pages->LoadFromFile(options.loadPreparedName, true);
      if (report.Errors().Count() > 0) {
        PrintTo(stderr, step + report.Errors().Text().trimmed());
        return 5;
      }
    }
    if (!options.preparedName.isEmpty()) {
      step = "cannot write \"" + options.preparedName + "\": ";
      report.ReportOptions()->SetCompressed(options.compress);
      pages->SaveToFile(options.preparedName);
    }
    if (options.dump) {
      step = "cannot dump the prepared pages: ";
      const QByteArray text = DumpPreparedPages(*pages).toUtf8();
      std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    }
  } catch (const std::exception &e) {
    PrintTo(stderr, step + QString::fromUtf8(e.what()));
    return 5;
  }
  return 0;
}

// A field value of a dump line: escaped text, a blob summary or "<null>".
QString DumpValue(const TField &field) {
  if (field.IsNull())
    return "<null>";
  const TFieldType type = field.DataType();
  if (field.IsBlob() && type != ftMemo && type != ftWideMemo && type != ftFmtMemo) {
    const std::string bytes = field.AsBytes();
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size()));
    return QString("<blob %1 bytes crc32 %2>").arg(bytes.size()).arg(QString::number(crc, 16).rightJustified(8, '0').toUpper());
  }
  QString text;
  for (const QChar c : field.AsString()) {
    if (c == '\\')
      text += "\\\\";
    else if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else if (c == '\t')
      text += "\\t";
    else if (c.unicode() < 0x20 || c.unicode() == 0x7F)
      text += "\\x" + QString::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
    else
      text += c;
  }
  return text;
}

// Prints the packet's fields and current records; 2 when it cannot be read.
int DumpData(const QString &fileName) {
  TClientDataSet table(nullptr);
  table.SetFormatSettings(DefaultFormatSettings());
  try {
    table.LoadFromFile(fileName);
  } catch (const std::exception &e) {
    PrintTo(stderr, QString::fromUtf8(e.what()));
    return 2;
  }
  TFields &fields = table.Fields();
  for (int i = 0; i < fields.Count(); ++i)
    PrintTo(stdout, fields[i]->FieldName() + "\t" + FieldTypeName(fields[i]->DataType()) + "\t" +
                        QString::number(fields[i]->Size()));
  for (table.First(); !table.Eof(); table.Next()) {
    QStringList values;
    for (int i = 0; i < fields.Count(); ++i) {
      try {
        values << DumpValue(*fields[i]);
      } catch (const std::exception &e) {
        PrintTo(stderr, "field \"" + fields[i]->FieldName() + "\" of record " + QString::number(table.RecNo()) +
                            ": " + QString::fromUtf8(e.what()));
        return 2;
      }
    }
    PrintTo(stdout, values.join('\t'));
  }
  return 0;
}

// The sample tables as report data sets of their user names; 2 when a packet
// cannot be read.
int AttachData(const TOptions &options, std::vector<std::unique_ptr<TComponent>> &keep,
               std::vector<std::unique_ptr<TzrGrid>> &grids) {
  for (const auto &[name, fileName] : options.data) {
    auto table = std::make_unique<TClientDataSet>(nullptr);
    try {
      table->LoadFromFile(fileName);
      if (options.sorts.contains(name)) {
        auto source = std::make_unique<TDataSource>(nullptr);
        source->SetDataSet(table.get());
        auto grid = std::make_unique<TzrGrid>();
        grid->SetDataSource(source.get());
        const QStringList fields = options.sorts.value(name).split(',', Qt::SkipEmptyParts);
        for (qsizetype f = fields.size() - 1; f >= 0; --f) {
          const bool descending = fields[f].startsWith('-');
          const QString field = descending ? fields[f].mid(1) : fields[f];
          if (!grid->IsSortable(field))
            throw Exception("cannot sort by \"" + field + "\"");
          grid->ToggleSort(field, descending ? sdDescending : sdAscending);
        }
        keep.push_back(std::move(source));
        grids.push_back(std::move(grid));
      }
    } catch (const std::exception &e) {
      PrintTo(stderr, QString::fromUtf8(e.what()));
      return 2;
    }
    auto adapter = std::make_unique<TqlxDBDataset>(nullptr);
    adapter->SetDataSet(table.get());
    adapter->SetUserName(name);
    keep.push_back(std::move(adapter));
    keep.push_back(std::move(table));
  }
  return 0;
}

// What the template scanner finds in the template file.
int PrintScan(const QString &templateName) {
  TQXIzvjestaj model;
  try {
    TQXIzvjestajLoader().Ucitaj(templateName, model);
  } catch (const std::exception &e) {
    PrintTo(stderr, "cannot scan \"" + templateName + "\": " + QString::fromUtf8(e.what()));
    return 2;
  }
  for (int t = 0; t < model.Count(); ++t) {
    TQXTablica *table = model.Tables(t);
    PrintTo(stdout, table->Name());
    for (int f = 0; f < table->Count(); ++f)
      PrintTo(stdout, "  " + table->Fields(f)->Name + " " +
                          (table->Fields(f)->Kind == TQXPolje::KindNumber ? "number" : "text"));
  }
  return 0;
}

int Run(const TOptions &options) {
  if (!options.dumpData.isEmpty())
    return DumpData(options.dumpData);
  THeadlessUIServices ui;
  TQtUIServices windowedUi;
  SetUIServices(&ui);
  // The layers a template may have: the classes of the program's components.
  SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo());
  SetCrypterClass(&TqlxCrypt::StaticClassInfo());
  std::vector<std::unique_ptr<TComponent>> sampleTables;
  std::vector<std::unique_ptr<TzrGrid>> sortingGrids;
  if (const int code = AttachData(options, sampleTables, sortingGrids)) {
    SetUIServices(nullptr);
    return code;
  }
  TqlxReport report;
  // Every question for the password gets the given one; none cancels.
  for (int i = 0; options.password && i < 8; ++i)
    ui.passwordAnswers.emplace_back(true, *options.password);

  int code = 0;
  try {
    if (options.templateName.isEmpty()) {
      // A prepared report needs no template.
    } else if (!report.LoadFromFile(options.templateName) && report.FileName().isEmpty()) {
      PrintTo(stderr, "cannot open \"" + options.templateName + "\"");
      code = 2;
    } else if (report.LoadFailed()) {
      PrintTo(stderr, "cannot load \"" + options.templateName + "\": " + report.Errors().Text().trimmed());
      code = 2;
    }
  } catch (const std::exception &e) {
    PrintTo(stderr, "cannot load \"" + options.templateName + "\": " + QString::fromUtf8(e.what()));
    code = 2;
  }
  if (options.errors)
    for (int i = 0; i < report.Errors().Count(); ++i)
      PrintTo(stdout, report.Errors().Strings(i));

  for (const auto &[name, connection] : options.connections) {
    auto *database = code == 0 ? dynamic_cast<TqlxCustomDatabase *>(report.FindObject(name)) : nullptr;
    if (code == 0 && !database) {
      PrintTo(stderr, "the template has no database object \"" + name + "\"");
      code = 2;
    } else if (database) {
      database->SetConnectionText(connection);
    }
  }
  if (code == 0 && options.scan)
    code = PrintScan(options.templateName);
  if (code == 0)
    for (const auto &[name, value] : options.variables)
      report.Variables().SetVariables(name, Variant(value));
  if (code == 0 && (!options.expressions.isEmpty() || options.dialogs))
    code = CompileScript(report);
  if (code == 0 && !options.expressions.isEmpty())
    code = PrintExpressions(report, options.expressions);
  if (code == 0 && options.dialogs)
    code = ShowDialogPages(report, ui, *options.dialogs);

  if (code == 0 && !options.resaveName.isEmpty()) {
    report.ReportOptions()->SetCompressed(options.compress);
    report.ReportOptions()->SetPassword(options.encrypt.value_or(QString()));
    try {
      report.SaveToFile(options.resaveName);
    } catch (const std::exception &e) {
      PrintTo(stderr, "cannot write \"" + options.resaveName + "\": " + QString::fromUtf8(e.what()));
      code = 3;
    }
  }
  const bool exporting = !options.exportFormat.isEmpty();
  // Building and exporting here collect their errors silently for stderr;
  // the windows a person works in show them as the template asks.
  const TqlxSilentMode templateSilentMode = report.EngineOptions().NewSilentMode();
  if (code == 0 && (!options.loadPreparedName.isEmpty() || !options.preparedName.isEmpty() || options.dump ||
                    exporting || options.preview)) {
    // A previewed build asks a person on the template's dialog pages, as the
    // report's own preview does, unless --dialogs answers them.
    if (options.preview && !options.dialogs)
      SetUIServices(&windowedUi);
    code = RunPrepared(report, options);
    SetUIServices(&ui);
  }
  if (code == 0 && exporting && options.exportThreads && report.PreviewPages())
    report.PreviewPages()->ExportThreads = *options.exportThreads;
  if (code == 0 && exporting)
    code = ExportPreparedReport(report, options.exportFormat, options.exportName, options.exportOptions);
  if (code == 0 && (options.preview || options.design)) {
    // A person answers from here on, with the printer's properties dialog as
    // the program has it.
    SetUIServices(&windowedUi);
    InstallPrinterPropertiesDialog();
    report.EngineOptions().SetNewSilentMode(templateSilentMode);
    // The program's export filters, so that the preview (shown here or from
    // the designer) offers the program's exports.
    TComponent exportFilters(nullptr);
    AddExportFilters(exportFilters);
    try {
      if (options.preview) {
        report.PreviewOptions()->SetModal(true);
        report.ShowPrepared();
      }
      if (options.design)
        report.OpenDesigner(true);
    } catch (const std::exception &e) {
      PrintTo(stderr, QString::fromUtf8(e.what()));
      code = 6;
    }
    SetDevicePropertiesDialog(nullptr);
  }
  SetUIServices(nullptr);
  return code;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !OpensWindow(argc, argv))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  EnsureRuntimeDir();
  QApplication application(argc, argv);
  const std::optional<TOptions> options = ParseArguments(application.arguments());
  if (!options) {
    PrintTo(stderr, "usage: qx-report TEMPLATE [--password P] [--resave OUT.qx3 [--compress] [--encrypt PASSWORD]] "
                    "[--errors] [--set NAME=VALUE]... [--calc EXPRESSION]... [--dialogs ok|cancel] [--data NAME=FILE]... "
                    "[--sort NAME=FIELD,-FIELD...]... [--connection NAME=STRING]... [--scan]\n"
                    "       qx-report TEMPLATE [...] [--file-cache] [--prepared OUT.qp3 [--compress]] [--dump]\n"
                    "       qx-report --load-prepared IN.qp3 [--prepared OUT.qp3 [--compress]] [--dump]\n"
                    "       (with a template or --load-prepared) [--export " + ExportFormatNames() +
                        " OUT [--option NAME=VALUE]... [--export-threads N]]\n"
                    "       qx-report --dump-data FILE\n"
                    "       (with a template or --load-prepared) --preview; (with a template) --design");
    return 1;
  }
  qlx::StartupAll();
  const int code = Run(*options);
  std::fflush(stdout);
  qlx::ShutdownAll();
  return code;
}
