// TStrings as a persistent object: assignment through TPersistent and the
// "Strings" property of the binary property stream.
#include "metadata_test_classes.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"

#include <gtest/gtest.h>

namespace {

// A byte string from a literal, embedded NULs included.
template <std::size_t N> std::string Bytes(const char (&literal)[N]) { return std::string(literal, N - 1); }

TEST(PersistentStrings, AssignThroughTPersistentCopiesLinesObjectsAndTags) {
  TStringList source;
  TTestFont marker;
  source.AddObject("one", &marker);
  source.AddTagged("two", 7);
  TStringList target;
  target.Add("old");
  // Going through the base pointer picks the general Assign, which has to find out at run time
  // that the source is a string list.
  TPersistent *asPersistent = &source;
  target.Assign(asPersistent);
  // ASSERT and not EXPECT, because the lines below read items 0 and 1.
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Get(0), "one");
  EXPECT_EQ(target.Objects(0), &marker);
  EXPECT_EQ(target.Tags(1), 7);
  EXPECT_EQ(target.ClassName(), "TStringList");

  // Neither side knows the other: the platform's error names both classes.
  try {
    target.Assign(&marker);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Cannot assign a TTestFont to a TStringList");
  }
  // The refused assignment has left the lines in place.
  EXPECT_EQ(target.Count(), 2);
  EXPECT_THROW(marker.Assign(&target), EConvertError);
}

TEST(PersistentStrings, StringsPropertyRoundTripsThroughWriterAndReader) {
  struct Case {
    const char *what;
    QStringList lines;
    std::string bytes; // the written property
  };
  // The literals are split before the letter a because a hex escape takes every hex digit that
  // follows: "\x01a" would be read as one escape and not as the byte 01 and an a.
  const Case cases[] = {
      {"8-bit lines", {"a", ""}, Bytes("\x07Strings\x01\x06\x01" "a\x06\x00\x00")},
      {"a line the code page cannot hold is wide",
       {QString::fromUtf8("\u4e8c")},
       Bytes("\x07Strings\x01\x12\x01\x00\x00\x00\x8c\x4e\x00")},
      {"an empty list writes nothing", {}, std::string()},
  };
  for (const Case &c : cases) {
    TStringList list;
    for (const QString &line : c.lines)
      list.Add(line);
    TMemoryStream data;
    TWriter writer(data);
    list.DefineProperties(writer);
    EXPECT_EQ(data.Bytes(), c.bytes) << c.what;
    // With no bytes written there is no property to read back.
    if (c.bytes.empty())
      continue;

    TStringList back;
    // This line must be gone after reading, since the property replaces the list's lines.
    back.Add("replaced");
    // Writing left the stream at its end, so it is rewound before the reader starts.
    data.SetPosition(0);
    TReader reader(data);
    reader.ReadProperty(&back);
    EXPECT_TRUE(back.Equals(list)) << c.what;
  }
}

TEST(PersistentStrings, TruncatedStringsPropertyIsAReadError) {
  // The length in front of the text promises five characters, but the data ends after two.
  TMemoryStream data(Bytes("\x07Strings\x01\x06\x05" "ab"));
  TStringList back;
  TReader reader(data);
  EXPECT_THROW(reader.ReadProperty(&back), EReadError);
}

} // namespace
