// The stored password of unencrypted templates: printable ASCII for every
// password, and the forms written before escapes existed still read the same.
#include "report/document/stored_password.h"

#include <gtest/gtest.h>

TEST(StoredPassword, EveryPasswordBecomesPrintableAsciiAndComesBack) {
  struct Case {
    const char *password; // UTF-8
    const char *stored;
  } cases[] = {
      {"Tajna", "Yfosf"},
      {" !#y", "%&(~"},
      {"xyz~", "}~$007A$007E"},
      {"{|}", "$007B$007C$007D"},
      {"$1234", ")6789"},
      {"ú\xC3\xBB\xC3\xBF", "$00FA$00FB$00FF"},
      {"Пароль", "$041F$0430$0440$043E$043B$044C"},
      {"k\xF0\x9F\x94\x91", "p$D83D$DD11"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.password);
    const QString password = QString::fromUtf8(c.password);
    EXPECT_EQ(ScramblePassword(password), c.stored);
    EXPECT_EQ(UnscramblePassword(c.stored), password);
  }
}

TEST(StoredPassword, FormsWrittenByTheShiftAloneReadAsBefore) {
  struct Case {
    QString stored;
    QString password;
  } cases[] = {
      {"}~\x7F", "xyz"},
      {QString::fromUtf8("Gwz\xC3\xAE"), QString::fromUtf8("Brué")},
      // "$" not followed by four hexadecimal digits is a shifted character.
      {"$12G4", QString(QChar(0x1F)) + ",-B/"},
      {"ab$", QString("\\]") + QChar(0x1F)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    EXPECT_EQ(UnscramblePassword(c.stored), c.password);
  }
}
