// Barcodes as scanners see them: a symbol drawn onto an image with a quiet
// zone, and the external decoders and zint run on images and data.
#pragma once

#include "objects/barcode/barcode.h"
#include "support/qt_print.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

namespace qlx::test::barcode {

// The symbol at pixelsPerModule with ten modules of quiet zone on each side.
QImage RenderBarcode(TqlxBarcode &barcode, int pixelsPerModule, bool showText);

// The decoded texts of zbarimg (with its -S options) or ZXingReader (for
// its format); nullopt with why set when the tool is missing.
std::optional<QStringList> Zbar(const QImage &image, const QStringList &options, QString &why);
std::optional<QStringList> ZXing(const QImage &image, const QString &format, QString &why);
std::optional<QStringList> DecodeFile(const QString &file, const QString &tool, const QStringList &options,
                                      QString &why);

// zint's --dump of a symbol: its rows of modules as "1" and "0".
std::optional<QStringList> ZintModules(const QStringList &options, const QString &data, QString &why);
// The modules of a pattern built at Modul 1: "1" for a bar unit, "0" for a space unit.
QString PatternModules(TqlxBarcode &barcode, const QString &pattern);

} // namespace qlx::test::barcode

