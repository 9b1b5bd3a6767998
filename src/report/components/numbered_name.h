#pragma once

#include <QSet>
#include <QString>

// The name a new object takes: stem followed by the smallest number from 1
// that makes a name not in takenUpper (names in upper case, as names compare
// without regard to case).
QString FreeNumberedName(const QString &stem, const QSet<QString> &takenUpper);
