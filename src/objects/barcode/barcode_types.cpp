/*
 * Supplies the names of the barcode enums, the display name and numeric flag of each symbology,
 * and the wording of the error for data that cannot be encoded. The name list and BCdata both
 * follow the order of TqlxBarcodeType, so an enumerator added there needs an entry at the same
 * place in each.
 */
#include "objects/barcode/barcode_types.h"

#include "platform/rtl/exceptions.h"

const TEnumInfo &GetEnumInfo(TqlxBarcodeType) {
  static const TEnumInfo info(
      "TqlxBarcodeType",
      {"bcCode_2_5_interleaved", "bcCode_2_5_industrial", "bcCode_2_5_matrix", "bcCode39", "bcCode39Extended",
       "bcCode128A", "bcCode128B", "bcCode128C", "bcCode93", "bcCode93Extended", "bcCodeMSI", "bcCodePostNet",
       "bcCodeCodabar", "bcCodeEAN8", "bcCodeEAN13", "bcCodeUPC_A", "bcCodeUPC_E0", "bcCodeUPC_E1",
       "bcCodeUPC_Supp2", "bcCodeUPC_Supp5", "bcCodeEAN128A", "bcCodeEAN128B", "bcCodeEAN128C"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxCheckSumMethod) {
  static const TEnumInfo info("TqlxCheckSumMethod", {"csmNone", "csmModulo10"});
  return info;
}

// Too few rows would still compile and leave null names at the end.
const TBCdata BCdata[BarcodeTypeCount] = {
    {"2_5_interleaved", true}, {"2_5_industrial", true}, {"2_5_matrix", true}, {"Code39", false},
    {"Code39 Extended", false}, {"Code128A", false},     {"Code128B", false},   {"Code128C", false},
    {"Code93", false},          {"Code93 Extended", false}, {"MSI", true},     {"PostNet", true},
    {"Codebar", false},         {"EAN8", true},           {"EAN13", true},      {"UPC_A", true},
    {"UPC_E0", true},           {"UPC_E1", true},         {"UPC Supp2", true},  {"UPC Supp5", true},
    {"EAN128A", false},         {"EAN128B", false},       {"EAN128C", true},
};

// One arg call fills all three places, so a "%1" within the refused text stays as it stands.
Exception BarcodeBadData(const QString &symbology, const QString &text) {
  return Exception(QString("%1:%2 bad Data <%3>").arg(kBarcodeClassName, symbology, text));
}
