// The main window's logic: sample tables, requirements and "Design now...".
#include "shell/main_form_controller.h"

#include "designer/settings/designer_component.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_utils.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/message_boxes.h"
#include "shell/template_scanner.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Quillax Designer");
const QString kCrLf = QStringLiteral("\r\n");

// The unsaved tables named, one a line, then the question.
QString UnsavedTablesText(const QStringList &names, const QString &question) {
  QString text = QStringLiteral("Promjene nisu snimljene u tablicama") + kCrLf;
  for (const QString &name : names)
    text += name + kCrLf;
  return text + kCrLf + question;
}

} // namespace

// The designer windows that showed, oldest first, each for as long as it
// lives: a preview's designer may show over another and close first, and a
// command of the one left must not reach the freed one.
class TQXDesignerFormLink : public TComponent {
public:
  TQXDesignerFormLink() : TComponent(nullptr) {}

  void Add(TqlxCustomDesigner *form) {
    if (std::find(forms_.begin(), forms_.end(), form) != forms_.end())
      return;
    forms_.push_back(form);
    FreeNotification(form);
  }
  TqlxCustomDesigner *Last() const { return forms_.empty() ? nullptr : forms_.back(); }

protected:
  void Notification(TComponent *component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove)
      std::erase(forms_, component);
  }

private:
  std::vector<TqlxCustomDesigner *> forms_;
};

TQXDesController::TQXDesController() : designerForms_(std::make_unique<TQXDesignerFormLink>()) {
  components_.Designer().OnShow = [this](TObject *sender) { DesignerShown(sender); };
}

TQXDesController::~TQXDesController() { components_.Designer().OnShow = nullptr; }

void TQXDesController::Changed() {
  if (OnChange)
    OnChange();
}

QString TQXDesController::Title() const {
  if (templatePath_.isEmpty())
    return kTitle;
  return kTitle + " - " + QFileInfo(templatePath_).completeBaseName();
}

void TQXDesController::SetTemplatePath(const QString &path) {
  templatePath_ = path;
  requirements_.Clear();
  Changed();
  ScanTemplate();
}

void TQXDesController::ScanTemplate(bool showErrors) {
  requirements_.Clear();
  const QString &path = templatePath_;
  if (!QFileInfo(path).isFile())
    return;
  try {
    TQXIzvjestajLoader loader;
    loader.Ucitaj(path, requirements_);
    // The load's errors ("Invalid file format") do not say which file they
    // are about; the box may show long after the path was chosen.
    if (showErrors && !loader.LoadErrors().isEmpty())
      ShowErrorBox(QStringLiteral("%1: %2").arg(path, loader.LoadErrors().join('\n')));
  } catch (const std::exception &e) {
    if (showErrors)
      ShowErrorBox(e);
  }
}

void TQXDesController::InsertCDS(bool ctrlOnly, const QString &shownFile, const QStringList &selectedFiles) {
  try {
    if (ctrlOnly) {
      QString name;
      if (UIServices().InputQuery("Unos dummy CDS", "Unesi ime za dummy CDS", name))
        InsertDummyCDS(name);
    } else {
      InsertCDSFile(shownFile);
      for (const QString &path : selectedFiles)
        InsertCDSFile(path);
    }
  } catch (const std::exception &e) {
    ShowErrorBox(e);
    Changed();
    return;
  }
  if (!tables_.empty())
    tablesShown_ = true;
  Changed();
}

bool TQXDesController::InsertCDSFile(const QString &path) {
  if (path.isEmpty())
    return false;
  return AddTable(TqlxTablica::CreateFromFile(path));
}

bool TQXDesController::AddTable(std::unique_ptr<TqlxTablica> table) {
  if (CDSExists(table->Name()))
    return false;
  tables_.push_back(std::move(table));
  return true;
}

bool TQXDesController::CDSExists(const QString &name) const {
  for (const auto &table : tables_)
    if (AnsiSameText(table->Name(), name))
      return true;
  return false;
}

std::unique_ptr<TqlxTablica> TQXDesController::BuildPlaceholder(const QString &name) {
  TClientDataSet &dummy = components_.DummyTable();
  dummy.Close();
  dummy.FieldDefs().Clear();
  dummy.Fields().Clear();
  if (const TQXTablica *required = requirements_.FindTable(name))
    for (int i = 0; i < required->Count(); ++i) {
      const TQXPolje *field = required->Fields(i);
      if (field->Kind == TQXPolje::KindText)
        dummy.FieldDefs().Add(field->Name, ftString, 20);
      else
        dummy.FieldDefs().Add(field->Name, ftFloat);
    }
  if (dummy.FieldDefs().Count() == 0)
    dummy.FieldDefs().Add("DummyCol", ftString, 20);
  dummy.CreateDataSet();
  return TqlxTablica::CreateFromDataSet(dummy);
}

bool TQXDesController::InsertDummyCDS(const QString &name) {
  // Templates find a table by its name: a table without one could never be used.
  if (name.trimmed().isEmpty()) {
    ShowErrorBox(QStringLiteral("Niste upisali ime za dummy CDS"));
    return false;
  }
  try {
    std::unique_ptr<TqlxTablica> table = BuildPlaceholder(name);
    table->SetDataSetName(name);
    const bool added = AddTable(std::move(table));
    Changed();
    return added;
  } catch (const std::exception &e) {
    ShowErrorBox(e);
    return false;
  }
}

void TQXDesController::DeleteCDS(int index) {
  if (index < 0 || index >= TableCount() || !MayDrop({tables_[std::size_t(index)].get()}))
    return;
  tables_.erase(tables_.begin() + index);
  if (tables_.empty())
    tablesShown_ = false;
  Changed();
}

void TQXDesController::DeleteAllCDS() {
  if (!MayDrop(AllTables()))
    return;
  tables_.clear();
  tablesShown_ = false;
  Changed();
}

std::vector<const TqlxTablica *> TQXDesController::AllTables() const {
  std::vector<const TqlxTablica *> all;
  for (const auto &table : tables_)
    all.push_back(table.get());
  return all;
}

bool TQXDesController::MayDrop(const std::vector<const TqlxTablica *> &tables,
                               QString (*question)(const QStringList &names)) const {
  QStringList unsaved;
  for (const TqlxTablica *table : tables)
    if (table->Modified())
      unsaved << table->Name();
  return unsaved.isEmpty() || AskConfirmation(question(unsaved), MB_YESNO) == IDYES;
}

QString TQXDesController::UnsavedTablesQuestion(const QStringList &names) {
  return UnsavedTablesText(names, QStringLiteral("Želite li ih ipak obrisati?"));
}

// The tables live only in this program: ending it drops them as a delete does.
bool TQXDesController::MayExit() const { return MayDrop(AllTables(), UnsavedTablesOnExitQuestion); }

QString TQXDesController::UnsavedTablesOnExitQuestion(const QStringList &names) {
  return UnsavedTablesText(names, QStringLiteral("Želite li ipak izaći iz programa?"));
}

void TQXDesController::SelectCDS(int index) {
  if (index < 0 || index >= TableCount())
    return;
  GridSource().SetDataSet(tables_[std::size_t(index)]->CDS());
  Changed();
}

void TQXDesController::SaveCDS(int index) {
  if (index < 0 || index >= TableCount())
    return;
  const TqlxTablica &table = *tables_[std::size_t(index)];
  try {
    if (table.FileName().isEmpty())
      throw EFCreateError("Cannot create file \"\". The table was not loaded from a file.");
    const bool xml = QFileInfo(table.FileName()).suffix().toLower() == "xml";
    table.CDS()->SaveToFile(table.FileName(), xml ? dfXML : dfBinary);
    tables_[std::size_t(index)]->MarkSaved();
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
}

QStringList TQXDesController::MissingDataSets() const {
  QStringList missing;
  for (int i = 0; i < requirements_.Count(); ++i)
    if (const QString &name = requirements_.Tables(i)->Name(); !CDSExists(name))
      missing << name;
  return missing;
}

QString TQXDesController::MissingDataSetsQuestion(const QStringList &names) {
  QString text = "Nedostaju datasetovi" + kCrLf;
  for (const QString &name : names)
    text += name + kCrLf;
  return text + kCrLf + QStringLiteral("Želite li ih ubaciti automatski?");
}

void TQXDesController::DesignNow() {
  TqlxReport &report = Report();
  try {
    if (templatePath_.isEmpty()) {
      report.Clear();
      // A new report must not be saved over the template designed before it.
      report.SetFileName(QString());
      report.SetDotMatrixReport(dotMatrix_);
    } else {
      const QStringList missing = MissingDataSets();
      if (!missing.isEmpty()) {
        const int answer = AskConfirmation(MissingDataSetsQuestion(missing), MB_YESNOCANCEL);
        if (answer == IDCANCEL)
          return;
        if (answer == IDYES)
          InsertPlaceholders(missing);
      }
      // The report has shown why; a designer on what was read could save it over the file.
      if (!LoadTemplate())
        return;
    }
    report.OpenDesigner(true, false);
    // The designer may have saved the template anew: the next question asks
    // about what it needs now. What the scan cannot read (a locked template)
    // was shown when the template was chosen.
    if (!templatePath_.isEmpty())
      ScanTemplate(false);
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
}

void TQXDesController::InsertPlaceholders(const QStringList &names) {
  for (const QString &name : names)
    InsertDummyCDS(name);
  if (!tables_.empty())
    tablesShown_ = true;
  Changed();
}

bool TQXDesController::LoadTemplate() {
  TqlxReport &report = Report();
  // The designer keeps the name in its recent files, which outlive the
  // working directory a relative path was typed in; a parent template named
  // without a folder is looked for beside the template, so the name is set first.
  report.SetFileName(QFileInfo(templatePath_).absoluteFilePath());
  {
    TFileStream stream(templatePath_, fmOpenRead | fmShareDenyNone);
    report.LoadFromStream(stream);
  }
  return !report.LoadFailed();
}

void TQXDesController::DesignerShown(TObject *sender) {
  auto *form = dynamic_cast<TqlxCustomDesigner *>(sender);
  if (!form)
    return;
  designerForms_->Add(form);
  try {
    if (OnDesignerShown)
      OnDesignerShown(*form);
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
}

TqlxCustomDesigner *TQXDesController::DesignerForm() const { return designerForms_->Last(); }

void TQXDesController::EditTables() {
  try {
    if (OnEditTables)
      OnEditTables();
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
  // The editor may have freed the table the grid showed; the source has let
  // go of it then. Tables it made are listed, like any other.
  tablesShown_ = !tables_.empty();
  Changed();
  if (TqlxCustomDesigner *form = DesignerForm())
    form->RefreshDataTree();
}
