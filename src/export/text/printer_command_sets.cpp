// Printer types, their commands and the selection templates.
#include "export/text/printer_command_sets.h"

#include "export/export_file.h"
#include "platform/rtl/exceptions.h"

#include <QFile>

// Builds a table of printer types, keeps one of them selected, and turns the ticks on its commands
// into the bytes that set up a printer. Types and commands are addressed by position and nothing
// removes them, so an index stays valid once given out. A saved template holds positions but no
// names, so it fits only a table filled in the same order.
int TqlxPrinterCommandSets::AddPrinterType(const QString &name) {
  if (Count() >= MaxTypes)
    return -1;
  types_.push_back({name, {}});
  return Count() - 1;
}

bool TqlxPrinterCommandSets::AddPrinterCommand(int type, const QString &name, const QByteArray &on,
                                               const QByteArray &off) {
  // The -1 that AddPrinterType returns for a full table is refused here, so AddBuiltInTypes can
  // pass its results on unchecked.
  if (type < 0 || type >= Count() || int(types_[std::size_t(type)].Commands.size()) >= MaxCommands)
    return false;
  types_[std::size_t(type)].Commands.push_back({name, on, off, false});
  return true;
}

// NONE comes first so that in an empty table it gets index 0, the initial selection; as it has no
// commands, InitBytes is then empty. A second call would append all four types again.
void TqlxPrinterCommandSets::AddBuiltInTypes() {
  AddPrinterType(QStringLiteral("NONE"));

  const int epson = AddPrinterType(QStringLiteral("EPSON ESC/P2 Matrix/Stylus)"));
  AddPrinterCommand(epson, "Reset", "\x1B\x40", {});
  // The length is given because the sequence ends in a zero byte, which a plain literal would
  // lose.
  AddPrinterCommand(epson, "Normal", QByteArray("\x1B\x78\x00", 3), {});
  AddPrinterCommand(epson, "Pica", QByteArray("\x1B\x78\x01\x1B\x6B\x00", 6), {});
  AddPrinterCommand(epson, "Elite", QByteArray("\x1B\x78\x01\x1B\x6B\x01", 6), {});
  AddPrinterCommand(epson, "Condensed", "\x0F", "\x12");
  AddPrinterCommand(epson, "Bold", "\x1B\x47", "\x1B\x48");
  AddPrinterCommand(epson, "Italic", "\x1B\x34", "\x1B\x35");
  AddPrinterCommand(epson, "Wide", "\x1B\x57\x01", QByteArray("\x1B\x57\x00", 3));
  AddPrinterCommand(epson, "12cpi", "\x1B\x4D", "\x1B\x50");
  AddPrinterCommand(epson, "Linefeed 1/8\"", "\x1B\x30", {});
  AddPrinterCommand(epson, "Linefeed 7/72\"", "\x1B\x31", {});
  AddPrinterCommand(epson, "Linefeed 1/6\"", "\x1B\x32", {});

  const int hp = AddPrinterType(QStringLiteral("HP PCL (LaserJet/DeskJet)"));
  AddPrinterCommand(hp, "Reset", "\x1B\x45", {});
  AddPrinterCommand(hp, "Landscape orientation", "\x1B&l1O", "\x1B&l0O");
  AddPrinterCommand(hp, "Italic", "\x1B(s1S", "\x1B(s0S");
  AddPrinterCommand(hp, "Bold", "\x1B(s3B", "\x1B(s0B");
  AddPrinterCommand(hp, "Draft EconoMode", "\x1B(s1Q", "\x1B(s2Q");
  AddPrinterCommand(hp, "Condenced", "\x1B(s12H\x1B&l8D", "\x1B(s10H");

  const int canon = AddPrinterType(QStringLiteral("CANON/IBM (Matrix)"));
  AddPrinterCommand(canon, "Reset", "\x1B\x40", {});
  AddPrinterCommand(canon, "Normal", QByteArray("\x1B\x78\x00", 3), {});
  AddPrinterCommand(canon, "Pica", "\x1B\x30\x49", {});
  AddPrinterCommand(canon, "Elite", "\x1B\x38\x49", {});
  AddPrinterCommand(canon, "Condensed", "\x0F", "\x12");
  AddPrinterCommand(canon, "Bold", "\x1B\x47", "\x1B\x48");
  AddPrinterCommand(canon, "Italic", "\x1B\x34", "\x1B\x35");
  AddPrinterCommand(canon, "12cpi", "\x1B\x4D", "\x1B\x50");
}

void TqlxPrinterCommandSets::Select(int index) {
  if (index >= 0 && index < Count())
    selected_ = index;
}

void TqlxPrinterCommandSets::SetEnabled(int command, bool enabled) {
  if (selected_ >= Count())
    return;
  auto &commands = types_[std::size_t(selected_)].Commands;
  if (command >= 0 && command < int(commands.size()))
    commands[std::size_t(command)].Enabled = enabled;
}

QByteArray TqlxPrinterCommandSets::InitBytes() const {
  QByteArray bytes;
  if (selected_ >= Count())
    return bytes;
  // With only Bold ticked, the EPSON type gives 12, 1B 47, 1B 35, 1B 57 00, 1B 50: Bold's "on"
  // bytes among the "off" bytes of Condensed, Italic, Wide and 12cpi. Commands without an "off"
  // sequence, such as Reset, add nothing.
  for (const TqlxPrinterCommand &command : Type(selected_).Commands)
    bytes += command.Enabled ? command.On : command.Off;
  return bytes;
}

void TqlxPrinterCommandSets::LoadSelection(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(QString("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
  QList<QByteArray> lines = file.readAll().split('\n');
  // The closing line end leaves an empty last piece; kept, it would count as a line and untick the
  // command at its position.
  if (lines.size() > 1 && lines.last().isEmpty())
    lines.removeLast();
  bool isNumber = false;
  const int type = lines.value(0).trimmed().toInt(&isNumber);
  if (!isNumber || type < 0 || type >= Count())
    return;
  selected_ = type;
  auto &commands = types_[std::size_t(type)].Commands;
  for (std::size_t i = 0; i < commands.size() && qsizetype(i + 1) < lines.size(); ++i)
    commands[i].Enabled = lines[qsizetype(i + 1)].contains("True");
}

void TqlxPrinterCommandSets::SaveSelection(const QString &fileName) const {
  QByteArray text = QByteArray::number(selected_) + "\r\n";
  if (selected_ < Count())
    for (const TqlxPrinterCommand &command : Type(selected_).Commands)
      text += command.Enabled ? "True\r\n" : "False\r\n";
  SaveExportFile(fileName, text);
}
