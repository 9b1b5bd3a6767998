// The chart as a component stream: a signature, the chart's class and name,
// its published properties, then each series (class, name, properties and
// points), on the binary property stream.
//
// Reading is tolerant of what another version of the kit wrote: a property
// the kit has no name for, a value it cannot take or a series class it does
// not know is skipped with one line in errors, and the rest is read. Data
// that cannot be read at all (no signature, a truncated or malformed stream)
// raises EReadError before the chart is changed.
#pragma once

#include <QStringList>

class TCustomChart;
class TStream;

void WriteChartStream(TCustomChart &chart, TStream &stream);
void ReadChartStream(TCustomChart &chart, TStream &stream, QStringList &errors);
