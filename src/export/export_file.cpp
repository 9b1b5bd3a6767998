// Export files written beside their target and renamed over it.
#include "export/export_file.h"

#include "platform/rtl/exceptions.h"

#include <QSaveFile>

void SaveExportFile(const QString &fileName, const std::function<void(QIODevice &out)> &write) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
  write(file);
  if (!file.commit())
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void SaveExportFile(const QString &fileName, const QByteArray &data) {
  SaveExportFile(fileName, [&data, &fileName](QIODevice &out) {
    if (out.write(data) != data.size())
      throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, out.errorString()));
  });
}
