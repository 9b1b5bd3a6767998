// The template scanner.
#include "shell/template_scanner.h"

#include "platform/rtl/streams.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "shell/perl_regex.h"
#include "shell/silent_ui_services.h"

// Collects the data sets and fields a template refers to in several passes over the same bytes.
// The report engine first loads the template to list its data sets, then patterns search the raw
// text for what that list doesn't give. Ucitaj must set model_ before any pass, since they all add
// to it.
void TQXIzvjestajLoader::Ucitaj(const QString &path, TQXIzvjestaj &model) {
  model_ = &model;
  model.Clear();
  loadErrors_.clear();
  const std::string text = ReadFileBytes(path);
  try {
    ReadDataSetList(text, path);
  } catch (...) {
    // Tables may already have been added before the failure, and they must not stay behind.
    model.Clear();
    throw;
  }
  TPerlRegEx(DataBoundPattern).ForEachMatch(text, [this](const QStringList &groups) { model_->AddTable(groups[0]); });
  TPerlRegEx(NumberPattern).ForEachMatch(text, [this](const QStringList &groups) {
    // For FormatFloat('0.00',<Stavke.&#34;Cijena&#34;>) the inner text is
    // <Stavke.&#34;Cijena&#34;>, which gives table Stavke and number field Cijena.
    const std::string inner = groups[0].toStdString();
    DodajPolja(inner, TQXPolje::KindNumber);
  });
  // This pass covers the whole text, so it meets the number fields again, after they were added as
  // numbers.
  DodajPolja(text, TQXPolje::KindText);
}

void TQXIzvjestajLoader::ReadDataSetList(const std::string &text, const QString &path) {
  TSilentUIServices silent;
  TqlxReport report(nullptr);
  report.EngineOptions().SetNewSilentMode(simSilent);
  // A parent template named without a folder is looked for beside this one.
  report.SetFileName(path);
  TMemoryStream stream(text);
  report.LoadFromStream(stream);
  loadErrors_ = QStringList();
  for (int i = 0; i < report.Errors().Count(); ++i)
    loadErrors_ << report.Errors().Get(i);
  TqlxReportDataSets &dataSets = report.DataSets();
  for (int i = 0; i < dataSets.Count(); ++i)
    if (const QString name = dataSets.Items(i)->DataSetName(); !name.isEmpty())
      model_->AddTable(name);
}

void TQXIzvjestajLoader::DodajPolja(std::string_view text, std::uint8_t kind) {
  if (!model_)
    return;
  TPerlRegEx(FieldPattern).ForEachMatch(text, [this, kind](const QStringList &groups) {
    model_->AddTable(groups[0])->AddField(groups[1], kind);
  });
}
