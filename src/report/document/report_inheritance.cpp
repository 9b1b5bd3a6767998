// Template inheritance: a report loads its parent template (ParentReport) and
// marks what came from it, and an existing report can become a descendant of
// another template (InheritFrom).
#include "report/document/report.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/windows_paths.h"
#include "report/components/xml_serializer.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/stored_password.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

QString LineComment(const QString &language) { return language == "BasicScript" ? "'" : "//"; }

bool IsPage(const TqlxComponent *object) { return dynamic_cast<const TqlxPage *>(object) != nullptr; }

} // namespace

void TqlxReport::CopyTreeInto(TqlxReport &report) {
  TMemoryStream copy;
  TqlxComponent::SaveToStream(copy, true, true, true);
  copy.SetPosition(0);
  report.TqlxComponent::LoadFromStream(copy);
}

void TqlxReport::MarkInherited(bool value) {
  SetAncestorFlag(value);
  for (TqlxComponent *object : AllObjects())
    object->SetAncestorFlag(value);
}

QString TqlxReport::ResolveParentPath(const QString &value) const {
  const bool relative = value.size() >= 2 && value[1] != ':' && !value.startsWith("\\\\");
  const QString reportFolder = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
  QString path = MapWindowsPath(value, reportFolder);
  if (relative && !QFileInfo::exists(path))
    path = MapWindowsPath(value, ApplicationFolder());
  return path;
}

void TqlxReport::SetParentReport(const QString &value) {
  parentReport_ = value;
  parentCopy_.reset();
  if (value.isEmpty()) {
    MarkInherited(false);
    return;
  }

  auto refuseLoop = [&] {
    errors_->Add(QStringLiteral("ParentReport \"%1\" leads back to a template that is being loaded").arg(value));
    parentReport_.clear();
    // The template in the loop was made against a parent it cannot have here.
    parentLoadFailed_ = true;
  };
  const QString fileName = fileName_;
  TqlxXMLSerializer *serializer = loadingSerializer_;
  const bool passwordScrambled = passwordScrambled_;
  if (onLoadTemplate_) {
    // The host's templates have names only, so the chain is guarded by them.
    if (hostTemplatesInLoad_.contains(value, Qt::CaseInsensitive))
      return refuseLoop();
    hostTemplatesInLoad_.append(value);
    try {
      onLoadTemplate_(this, value);
    } catch (...) {
      hostTemplatesInLoad_.removeLast();
      throw;
    }
    hostTemplatesInLoad_.removeLast();
    // The host's load is the parent's: one that failed leaves the descendant not whole.
    parentLoadFailed_ = loadFailed_;
    if (parentLoadFailed_)
      errors_->Add(QStringLiteral("ParentReport \"%1\" cannot be loaded").arg(value));
  } else {
    const QString path = ResolveParentPath(value);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty() && loadingFiles_.contains(canonical))
      return refuseLoop();
    // A descendant holds only its differences; without its parent it is not whole.
    parentLoadFailed_ = !LoadFromFile(path, false);
    if (parentLoadFailed_)
      errors_->Add(QStringLiteral("ParentReport \"%1\" %2")
                       .arg(value, fileName_.isEmpty() ? QStringLiteral("not found") : QStringLiteral("cannot be loaded")));
  }
  fileName_ = fileName;
  loadingSerializer_ = serializer;
  // The parent's load left its password plain; the descendant's load ends by
  // taking the password out of its document's stored form.
  passwordScrambled_ = passwordScrambled;
  if (loadDepth_ > 0 && passwordScrambled_)
    reportOptions_->SetPassword(ScramblePassword(reportOptions_->Password()));

  // The copy is the parent's tree alone: its own inheritance is already in it.
  parentReport_.clear();
  parentCopy_.reset();
  auto copy = std::make_unique<TqlxReport>(nullptr);
  CopyTreeInto(*copy);
  for (TqlxComponent *object : copy->AllObjects())
    if (auto *page = dynamic_cast<TqlxReportPage *>(object))
      page->SetPaperSize(CustomPaperSize);
  parentCopy_ = std::move(copy);
  MarkInherited(true);
  parentReport_ = value;
}

QString TqlxReport::FreeName(const QString &base, TqlxReport &other) {
  QString name;
  for (int n = 1; name.isEmpty() || FindObject(name) || other.FindObject(name); ++n)
    name = base + QString::number(n);
  return name;
}

bool TqlxReport::InheritFrom(const QString &fileName, int duplicateMode) {
  // Its own base, a template would be saved as nothing but its differences
  // from itself, and its file would lose every object.
  const QString ownFile = QFileInfo(fileName_).canonicalFilePath();
  if (!ownFile.isEmpty() && ownFile == QFileInfo(fileName).canonicalFilePath())
    throw EInvalidOperation(QStringLiteral("A report cannot inherit from its own file \"%1\"").arg(fileName));
  auto copy = std::make_unique<TqlxReport>(nullptr);
  CopyTreeInto(*copy);
  const QString ownFileName = fileName_;

  const QString folder = fileName_.isEmpty() ? QString() : QFileInfo(fileName_).absolutePath();
  SetParentReport(folder.isEmpty() ? fileName : QDir(folder).relativeFilePath(fileName));
  fileName_ = ownFileName;

  QSet<QString> duplicates;
  for (TqlxComponent *object : copy->AllObjects())
    if (!IsPage(object) && FindObject(object->Name()))
      duplicates.insert(object->Name().toUpper());
  bool deleteDuplicates = duplicateMode == 1;
  if (!duplicates.isEmpty() && duplicateMode == 0 && onInheritQuestion_) {
    const std::optional<bool> answer = onInheritQuestion_();
    if (!answer) {
      SetParentReport(QString());
      TqlxComponent::Clear();
      copy->CopyTreeInto(*this);
      fileName_ = ownFileName;
      return false;
    }
    deleteDuplicates = *answer;
  }

  // Renamed duplicates take names free in both the report and the copy.
  if (!deleteDuplicates) {
    for (TqlxComponent *object : copy->AllObjects()) {
      if (!duplicates.contains(object->Name().toUpper()))
        continue;
      const QString name = FreeName(object->BaseName(), *copy);
      object->SetName(name);
      if (auto *dataSet = dynamic_cast<TqlxDataSet *>(object))
        dataSet->SetUserName(name);
    }
  }

  // The copy's attributes are written with its names and read against the report's.
  TqlxXMLSerializer writer, serializer;
  writer.SetOwner(copy.get());
  serializer.SetOwner(this);
  // The report's own attributes against the defaults; every object's in full.
  serializer.XMLToProps(writer.PropsToXML(copy.get()), this);
  writer.SetWriteAll(true);
  // Pages of sub-reports are merged with their sub-report, each into a new page.
  QSet<const TqlxComponent *> subreportPages, mergedPages;
  for (TqlxComponent *object : copy->AllObjects())
    if (auto *subreport = dynamic_cast<TqlxSubreport *>(object); subreport && subreport->Page())
      subreportPages.insert(subreport->Page());
  std::function<void(TqlxComponent *, TqlxComponent *)> merge = [&](TqlxComponent *target, TqlxComponent *source) {
    const std::vector<TqlxComponent *> children = source->Objects();
    for (TqlxComponent *child : children) {
      if ((deleteDuplicates && duplicates.contains(child->Name().toUpper())) || subreportPages.contains(child))
        continue;
      // The sub-report's page takes a name free in the report before the
      // sub-report's reference to it is read.
      auto *subreport = dynamic_cast<TqlxSubreport *>(child);
      TqlxComponent *sourcePage = subreport ? subreport->Page() : nullptr;
      if (sourcePage && !mergedPages.contains(sourcePage)) {
        mergedPages.insert(sourcePage);
        if (FindObject(sourcePage->Name()))
          sourcePage->SetName(FreeName(sourcePage->BaseName(), *copy));
      } else {
        sourcePage = nullptr;
      }
      TqlxComponent *counterpart = IsPage(child) ? FindObject(child->Name()) : nullptr;
      if (!counterpart || counterpart->Parent() != target) {
        counterpart = static_cast<TqlxComponent *>(child->ClassInfo()->Create(target));
        counterpart->SetName(child->Name());
      }
      serializer.XMLToProps(writer.PropsToXML(child), counterpart);
      if (auto *dataSet = dynamic_cast<TqlxDataSet *>(counterpart); dataSet && !dataSets_->FindByDataSet(dataSet))
        dataSets_->AddDataSet(dataSet);
      merge(counterpart, child);
      if (sourcePage) {
        auto *page = new TqlxReportPage(this);
        page->SetName(sourcePage->Name());
        serializer.XMLToProps(writer.PropsToXML(sourcePage), page);
        merge(page, sourcePage);
      }
    }
  };
  merge(this, copy.get());

  // The parent's script follows, each line commented out in the report's dialect.
  const QString comment = LineComment(scriptLanguage_);
  scriptText_->Add(comment + "**********Script from parent report**********");
  if (parentCopy_)
    for (int i = 0; i < parentCopy_->ScriptText()->Count(); ++i)
      scriptText_->Add(comment + parentCopy_->ScriptText()->Strings(i));

  for (int i = 0; i < dataSets_->Count(); ++i) {
    TqlxDataSetItem *item = dataSets_->Items(i);
    item->SetDataSetName(item->DataSetName());
  }
  serializer.FixupReferences();
  return true;
}
