// Loading and saving the report document: the gzip and "rij" layers, the
// options a template may not change, the scrambled password of unencrypted
// templates, and files written through a temporary file beside the target.
#include "report/document/report.h"

#include "platform/rtl/class_registry.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/windows_paths.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/stored_password.h"
#include "report/resources/resources.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_reader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

// The line of a failed layer: its text from the string store, or, where the
// store has none, a text people can read instead of the key.
QString LayerErrorText(const QString &key, const char *fallback) {
  const QString text = qlxResources().Get(key);
  return text == key ? QString::fromLatin1(fallback) : text;
}

// The name of the document's root element, the stream's position kept: empty
// when there is none, nothing when the document's start is malformed (the
// tree read then says how).
std::optional<QString> RootElementName(TStream &stream) {
  const Int64 start = stream.Position();
  std::optional<QString> name;
  try {
    TqlxXMLReader reader(stream);
    reader.CheckHeader();
    reader.BeginTree();
    const bool found = reader.NextTag() == TqlxXMLReader::TTag::Start;
    name = found ? SystemToWide(AnsiString(reader.TagName())) : QString();
  } catch (const TqlxInvalidXMLException &) {
  }
  stream.SetPosition(start);
  return name;
}

// A report's element: its class or a report's subclass, or "inherited" for a
// report that inherits from a parent template.
bool IsReportElementName(const QString &name) {
  if (name.compare(QLatin1String("inherited"), Qt::CaseInsensitive) == 0)
    return true;
  const TClassInfo *cls = GetClass(name);
  return cls && cls->InheritsFrom(TqlxReport::StaticClassInfo());
}

bool IsDriveQualified(const QString &path) { return path.size() >= 2 && path[1] == ':'; }

// Neither on a drive, nor on a share, nor rooted: taken from a template's folder.
bool IsFolderRelative(const QString &path) {
  return !path.isEmpty() && !IsDriveQualified(path) && !path.startsWith('\\') && !path.startsWith('/');
}

// target relative to the folder baseFolder, both Windows paths of one drive;
// target unchanged on another drive.
QString WindowsRelativePath(const QString &target, const QString &baseFolder) {
  const QStringList to = QString(target).replace('/', '\\').split('\\', Qt::SkipEmptyParts);
  const QStringList from = QString(baseFolder).replace('/', '\\').split('\\', Qt::SkipEmptyParts);
  if (to.isEmpty() || from.isEmpty() || to[0].compare(from[0], Qt::CaseInsensitive) != 0)
    return target;
  qsizetype common = 0;
  while (common < from.size() && common < to.size() - 1 && to[common].compare(from[common], Qt::CaseInsensitive) == 0)
    ++common;
  QStringList parts;
  for (qsizetype i = common; i < from.size(); ++i)
    parts << "..";
  parts << to.mid(common);
  return parts.join('\\');
}

} // namespace

void TqlxReport::ShowErrors() {
  // A parent's lines are reported with its descendant's, when the whole load is done.
  if (errors_->Count() > 0 && loadDepth_ == 1)
    ReportErrorList(this);
}

void TqlxReport::ReadTemplateStream(TStream &stream) {
  // A document of another kind (or none at all) would be read into the report
  // as far as it fits, and the load would look successful.
  const std::optional<QString> root = RootElementName(stream);
  if (root && !IsReportElementName(*root)) {
    Clear();
    throw Exception(root->isEmpty() ? QStringLiteral("The document holds no report template: it has no root element")
                                    : QStringLiteral("The document holds no report template: its root element is "
                                                     "\"%1\"")
                                          .arg(*root));
  }
  const double left = Left(), top = Top();
  TqlxComponent::LoadFromStream(stream);
  SetLeft(left);
  SetTop(top);
}

void TqlxReport::LoadFromStream(TStream &source) {
  struct TLoadDepth {
    int &depth;
    ~TLoadDepth() { --depth; }
  } loadDepth{++loadDepth_};
  if (loadDepth_ == 1)
    errors_->Clear();
  loadFailed_ = true;
  TStream *stream = &source;

  std::unique_ptr<TqlxCustomCompressor> compressor = CreateCurrentCompressor();
  if (compressor) {
    compressor->SetReport(this);
    compressor->SetTemplateMode(true);
    try {
      compressor->CreateStream();
      if (compressor->Decompress(source))
        stream = compressor->Stream();
    } catch (const std::exception &) {
      compressor.reset();
      errors_->Add(LayerErrorText("clDecompressError", "Stream decompress error"));
      ShowErrors();
      return;
    }
  }

  reportOptions_->SetPassword(QString());
  bool encrypted = false;
  std::unique_ptr<TqlxCustomCrypter> crypter = CreateCurrentCrypter();
  if (crypter) {
    try {
      crypter->CreateStream();
      encrypted = crypter->Decrypt(*stream, reportOptions_->Password());
      if (encrypted)
        stream = crypter->Stream();
    } catch (const std::exception &) {
      crypter.reset();
      errors_->Add(LayerErrorText("clDecryptError", "Stream decrypt error"));
      ShowErrors();
      return;
    }
  }

  // A template's Password attribute holds only what its 8-bit text can carry;
  // the password that opened it is the one to save it with again.
  const QString openedWith = encrypted ? crypter->UsedPassword() : QString();

  // What a template may not change: where settings live and how progress shows.
  TqlxEngineOptions engineOptions;
  engineOptions.Assign(engineOptions_.get());
  TqlxPreviewOptions previewOptions;
  previewOptions.Assign(previewOptions_.get());
  const QString iniFile = iniFile_;
  const bool oldStyleProgress = oldStyleProgress_, showProgress = showProgress_, storeInDFM = storeInDFM_;

  auto finish = [&] {
    crypter.reset();
    compressor.reset();
    EnsureDataPage();
    const bool convertNulls = engineOptions_->ConvertNulls(), doublePass = engineOptions_->DoublePass();
    engineOptions_->Assign(&engineOptions);
    engineOptions_->SetConvertNulls(convertNulls);
    engineOptions_->SetDoublePass(doublePass);
    const bool outlineVisible = previewOptions_->OutlineVisible(), outlineExpand = previewOptions_->OutlineExpand(),
               thumbnailVisible = previewOptions_->ThumbnailVisible();
    const int outlineWidth = previewOptions_->OutlineWidth(), pagesInCache = previewOptions_->PagesInCache();
    previewOptions_->Assign(&previewOptions);
    previewOptions_->SetOutlineVisible(outlineVisible);
    previewOptions_->SetOutlineExpand(outlineExpand);
    previewOptions_->SetOutlineWidth(outlineWidth);
    previewOptions_->SetPagesInCache(pagesInCache);
    previewOptions_->SetThumbnailVisible(thumbnailVisible);
    iniFile_ = iniFile;
    oldStyleProgress_ = oldStyleProgress;
    showProgress_ = showProgress;
    storeInDFM_ = storeInDFM;
    if (!encrypted)
      reportOptions_->SetPassword(UnscramblePassword(reportOptions_->Password()));
    else if (!loadFailed_ && !openedWith.isEmpty())
      reportOptions_->SetPassword(openedWith);
    if (reloading_ || ThreadSafeMode() || encrypted || reportOptions_->CheckPassword()) {
      ShowErrors();
    } else {
      Clear();
      loadFailed_ = true;
    }
  };

  try {
    parentLoadFailed_ = false;
    passwordScrambled_ = !encrypted;
    ReadTemplateStream(*stream);
    loadFailed_ = parentLoadFailed_;
  } catch (const TqlxInvalidXMLException &e) {
    errors_->Add(encrypted ? QStringLiteral("Invalid password") : e.Message());
  } catch (const Exception &e) {
    errors_->Add(e.Message());
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TqlxReport::SaveToStream(TStream &stream, bool saveChildren, bool writeAll, bool) {
  std::unique_ptr<TqlxCustomCompressor> compressor;
  if (reportOptions_->Compressed()) {
    compressor = CreateCurrentCompressor();
    if (compressor) {
      compressor->SetReport(this);
      compressor->SetTemplateMode(true);
      compressor->CreateStream();
    }
  }
  TStream *target = compressor ? compressor->Stream() : &stream;

  const QString password = reportOptions_->Password();
  std::unique_ptr<TqlxCustomCrypter> crypter;
  if (!password.isEmpty()) {
    crypter = CreateCurrentCrypter();
    if (crypter)
      crypter->CreateStream();
  }
  if (crypter) {
    TqlxComponent::SaveToStream(*crypter->Stream(), saveChildren, writeAll, false);
    crypter->Encrypt(*target, password);
  } else {
    SaveTemplateXML(*target, saveChildren, writeAll);
  }
  if (compressor)
    compressor->Compress(stream);
}

void TqlxReport::SaveTemplateXML(TStream &stream, bool saveChildren, bool writeAll) {
  // The plain password is back in memory however the write ends.
  struct TPasswordScope {
    TqlxReportOptions &options;
    QString password;
    ~TPasswordScope() { options.SetPassword(password); }
  } passwordScope{*reportOptions_, reportOptions_->Password()};
  reportOptions_->SetPassword(ScramblePassword(passwordScope.password));
  TqlxComponent::SaveToStream(stream, saveChildren, writeAll, false);
}

void TqlxReport::ReloadTemplate(TStream &stream) {
  struct TReloadScope {
    TqlxReport &report;
    QString password;
    ~TReloadScope() {
      report.reloading_ = false;
      report.reportOptions_->SetPassword(password);
    }
  } scope{*this, reportOptions_->Password()};
  reloading_ = true;
  LoadFromStream(stream);
}

bool TqlxReport::LoadFromFile(const QString &fileName, bool raiseIfMissing) {
  Clear();
  fileName_.clear();
  const QString path = FindFileCaseInsensitive(fileName);
  const bool exists = QFileInfo(path).isFile();
  if (!exists && !raiseIfMissing) {
    loadFailed_ = true;
    return false;
  }
  TFileStream file(path, fmOpenRead | fmShareDenyWrite);
  fileName_ = fileName;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  loadingFiles_.append(canonical);
  try {
    LoadFromStream(file);
  } catch (...) {
    loadingFiles_.removeLast();
    throw;
  }
  loadingFiles_.removeLast();
  // A template that exists but cannot be loaded is no loaded template: a caller
  // that goes by the result must not carry on with what is left.
  return !loadFailed_;
}

void TqlxReport::SaveToFile(const QString &fileName) {
  if (IsDriveQualified(parentReport_)) {
    if (IsDriveQualified(fileName)) {
      QString folder = QString(fileName).replace('/', '\\');
      folder = folder.left(folder.lastIndexOf('\\'));
      parentReport_ = WindowsRelativePath(parentReport_, folder);
    } else {
      // Where the parent was found from this report's file, seen from the new one.
      const QString folder = QFileInfo(fileName).absolutePath();
      const QString local = ResolveParentPath(parentReport_);
      if (QFileInfo::exists(local))
        parentReport_ = QDir(folder).relativeFilePath(local).replace('/', '\\');
    }
  } else if (IsFolderRelative(parentReport_) && !fileName_.isEmpty() && !IsDriveQualified(fileName)) {
    // A relative parent is found from this report's folder; the saved file is
    // to find it from its own. One found in the application folder stays as it is.
    const QString from = QFileInfo(fileName_).absolutePath(), to = QFileInfo(fileName).absolutePath();
    const QString local = MapWindowsPath(parentReport_, from);
    if (from != to && QFileInfo::exists(local))
      parentReport_ = QDir(to).relativeFilePath(local).replace('/', '\\');
  }
  TMemoryStream content;
  SaveToStream(content, true, false, false);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
  const AnsiString &bytes = content.Bytes();
  if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}
