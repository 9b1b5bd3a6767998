// TqlxTBPanel: a small panel that hosts a control (a zoom box, a font box)
// inside a toolbar. In a vertical toolbar it stacks what it holds from the
// top, otherwise from the left.
#pragma once

#include <QWidget>

class QBoxLayout;

class TqlxTBPanel : public QWidget {
public:
  explicit TqlxTBPanel(QWidget *parent = nullptr);
  // Adds control to the panel's row or column.
  void AddControl(QWidget *control);

protected:
  bool event(QEvent *event) override;

private:
  void FollowParent();

  QBoxLayout *layout_;
  QMetaObject::Connection orientationLink_;
};
