// Compound files made by the tests: 512-byte sectors, one FAT sector, the
// streams at the top level in regular sectors (each padded to the 4096
// bytes below which a stream would go to the mini stream).
#pragma once

#include <QByteArray>
#include <QRgb>
#include <QString>
#include <utility>
#include <vector>

namespace qlx::test {

QByteArray BuildCompoundFile(const std::vector<std::pair<QString, QByteArray>> &streams);

// A presentation stream holding a 24-bit DIB of width x height pixels of one
// colour, with the object's extent in HIMETRIC.
QByteArray DibPresentation(int width, int height, QRgb color, int himetricWidth, int himetricHeight);
// A presentation stream of data in a clipboard format (3: a metafile, 8: a DIB).
QByteArray PresentationStream(quint32 clipboardFormat, const QByteArray &data, int himetricWidth, int himetricHeight);

} // namespace qlx::test
