// Steps the designer window tests take as a user would.
#pragma once

#include "designer/inspector/inspector_model.h"
#include "designer/inspector/property_editor.h"
#include "designer_ui/inspector/object_inspector.h"
#include "engine_ui/controls/popup_form.h"
#include "report/components/design_registries.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace qlx::test {

// The palette position of a class's plain entry (no design flags); -1 when absent.
inline int RegistryIndexOf(const TClassInfo &cls) {
  for (int i = 0; i < ObjectRegistry().Count(); ++i)
    if (ObjectRegistry().GetItem(i).ObjectClass == &cls && ObjectRegistry().GetItem(i).DesignFlags == 0)
      return i;
  return -1;
}

// The inspector's row of the property of that name; -1 when it shows none.
inline int RowOf(TqlxObjectInspector *inspector, const QString &name) {
  for (int i = 0; i < inspector->Model().RowCount(); ++i)
    if (inspector->Model().Row(i)->Editor->GetPropName() == name)
      return i;
  return -1;
}

// Waits until a click on a drop-down button opens its list again: one that
// comes right after a list closed is taken as the click that closed it.
inline void WaitPastListClose() {
  while (TqlxPopupForm::IsCloseClick(TqlxPopupForm::Now()))
    QTest::qWait(10);
}

// Clicks the menu item of that caption in an open menu.
inline void ClickMenuItem(QMenu *menu, const QString &caption) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  for (QAction *action : menu->actions())
    if (action->text() == caption) {
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
  FAIL() << caption.toStdString();
}

} // namespace qlx::test
