// Tables the data-set tests build: one field of every type a packet can hold,
// with a row of ordinary values, a row of edge values and a row of nulls.
#pragma once

#include "platform/db/client_data_set.h"
#include "platform/rtl/rtl_test_helpers.h"

#include <QString>
#include <memory>
#include <string>

// The 8-byte header graphic blobs start with, for a picture of size bytes.
std::string GraphicHeader(std::size_t size);

// Opened, positioned on the first row; its format settings are the fixed
// English ones. Croatian locale, so ANSI strings are in code page 1250.
std::unique_ptr<TClientDataSet> AllTypesTable();

// The value of every field of the current row as one line per field
// ("name=<null>" or "name=AsString" with blobs as hex), for comparing tables.
QString RowText(TDataSet &dataSet);
