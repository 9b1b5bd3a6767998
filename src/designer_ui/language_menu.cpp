#include "designer_ui/language_menu.h"

#include "designer_ui/ui_guard.h"
#include "report/resources/resources.h"

#include <QActionGroup>
#include <QMenu>

namespace qlx::designer_ui {

namespace {

// Checks the item of the remembered language (none when it is not listed): a
// file that failed to load must not stay checked as if it were shown.
void CheckStoredLanguage(QMenu &languages) {
  const QString stored = TqlxResources::StoredLanguage();
  for (QAction *item : languages.actions())
    item->setChecked(item->text().compare(stored, Qt::CaseInsensitive) == 0);
}

} // namespace

void AddLanguageMenu(QMenu &view, std::function<void()> onLanguageChosen) {
  TqlxResources &resources = qlxResources();
  if (resources.LanguageList().isEmpty())
    return;
  view.addSeparator();
  QMenu *languages = view.addMenu(resources.ResourceText(2475));
  languages->setObjectName("LanguageMenu");
  auto *group = new QActionGroup(languages);
  // Unchecking the last checked item must be possible when a load fails.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const QString &name : resources.LanguageList()) {
    QAction *item = languages->addAction(name);
    item->setCheckable(true);
    group->addAction(item);
    QObject::connect(item, &QAction::triggered, languages, [name, onLanguageChosen, languages] {
      Guarded(languages, [&] { qlxResources().LoadLanguage(name); });
      CheckStoredLanguage(*languages);
      languages->setTitle(qlxResources().ResourceText(2475));
      if (onLanguageChosen)
        onLanguageChosen();
    });
  }
  CheckStoredLanguage(*languages);
}

void LoadRememberedLanguage() {
  TqlxResources &resources = qlxResources();
  const QString stored = TqlxResources::StoredLanguage();
  for (const QString &name : resources.LanguageList())
    if (name.compare(stored, Qt::CaseInsensitive) == 0)
      resources.LoadLanguage(name);
}

} // namespace qlx::designer_ui
