// The lengths of a page as the page dialogs show and check them. A length is
// shown in the user's units with two decimals, which in inches or pixels is
// not the length itself; the dialog remembers the millimetres behind the text
// it showed, so a field left as it was reads back exactly and OK does not
// move the paper or the margins.
#pragma once

#include <QString>

struct TqlxShownLength {
  QString text;
  double millimetres = 0;

  // The millimetres of field: the remembered ones while it still shows text,
  // else what typed makes of it (which may raise EConvertError).
  template <typename TTyped> double Read(const QString &field, TTyped typed) const {
    return field == text ? millimetres : typed(field);
  }
};

// Why a paper leaves no room inside its margins (millimetres); empty when it
// has room. A page without room shows and prints nothing.
QString PaperRoomError(double width, double height, double left, double right, double top, double bottom);
