/*
 * Checks a file's XML root before the caller's loader reads it from the same open stream, and
 * builds file names with a given extension.
 */
#include "designer/dialogs/checked_file_load.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/xml/ansi_case.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_item.h"

#include <QFileInfo>

void LoadCheckedFile(const QString &fileName, const char *rootName, const std::function<void(TStream &)> &load) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  {
    TqlxXMLDocument document;
    document.LoadFromStream(stream);
    if (!qlx::AnsiSameBytes(document.Root()->Name(), rootName))
      throw Exception(QString("The file %1 holds no data this editor reads; nothing was loaded.")
                          .arg(QFileInfo(fileName).fileName()));
  }
  // The check has read the stream, so load must start again from the first byte.
  stream.SetPosition(0);
  load(stream);
}

QString WithExtension(const QString &fileName, const QString &extension) {
  const QFileInfo info(fileName);
  // Only the last suffix and its dot go: "a.b.qs2" with ".qs3" gives "a.b.qs3". The extension must
  // bring its own dot.
  const QString base = info.suffix().isEmpty() ? fileName : fileName.left(fileName.size() - info.suffix().size() - 1);
  return base + extension;
}

QString WithDefaultExtension(const QString &fileName, const QString &extension) {
  return QFileInfo(fileName).suffix().isEmpty() ? fileName + extension : fileName;
}
