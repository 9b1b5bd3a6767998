#include "platform/chart/chart_stream.h"

#include "platform/chart/chart.h"
#include "platform/chart/chart_gallery.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstring>
#include <memory>

namespace {

const char Signature[] = "QXC1";

// The writer leaves empty texts out, so a text setting emptied on purpose
// would come back as the kit's default when that is not empty ("#,##0.###").
void WriteEmptiedTexts(TWriter &writer, TComponent &object) {
  std::unique_ptr<TPersistent> fresh;
  for (const TPropInfo *prop : object.ClassInfo()->Properties()) {
    if (prop->Kind() != pkString || !prop->IsStored(&object) || !prop->GetValue(&object).ToString().isEmpty())
      continue;
    if (!fresh)
      fresh.reset(object.ClassInfo()->Create(nullptr));
    if (prop->GetValue(fresh.get()).ToString().isEmpty())
      continue;
    writer.WritePropName(prop->Name());
    writer.WriteText(QString());
  }
}

void WriteObject(TWriter &writer, TComponent &object) {
  writer.WriteString(object.ClassName().toStdString());
  writer.WriteText(object.Name());
  writer.WriteProperties(&object);
  WriteEmptiedTexts(writer, object);
  writer.WriteListEnd();
}

// A property list ends with an empty name (a zero byte); a name's first byte
// is its length, not a value code, so the reader's EndOfList cannot tell.
bool EndOfProperties(TReader &reader) {
  TStream &stream = reader.Stream();
  unsigned char next = 0;
  if (stream.Read(&next, 1) != 1)
    throw EReadError(QStringLiteral("The chart data ends in the middle of a property list"));
  stream.Seek(-1, soCurrent);
  return next == 0;
}

// Reads properties up to the end of the list; one that does not take is
// skipped with an error line. Stream errors (nothing more can be read) propagate.
void ReadPropertiesTolerantly(TReader &reader, TPersistent *object, const QString &holder, QStringList &errors) {
  TStream &stream = reader.Stream();
  while (!EndOfProperties(reader)) {
    const Int64 start = stream.Position();
    try {
      reader.ReadProperty(object);
      continue;
    } catch (const EStreamError &) {
      // Looked at again below: a value the object refused, or a broken stream.
    } catch (const Exception &) {
    }
    stream.SetPosition(start);
    const QString name = reader.ReadPropName();
    reader.SkipValue();
    errors << QStringLiteral("%1.%2: property skipped").arg(holder, name);
  }
  reader.ReadListEnd();
}

void SkipProperties(TReader &reader) {
  while (!EndOfProperties(reader)) {
    reader.ReadPropName();
    reader.SkipValue();
  }
  reader.ReadListEnd();
}

} // namespace

void WriteChartStream(TCustomChart &chart, TStream &stream) {
  stream.WriteBuffer(Signature, 4);
  TWriter writer(stream);
  WriteObject(writer, chart);
  for (int i = 0; i < chart.SeriesCount(); ++i)
    WriteObject(writer, *chart.Series(i));
  writer.WriteListEnd();
}

void ReadChartStream(TCustomChart &chart, TStream &stream, QStringList &errors) {
  char signature[4] = {};
  if (stream.Read(signature, 4) != 4 || std::memcmp(signature, Signature, 4) != 0)
    throw EReadError(QStringLiteral("The chart data is not in a known format"));
  // Read into a scratch chart first, so that a stream breaking half-way leaves the chart as it was.
  TChart scratch(nullptr);
  QStringList lines;
  TReader reader(stream);
  const QString chartClass = QString::fromStdString(reader.ReadString());
  reader.ReadWideString();
  ReadPropertiesTolerantly(reader, &scratch, chartClass, lines);
  while (!reader.EndOfList()) {
    const QString className = QString::fromStdString(reader.ReadString());
    const QString name = reader.ReadWideString();
    const TChartSeriesKind *kind = FindSeriesKind(className);
    if (!kind) {
      lines << QStringLiteral("%1: series class %2 is not known; series skipped").arg(name, className);
      SkipProperties(reader);
      continue;
    }
    TChartSeries *series = scratch.CreateSeries(*kind->cls);
    try {
      series->SetName(name);
    } catch (const EComponentError &) {
      lines << QStringLiteral("%1: not a valid series name; named %2").arg(name, series->Name());
    }
    ReadPropertiesTolerantly(reader, series, series->Name(), lines);
  }
  reader.ReadListEnd();
  chart.Assign(&scratch);
  errors << lines;
}
