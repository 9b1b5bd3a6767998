#include "designer_ui/language_menu.h"

#include "designer_ui/ui_guard.h"
#include "report/resources/resources.h"

#include <QActionGroup>
#include <QMenu>

namespace qlx::designer_ui {

void AddLanguageMenu(QMenu &view, std::function<void()> onLanguageChosen) {
  TqlxResources &resources = qlxResources();
  if (resources.LanguageList().isEmpty())
    return;
  view.addSeparator();
  QMenu *languages = view.addMenu(resources.ResourceText(2475));
  languages->setObjectName("LanguageMenu");
  auto *group = new QActionGroup(languages);
  const QString stored = TqlxResources::StoredLanguage();
  for (const QString &name : resources.LanguageList()) {
    QAction *item = languages->addAction(name);
    item->setCheckable(true);
    item->setChecked(name.compare(stored, Qt::CaseInsensitive) == 0);
    group->addAction(item);
    QObject::connect(item, &QAction::triggered, languages, [name, onLanguageChosen, languages] {
      Guarded(languages, [&] { qlxResources().LoadLanguage(name); });
      languages->setTitle(qlxResources().ResourceText(2475));
      if (onLanguageChosen)
        onLanguageChosen();
    });
  }
}

void LoadRememberedLanguage() {
  TqlxResources &resources = qlxResources();
  const QString stored = TqlxResources::StoredLanguage();
  for (const QString &name : resources.LanguageList())
    if (name.compare(stored, Qt::CaseInsensitive) == 0)
      resources.LoadLanguage(name);
}

} // namespace qlx::designer_ui
