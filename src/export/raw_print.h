// Sending bytes unchanged to the current printer of the shared printer list,
// as raw jobs in the printer's own language.
#pragma once

#include <QByteArray>
#include <QString>

// Prints bytes copies times, each a raw job named jobName, in blocks of 1024
// bytes. Errors are the printer's exceptions.
void PrintRawBytes(const QByteArray &bytes, const QString &jobName, int copies);
