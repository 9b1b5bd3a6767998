// Column lines: how the shell's grid lists the columns it shows, one text line
// per column — field name, TAB, width in characters, TAB, title ("~" a line
// break), TAB, read-only mark "T" or "F", optionally TAB and a group name.
#pragma once

#include <QString>
#include <QStringList>

struct TzrColumnLine {
  QString FieldName;
  QString Width; // as written; WidthOr reads it
  QString Title;
  bool ReadOnly = false;
  QString Group;

  static TzrColumnLine Parse(const QString &line);
  QString Text() const;
  // The width when it is a whole number, else fallback.
  int WidthOr(int fallback) const;
  // The title as one line: "~" shown as a blank, or as a line break.
  QString ShownTitle() const { return QString(Title).replace('~', ' '); }
  QString HeaderTitle() const { return QString(Title).replace('~', '\n'); }
};
