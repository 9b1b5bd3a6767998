// The grid's clipboard text, as spreadsheets read and write it: values
// separated by TAB, each line ended by CR LF; a value in double quotes may
// hold TABs, line breaks and quotes (doubled).
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Appends value in double quotes, quotes inside doubled.
void AppendQuoted(QString &text, const QString &value);

// The lines of text, each split into its values. A line ends at CR, LF or CR
// LF outside quotes; a value that starts with a quote runs to its closing
// quote ("" inside is one quote) and what follows up to the next TAB is
// appended bare. A break at the very end starts no further line.
std::vector<QStringList> SplitClipboardText(const QString &text);
