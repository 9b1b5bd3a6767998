// The ":name" parameter references of an SQL text: found outside quoted text
// and comments, with "::" (a type cast) skipped, in order of appearance.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TSqlParamRef {
  QString name;
  int start = 0;  // position of the colon
  int length = 0; // colon and name
};

std::vector<TSqlParamRef> ScanSqlParams(const QString &sql);
// The names of ScanSqlParams, duplicates kept.
QStringList SqlParamNames(const QString &sql);
// The text with each reference replaced by placeholder(index of the reference).
QString ReplaceSqlParams(const QString &sql, const std::vector<TSqlParamRef> &refs,
                         const std::function<QString(int index)> &placeholder);
