// The barcode symbologies and the rule of optional check digits, with the
// display names and the numeric flags the generator and the editor use.
#pragma once

#include "platform/rtl/property_metadata.h"

// The class name the barcode's error messages start with.
inline constexpr const char *kBarcodeClassName = "TqlxBarcode";

class Exception;
// The error of a text a symbology cannot encode: "TqlxBarcode:Code128 bad Data <text>".
Exception BarcodeBadData(const QString &symbology, const QString &text);

enum TqlxBarcodeType {
  bcCode_2_5_interleaved,
  bcCode_2_5_industrial,
  bcCode_2_5_matrix,
  bcCode39,
  bcCode39Extended,
  bcCode128A,
  bcCode128B,
  bcCode128C,
  bcCode93,
  bcCode93Extended,
  bcCodeMSI,
  bcCodePostNet,
  bcCodeCodabar,
  bcCodeEAN8,
  bcCodeEAN13,
  bcCodeUPC_A,
  bcCodeUPC_E0,
  bcCodeUPC_E1,
  bcCodeUPC_Supp2,
  bcCodeUPC_Supp5,
  bcCodeEAN128A,
  bcCodeEAN128B,
  bcCodeEAN128C,
};
constexpr int BarcodeTypeCount = bcCodeEAN128C + 1;
const TEnumInfo &GetEnumInfo(TqlxBarcodeType);

enum TqlxCheckSumMethod { csmNone, csmModulo10 };
const TEnumInfo &GetEnumInfo(TqlxCheckSumMethod);

struct TBCdata {
  const char *name;
  bool numeric;
};
// Indexed by TqlxBarcodeType.
extern const TBCdata BCdata[BarcodeTypeCount];
