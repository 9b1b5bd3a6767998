// Listing template files.
#include "designer/settings/template_list.h"

#include "designer/settings/designer_component.h"
#include "platform/rtl/string_lists.h"

#include <QDir>

void GetTemplateList(const QString &templateFolder, const QString &templateExtension,
                     const QString &applicationFolder, TStrings &list) {
  list.Clear();
  // The list is already empty here, so what the hook adds is the whole result and no folder is
  // read.
  if (TqlxDesigner *designer = CurrentDesigner(); designer && designer->OnGetTemplateList) {
    designer->OnGetTemplateList(list);
    return;
  }
  QString folder = templateFolder.trimmed();
  if (folder.isEmpty() || folder == ".")
    folder = applicationFolder;
  if (!folder.endsWith('/'))
    folder += '/';
  // The dot is part of the suffix: with "qx3", "a.QX3" matches but "aqx3" does not. Entries carry
  // the folder and keep the unsorted directory order.
  const QString suffix = "." + templateExtension;
  const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
  for (const QString &name : names)
    if (name.endsWith(suffix, Qt::CaseInsensitive))
      list.Add(folder + name);
}
