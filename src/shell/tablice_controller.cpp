// The table editor's logic: tables, their structure and their records.
#include "shell/tablice_controller.h"

#include "platform/db/client_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/resources/message_boxes.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <string>
#include <utility>

namespace {

// The type column offers the types up to ftOraInterval, the ones the packet
// files' original platform knew; the later ones are not offered.
constexpr int kOfferedTypes = ftOraInterval + 1;

const char *const kPacketFilter = "XML file (*.xml)|*.xml|Any file (*.*)|*.*";

// The type a field row names; a name that is none of the offered types is refused.
TFieldType TypeOfRow(const TQXFieldRow &row) {
  TFieldType type;
  if (!TQXTabliceController::FieldTypeOfName(row.DataType, type))
    throw EDatabaseError(QStringLiteral("Unknown field type '%1' of field '%2'").arg(row.DataType, row.Name));
  return type;
}

} // namespace

TQXTabliceController::TQXTabliceController(TTables &tables, const QString &applicationTitle)
    : tables_(tables), applicationTitle_(applicationTitle) {
  TFieldDefs &defs = cdsPolja_.FieldDefs();
  // Wide: a packet's field names may hold any character, beyond the system code page.
  defs.Add("Name", ftWideString, 30);
  defs.Add("DataType", ftString, 20);
  defs.Add("Precision", ftInteger);
  defs.Add("Size", ftInteger);
  cdsPolja_.CreateDataSet();
  cdsPolja_.BeforePost = [this](TDataSet *dataSet) { cdsPoljaBeforePost(dataSet); };
  cdsPolja_.BeforeDelete = [this](TDataSet *dataSet) { cdsPoljaBeforeDelete(dataSet); };
  cdsPolja_.AfterPost = [this](TDataSet *) { cdsPoljaAfterPost(); };
  dsPolja_.SetDataSet(&cdsPolja_);
}

TQXTabliceController::~TQXTabliceController() {
  cdsPolja_.BeforePost = nullptr;
  cdsPolja_.BeforeDelete = nullptr;
  cdsPolja_.AfterPost = nullptr;
}

void TQXTabliceController::Changed() {
  if (OnChange)
    OnChange();
}

QStringList TQXTabliceController::FieldTypeNames() {
  QStringList names;
  for (int type = ftUnknown; type < kOfferedTypes; ++type)
    names << FieldTypeName(TFieldType(type));
  return names;
}

bool TQXTabliceController::FieldTypeOfName(const QString &name, TFieldType &type) {
  for (int i = ftUnknown; i < kOfferedTypes; ++i)
    if (FieldTypeName(TFieldType(i)).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
      type = TFieldType(i);
      return true;
    }
  return false;
}

QStringList TQXTabliceController::TreeNames() const {
  QStringList names;
  for (const auto &table : tables_)
    names << table->Name();
  return names;
}

int TQXTabliceController::Selected() const {
  for (std::size_t i = 0; i < tables_.size(); ++i)
    if (tables_[i].get() == selected_)
      return int(i);
  return -1;
}

void TQXTabliceController::treeViewChange(int index) {
  FinishEditing();
  if (index < 0 || index >= int(tables_.size())) {
    selected_ = nullptr;
    dsData_.SetDataSet(nullptr);
    Changed();
    return;
  }
  selected_ = tables_[std::size_t(index)].get();
  LoadFieldGrid(*selected_->CDS());
  dsData_.SetDataSet(selected_->CDS());
  Changed();
}

void TQXTabliceController::FinishEditing() {
  // The record first: a field row posted changes the table's structure.
  for (TDataSet *dataSet : {dsData_.DataSet(), static_cast<TDataSet *>(&cdsPolja_)}) {
    if (!dataSet || dataSet->State() == dsBrowse || dataSet->State() == dsInactive)
      continue;
    try {
      dataSet->Post();
    } catch (const std::exception &e) {
      dataSet->Cancel();
      ShowErrorBox(e);
    }
  }
}

void TQXTabliceController::LoadFieldGrid(const TDataSet &dataSet) {
  const bool hooks = hooksEnabled_;
  hooksEnabled_ = false;
  cdsPolja_.DisableControls();
  try {
    cdsPolja_.CreateDataSet(); // opened and emptied
    const TFieldDefs &defs = dataSet.FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
      const TFieldDef &def = defs.Items(i);
      cdsPolja_.Append();
      cdsPolja_.FieldByName("Name")->SetAsString(def.Name);
      cdsPolja_.FieldByName("DataType")->SetAsString(FieldTypeName(def.DataType));
      cdsPolja_.FieldByName("Size")->SetAsInteger(def.Size);
      cdsPolja_.FieldByName("Precision")->SetAsInteger(def.Precision);
      cdsPolja_.Post();
    }
  } catch (...) {
    cdsPolja_.Cancel();
    cdsPolja_.EnableControls();
    hooksEnabled_ = hooks;
    throw;
  }
  cdsPolja_.EnableControls();
  hooksEnabled_ = hooks;
  cdsPolja_.First();
}

void TQXTabliceController::cdsPoljaBeforePost(TDataSet *dataSet) {
  if (!hooksEnabled_)
    return;
  const TQXFieldRow row{dataSet->FieldByName("Name")->AsString().trimmed(),
                        dataSet->FieldByName("DataType")->AsString().trimmed(),
                        dataSet->FieldByName("Precision")->AsInteger(), dataSet->FieldByName("Size")->AsInteger()};
  if (dataSet->State() == dsInsert) {
    InsertFieldDef(row);
  } else {
    ReplaceFieldDef(dataSet->FieldByName("Name")->OldValue().ToString(), row);
    fieldMoved_ = true;
  }
}

void TQXTabliceController::cdsPoljaAfterPost() {
  // A changed field went to the end of the table: the rows take the table's
  // order again, the changed one current.
  if (!std::exchange(fieldMoved_, false) || !selected_)
    return;
  LoadFieldGrid(*selected_->CDS());
  cdsPolja_.Last();
  Changed();
}

void TQXTabliceController::cdsPoljaBeforeDelete(TDataSet *dataSet) {
  DropFieldDef(dataSet->FieldByName("Name")->AsString());
}

void TQXTabliceController::AddFieldDef(const QString &name, TFieldType type, int size) {
  if (!selected_)
    throw Exception("Niste odabrali tablicu");
  selected_->CDS()->Close();
  selected_->CDS()->FieldDefs().Add(name, type, size, false);
}

void TQXTabliceController::DeleteFieldDef(const QString &name) {
  if (!selected_)
    throw Exception("Niste odabrali tablicu");
  TFieldDefs &defs = selected_->CDS()->FieldDefs();
  defs.Find(name); // raises for a name the table does not define
  selected_->CDS()->Close();
  defs.Delete(defs.IndexOf(name));
}

namespace {

// A decimal field of the same type and scale: its text carries every digit,
// which its variant, a double, would round.
bool SameDecimal(const TField &target, const TField &source) {
  return (target.DataType() == ftBCD || target.DataType() == ftFMTBcd) && target.DataType() == source.DataType() &&
         target.Size() == source.Size();
}

// Copies the records of from into to (freshly created): each field of to
// takes the value of the field of from with its name, or with the name that
// renamed gives for it; a value the new type cannot take is left null.
void CarryRecords(TClientDataSet &from, TClientDataSet &to, const QHash<QString, QString> &renamed) {
  std::vector<std::pair<TField *, TField *>> pairs; // target, source
  for (int i = 0; i < to.Fields().Count(); ++i) {
    TField *target = to.Fields()[i];
    TField *source = from.FindField(renamed.value(target->FieldName(), target->FieldName()));
    if (source)
      pairs.emplace_back(target, source);
  }
  to.DisableControls();
  try {
    for (from.First(); !from.Eof(); from.Next()) {
      to.Append();
      for (auto [target, source] : pairs) {
        if (source->IsNull())
          continue;
        try {
          if (SameDecimal(*target, *source))
            target->SetAsString(source->AsString());
          else if (target->DataType() == source->DataType())
            target->IsBlob() ? target->SetAsBytes(source->AsBytes()) : target->SetAsVariant(source->AsVariant());
          else
            target->SetAsString(source->AsString());
        } catch (const std::exception &) {
          target->Clear();
        }
      }
      to.Post();
    }
  } catch (...) {
    to.Cancel();
    to.EnableControls();
    throw;
  }
  to.EnableControls();
  to.First();
}

} // namespace

void TQXTabliceController::ChangeStructure(const std::function<void()> &change,
                                           const QHash<QString, QString> &renamed) {
  try {
    if (!selected_)
      throw Exception("Niste odabrali tablicu");
    TClientDataSet &cds = *selected_->CDS();
    // A record still being typed is kept: posted first, or the change refused.
    if (cds.State() == dsInsert || cds.State() == dsEdit)
      cds.Post();
    // A half-changed structure would leave definitions that no longer match
    // the records the data set still holds; the table goes back to what it was.
    const bool wasOpen = cds.Active();
    // An XML packet in UTF-8: a binary one holds names in the code page, which may lack some of their characters.
    const std::string before = wasOpen ? cds.SaveToBytes(dfXMLUTF8) : std::string();
    std::vector<TFieldDef> definitions;
    for (int i = 0; i < cds.FieldDefs().Count(); ++i)
      definitions.push_back(cds.FieldDefs().Items(i));
    try {
      change();
      cds.CreateDataSet();
      if (wasOpen) {
        TClientDataSet old(nullptr);
        old.SetFormatSettings(cds.FormatSettings()); // texts carry values between the two
        old.LoadFromBytes(before);
        CarryRecords(old, cds, renamed);
      }
    } catch (...) {
      if (wasOpen) {
        cds.LoadFromBytes(before);
      } else {
        cds.Close();
        cds.FieldDefs().Clear();
        for (const TFieldDef &def : definitions)
          cds.FieldDefs().Add(def.Name, def.DataType) = def;
      }
      throw;
    }
  } catch (...) {
    Changed();
    throw;
  }
  Changed();
}

void TQXTabliceController::InsertFieldDef(const TQXFieldRow &row) {
  ChangeStructure([&] { AddFieldDef(row.Name, TypeOfRow(row), row.Size); });
}

void TQXTabliceController::ReplaceFieldDef(const QString &oldName, const TQXFieldRow &row) {
  // A renamed field of unchanged type keeps its values under the new name.
  QHash<QString, QString> renamed;
  TFieldType type;
  if (selected_ && FieldTypeOfName(row.DataType, type)) {
    const TFieldDefs &defs = selected_->CDS()->FieldDefs();
    const int old = defs.IndexOf(oldName);
    if (old >= 0 && defs.Items(old).DataType == type)
      renamed.insert(row.Name, oldName);
  }
  ChangeStructure(
      [&] {
        const TFieldType type = TypeOfRow(row);
        DeleteFieldDef(oldName);
        AddFieldDef(row.Name, type, row.Size);
      },
      renamed);
}

void TQXTabliceController::DropFieldDef(const QString &name) {
  ChangeStructure([&] { DeleteFieldDef(name); });
}

void TQXTabliceController::AddTable(std::unique_ptr<TqlxTablica> table) {
  tables_.push_back(std::move(table));
  treeViewChange(int(tables_.size()) - 1);
}

void TQXTabliceController::aiDodajTablicuExecute() {
  QString name = QStringLiteral("qlxDB%1").arg(tables_.size() + 1);
  const QString proposed = name;
  if (!UIServices().InputQuery("QX Designer", "Unesite ime nove tablice", name))
    name = proposed;
  // Templates find a table by its name: one without a name could never be used.
  if (name.trimmed().isEmpty()) {
    ShowErrorBox(QStringLiteral("Niste upisali ime tablice"));
    return;
  }
  try {
    std::unique_ptr<TqlxTablica> table = TqlxTablica::Create();
    table->SetName(name);
    AddTable(std::move(table));
  } catch (const std::exception &e) {
    ShowErrorBox(e);
    Changed();
  }
}

void TQXTabliceController::aiImportFromXmlExecute() {
  TFileDialogRequest request;
  request.filter = kPacketFilter;
  const QString path = UIServices().FileDialog(request);
  if (path.isEmpty())
    return;
  try {
    AddTable(TqlxTablica::CreateFromFile(path));
  } catch (const std::exception &e) {
    ShowErrorBox(e);
    Changed();
  }
}

void TQXTabliceController::aiExportToXmlExecute() {
  if (!selected_)
    return;
  TFileDialogRequest request;
  request.filter = kPacketFilter;
  request.fileName = selected_->Name() + ".xml";
  request.save = true;
  // A name typed without extension becomes an XML file, as the dialog offers.
  request.defaultSuffix = "xml";
  const QString path = UIServices().FileDialog(request);
  if (path.isEmpty())
    return;
  try {
    const bool xml = QFileInfo(path).suffix().toLower() == "xml";
    selected_->CDS()->SaveToFile(path, xml ? dfXML : dfBinary);
    // Written out, the table's changes are no longer lost with the program.
    selected_->MarkSaved();
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
}

void TQXTabliceController::aiIzbrisiTablicuExecute() {
  if (!selected_)
    return;
  const QString question = QStringLiteral("Izbrisati tablicu %1?").arg(selected_->Name());
  if (UIServices().MessageBox(question, applicationTitle_, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  // The selected table itself goes, also when another one has its name.
  TqlxTablica *doomed = selected_;
  selected_ = nullptr;
  dsData_.SetDataSet(nullptr);
  std::erase_if(tables_, [doomed](const auto &t) { return t.get() == doomed; });
  Changed();
}
