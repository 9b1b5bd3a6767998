// make_list_packet N OUT.cds: writes the customer list's N rows as a binary
// client-data-set packet (an .xml name gives an XML packet): id = i,
// name = "Customer i", city = one of ten cities by i mod 10, amount =
// (i * 37 mod 10000) / 100, for i = 1..N. The end-to-end benchmark feeds it to
// qx-report; the same rows are what the peer generates in memory.
#include "platform/db/client_data_set.h"

#include <QString>

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  bool isNumber = false;
  const int rows = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&isNumber) : 0;
  if (!isNumber || rows < 0) {
    std::fprintf(stderr, "usage: make_list_packet ROWS OUT.cds\n");
    return 1;
  }
  static const char *const cities[] = {"Amsterdam", "Berlin", "Copenhagen", "Dublin", "Lisbon",
                                       "Madrid",    "Paris",  "Prague",     "Rome",   "Vienna"};
  try {
    TClientDataSet table(nullptr);
    table.FieldDefs().Add("id", ftInteger);
    table.FieldDefs().Add("name", ftString, 20);
    table.FieldDefs().Add("city", ftString, 12);
    table.FieldDefs().Add("amount", ftFloat);
    table.CreateDataSet();
    TField *id = table.FieldByName("id"), *name = table.FieldByName("name");
    TField *city = table.FieldByName("city"), *amount = table.FieldByName("amount");
    for (int i = 1; i <= rows; ++i) {
      table.Append();
      id->SetAsInteger(i);
      name->SetAsString("Customer " + QString::number(i));
      city->SetAsString(cities[i % 10]);
      amount->SetAsFloat(double(Int64(i) * 37 % 10000) / 100.0);
      table.Post();
    }
    table.SaveToFile(QString::fromLocal8Bit(argv[2]));
  } catch (const std::exception &error) {
    std::fprintf(stderr, "make_list_packet: %s\n", error.what());
    return 2;
  }
  return 0;
}
