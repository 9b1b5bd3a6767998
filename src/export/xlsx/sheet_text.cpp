// Cell addresses, cell texts and number formats of the spreadsheet export.
#include "export/xlsx/sheet_text.h"

#include <algorithm>

QString ColumnLetters(int column) {
  QString letters;
  for (int n = column; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar('A' + (n - 1) % 26));
  return letters;
}

QString CellAddress(int column, int row) { return ColumnLetters(column) + QString::number(row); }

QString CleanCellText(const QStringList &lines) {
  QString text = lines.join(QLatin1Char('\n'));
  text.remove(QLatin1Char('\r'));
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == QLatin1Char('\n'))
    --end;
  return text.left(std::min<qsizetype>(end, MaxCellTextLength));
}

QString WorkbookNumberFormatFor(const QString &format) {
  int decimals = 0;
  if (const qsizetype point = format.indexOf(QLatin1Char('.')); point >= 0) {
    bool ok = false;
    const int count = format.mid(point + 1, format.size() - point - 2).toInt(&ok);
    // The file format shows at most 30 decimals.
    decimals = ok ? std::clamp(count, 0, 30) : 0;
  }
  auto withDecimals = [decimals](const QString &whole, QChar digit) {
    return decimals == 0 ? whole : whole + QLatin1Char('.') + QString(decimals, digit);
  };
  const QChar last = format.isEmpty() ? QChar() : format.back();
  if (last == QLatin1Char('d'))
    return withDecimals(QStringLiteral("#"), QLatin1Char('#'));
  if (last == QLatin1Char('f'))
    return withDecimals(QStringLiteral("0"), QLatin1Char('0'));
  if (last == QLatin1Char('n'))
    return withDecimals(QStringLiteral("#,##0"), QLatin1Char('0'));
  return {};
}
