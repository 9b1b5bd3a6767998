// Writing and strictly reading the stored docking tree.
#include "engine/docking/dock_tree.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/hex_bytes.h"

#include <QStringList>

namespace {

// First line of the bytes; a tree written differently is not read.
const QString Signature = QStringLiteral("QXDOCK1");
// More windows than any site holds means the data is not ours.
constexpr int MaxWindows = 64;
constexpr int MaxSize = 100000;

bool IsName(const QString &name) {
  if (name.isEmpty() || name.size() > 255)
    return false;
  for (QChar c : name)
    if (!c.isLetterOrNumber() && c != '_' && c != '.')
      return false;
  return true;
}

} // namespace

QString DockTreeToHex(const TqlxDockTree &tree) {
  QString text = Signature + '\n';
  for (const TqlxDockedWindow &window : tree)
    text += QString::number(window.Size) + ' ' + window.Name + '\n';
  return QString::fromLatin1(BytesToHex(text.toUtf8().toStdString()));
}

std::optional<TqlxDockTree> DockTreeFromHex(const QString &hex) {
  if (hex.isEmpty())
    return std::nullopt;
  AnsiString bytes;
  try {
    bytes = HexToBytes(hex.toLatin1().toStdString());
  } catch (const EConvertError &) {
    return std::nullopt;
  }
  QStringList lines = QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).split('\n');
  if (lines.size() < 2 || lines.takeFirst() != Signature || !lines.takeLast().isEmpty() || lines.size() > MaxWindows)
    return std::nullopt;
  TqlxDockTree tree;
  for (const QString &line : lines) {
    const qsizetype blank = line.indexOf(' ');
    bool isNumber = false;
    const int size = line.left(blank).toInt(&isNumber);
    const QString name = line.mid(blank + 1);
    if (blank < 1 || !isNumber || size < 0 || size > MaxSize || !IsName(name))
      return std::nullopt;
    tree.push_back({name, size});
  }
  return tree;
}
