// The binary property stream: byte-for-byte agreement with Free Pascal's TWriter
// and TReader, published and defined properties, and malformed data.
#include "metadata_test_classes.h"

#include "platform/rtl/exceptions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The values sit on both sides of the signed limits of one, two, four and eight bytes, so a width
// chosen one step too small or too large shows up. 255, 256, 65535 and 65536 catch a width chosen
// by unsigned range. The writer and ExpectedDump both loop over this array, and the Pascal program
// writes the same sequence, so a change here needs the same change there.
const Int64 kIntegers[] = {0,     1,     -1,     127,   128,        -128,        -129,
                           255,   256,   32767,  32768, -32768,     -32769,      65535,
                           65536, 2147483647, -2147483648LL, 2147483648LL, -2147483649LL,
                           INT64_MAX, INT64_MIN};

// Cycles through A to Z, so a lost or shifted byte in a long string shows: Pattern(28) ends in AB,
// and Pattern(0) is empty.
AnsiString Pattern(int count) {
  AnsiString text;
  for (int i = 0; i < count; ++i)
    text += char('A' + i % 26);
  return text;
}

// Upper case matters, because the expected hex literals are compared as text. The explicit size
// keeps zero bytes inside the data.
QString Hex(const AnsiString &bytes) { return QByteArray(bytes.data(), qsizetype(bytes.size())).toHex().toUpper(); }

// Spaces in the literals only group the fields for the reader and are dropped here. The length is
// passed on, so the string does not stop at a zero byte.
AnsiString FromHex(const char *hex) {
  QByteArray bytes = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
  return AnsiString(bytes.constData(), std::size_t(bytes.size()));
}

// The values that tests/tools/propdata_reference.pas writes, in its order.
AnsiString WriteReferenceSequence() {
  TMemoryStream stream;
  TWriter w(stream);
  // This first list encloses the whole sequence, so Dump can read the stream as one value and the
  // last byte written closes it.
  w.WriteListBegin();
  w.WriteListBegin();
  w.WriteListBegin();
  w.WriteInteger(0);
  // An empty list, opened and closed with nothing between, checks that a reader sees the end mark
  // at once.
  w.WriteListBegin();
  w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListBegin();
  for (Int64 value : kIntegers)
    w.WriteInteger(value);
  w.WriteListEnd();
  w.WriteListEnd();
  // A length of -1 stands for the word Hello. 0 is the empty string, and 255 and 256 lie on either
  // side of what a one-byte length can hold. ExpectedDump repeats this list and must stay in step
  // with it.
  for (int length : {0, -1, 255, 256, 300})
    w.WriteString(length < 0 ? AnsiString("Hello") : Pattern(length));
  w.WriteWideString(QString::fromUtf8("Zoë"));
  w.WriteBoolean(true);
  w.WriteBoolean(false);
  w.WriteIdent("taCenter");
  // Both numbers are exact in binary, so the reference program and Dump can print them without
  // rounding differences.
  w.WriteFloat(1.5);
  w.WriteFloat(-1024.25);
  TTestItems items(nullptr);
  auto *alpha = static_cast<TTestItem *>(items.Add());
  alpha->SetName("Alpha");
  alpha->SetValue(1);
  alpha->SetFlag(true);
  // The second item gets only a value. Its name and flag keep their defaults, which the expected
  // text shows as an empty name and False.
  static_cast<TTestItem *>(items.Add())->SetValue(-300);
  w.WriteCollection(&items);
  w.WriteListEnd();
  return stream.Bytes();
}

// What the reference program prints when it reads those values.
std::string ExpectedDump() {
  // Two spaces are added for each list level, as Dump does through its indent argument.
  std::string out = "List\n  List\n    List\n      Int 0\n      List\n      End\n    End\n    List\n";
  for (Int64 value : kIntegers)
    out += "      Int " + std::to_string(value) + "\n";
  out += "    End\n  End\n";
  for (int length : {0, -1, 255, 256, 300})
    out += "  Str " + (length < 0 ? std::string("Hello") : Pattern(length)) + "\n";
  // The wide string is listed by UTF-16 unit, so ë appears as the single number 235, free of the
  // console's encoding.
  out += "  WStr 90 111 235\n  Bool True\n  Bool False\n  Ident taCenter\n  Float 1.5\n  Float -1024.25\n";
  out += "  Collection 2\n    Item Name=Alpha Value=1 Flag=True\n    Item Name= Value=-300 Flag=False\n";
  out += "End\n";
  return out;
}

// Prints a stream the way the reference program does.
void Dump(TReader &r, const std::string &indent, std::string &out) {
  // NextValue only looks at the code, so each case still reads a complete value, code included.
  // Lists recurse, and any nesting is followed without separate state.
  switch (r.NextValue()) {
  case vaList:
    r.ReadListBegin();
    out += indent + "List\n";
    while (!r.EndOfList())
      Dump(r, indent + "  ", out);
    r.ReadListEnd();
    out += indent + "End\n";
    return;
  case vaInt8:
  case vaInt16:
  case vaInt32:
  // The four integer widths share one reader call, so the dump shows the value and not the width.
  // The width itself is checked by the byte comparison.
  case vaInt64: out += indent + "Int " + std::to_string(r.ReadInt64()) + "\n"; return;
  case vaString:
  case vaLString: out += indent + "Str " + r.ReadString() + "\n"; return;
  case vaWString: {
    out += indent + "WStr";
    for (QChar unit : r.ReadWideString())
      out += " " + std::to_string(unit.unicode());
    out += "\n";
    return;
  }
  case vaFalse:
  case vaTrue: out += indent + "Bool " + (r.ReadBoolean() ? "True" : "False") + "\n"; return;
  case vaIdent: out += indent + "Ident " + r.ReadIdent().toStdString() + "\n"; return;
  case vaExtended: out += indent + "Float " + QString::number(r.ReadFloat(), 'g', 15).toStdString() + "\n"; return;
  case vaCollection: {
    // The collection is read into a fresh, ownerless one, so the count printed is the number of
    // items that came from the stream.
    TTestItems items(nullptr);
    r.ReadCollection(&items);
    out += indent + "Collection " + std::to_string(items.Count()) + "\n";
    for (int i = 0; i < items.Count(); ++i) {
      const TTestItem *item = items.Item(i);
      out += indent + "  Item Name=" + item->Name().toStdString() + " Value=" + std::to_string(item->Value()) +
             " Flag=" + (item->Flag() ? "True" : "False") + "\n";
    }
    return;
  }
  // This is deliberately not an EReadError: the truncation test accepts only that type, so an
  // unhandled code cannot pass there as a proper read error.
  default: throw std::runtime_error("unexpected value code " + std::to_string(int(r.NextValue())));
  }
}

// Reads exactly one value, the enclosing list, and then checks that nothing follows it.
std::string DumpBytes(const AnsiString &bytes) {
  TMemoryStream stream(bytes);
  TReader reader(stream);
  std::string out;
  Dump(reader, "", out);
  EXPECT_TRUE(reader.AtEnd());
  return out;
}

} // namespace

// Three comparisons cover both directions: our bytes against theirs, their reading of our bytes,
// and our reading of theirs.
TEST(BinaryPropertyStream, MatchesFreePascalBothWays) {
  const AnsiString ours = WriteReferenceSequence();
  std::string theirsHex, why;
  // Without a usable reference program the test is skipped with the reason in why, not failed.
  if (!qlx::test::RunPascalProgram("propdata_reference.pas", {"write"}, theirsHex, why))
    GTEST_SKIP() << why;
  EXPECT_EQ(Hex(ours).toStdString(), QString::fromStdString(theirsHex).trimmed().toStdString());

  std::string theirReading;
  // The write run has already succeeded by now, so a failure here is a real one and stops the
  // test.
  ASSERT_TRUE(qlx::test::RunPascalProgram("propdata_reference.pas", {"read", Hex(ours)}, theirReading, why)) << why;
  EXPECT_EQ(theirReading, ExpectedDump());

  const QByteArray theirBytes = QByteArray::fromHex(QByteArray::fromStdString(theirsHex).trimmed());
  EXPECT_EQ(DumpBytes(AnsiString(theirBytes.constData(), std::size_t(theirBytes.size()))), ExpectedDump());
}

TEST(BinaryPropertyStream, ValuesRoundTrip) {
  TMemoryStream stream;
  TWriter w(stream);
  w.WriteFloat(0.1);
  // Minus zero compares equal to zero, so the reading side has to look at the sign bit as well.
  w.WriteFloat(-0.0);
  w.WriteFloat(4.9406564584124654e-324); // the smallest subnormal double
  w.WriteFloat(1.7976931348623157e308);
  w.WriteSingle(0.25f);
  w.WriteCurrency(123456);
  w.WriteDate(45000.5);
  w.WriteChar(QChar(0x20AC)); // in the system code page: one byte
  w.WriteChar(QChar(0x3042)); // not in it: wide
  w.WriteText(QString::fromUtf8("Žluť"));
  // The set is a bit mask over the enumeration: 0b1001 holds the members with ordinals 0 and 3.
  // Any member of the type will do to fetch its type information.
  w.WriteSet(0b1001, GetEnumInfo(tfsBold));
  // The data starts with a zero byte, so the length 3 must be given, or the literal would count as
  // empty.
  w.WriteBinary(AnsiString("\x00\x01\xFF", 3));
  // The read calls below take these in the same order. 1 shifted left by 40 does not fit 32 bits,
  // so it has to come back as varInt64.
  for (const Variant &v : {Variant(), Variant::Null(), Variant(7), Variant(Int64(1) << 40), Variant(2.5),
                           Variant(QString("wide")), Variant(AnsiString("ansi")), Variant(true), Variant::FromCurrency(5),
                           Variant::FromDate(2.0)})
    w.WriteVariant(v);
  // An array has no form in the stream. The refusal must also leave no bytes behind, or the AtEnd
  // check after the last variant would fail.
  EXPECT_THROW(w.WriteVariant(VarArrayOf({Variant(1)})), EWriteError);

  stream.SetPosition(0);
  TReader r(stream);
  EXPECT_EQ(r.ReadFloat(), 0.1);
  const double negativeZero = r.ReadFloat();
  EXPECT_TRUE(negativeZero == 0 && std::signbit(negativeZero));
  EXPECT_EQ(r.ReadFloat(), 4.9406564584124654e-324);
  EXPECT_EQ(r.ReadFloat(), 1.7976931348623157e308);
  EXPECT_EQ(r.ReadSingle(), 0.25f);
  EXPECT_EQ(r.ReadCurrency(), 123456);
  EXPECT_EQ(r.ReadDate(), 45000.5);
  // The code is checked before the character is read, since ReadChar accepts both forms and would
  // hide which one was written.
  EXPECT_EQ(r.NextValue(), vaString);
  EXPECT_EQ(r.ReadChar(), QChar(0x20AC));
  EXPECT_EQ(r.NextValue(), vaWString);
  EXPECT_EQ(r.ReadChar(), QChar(0x3042));
  EXPECT_EQ(r.ReadWideString(), QString::fromUtf8("Žluť"));
  EXPECT_EQ(r.ReadSet(GetEnumInfo(tfsBold)), 0b1001u);
  EXPECT_EQ(r.ReadBinary(), AnsiString("\x00\x01\xFF", 3));
  EXPECT_TRUE(r.ReadVariant().IsEmpty());
  EXPECT_TRUE(r.ReadVariant().IsNull());
  EXPECT_EQ(r.ReadVariant().ToInt(), 7);
  EXPECT_EQ(r.ReadVariant().VarType(), varInt64);
  EXPECT_EQ(r.ReadVariant().ToDouble(), 2.5);
  EXPECT_EQ(r.ReadVariant().VarType(), varOleStr);
  Variant ansi = r.ReadVariant();
  EXPECT_EQ(ansi.VarType(), varString);
  EXPECT_EQ(ansi.ToString(), "ansi");
  EXPECT_TRUE(r.ReadVariant().ToBool());
  EXPECT_EQ(r.ReadVariant().VarType(), varCurrency);
  EXPECT_EQ(r.ReadVariant().VarType(), varDate);
  EXPECT_TRUE(r.AtEnd());
}

TEST(BinaryPropertyStream, PublishedPropertiesRoundTrip) {
  TTestView root(nullptr);
  root.SetName("Root");
  auto *source = new TTestMemo(&root);
  source->SetName("Source");
  auto *target = new TTestView(&root);
  // The reference is streamed as a name, so the target needs a name and must be reachable from the
  // root.
  target->SetName("Target");
  source->SetShape(tshTriangle);
  source->SetLeft(-7.25);
  source->SetCaption(QString::fromUtf8("Grüße"));
  source->SetVisible(false);
  source->SetAccel('k');
  // The result, -5497558138880, is negative and needs more than 32 bits, so a lost upper half or
  // sign is noticed.
  source->SetBig(Int64(-5) << 40);
  source->SetColor(0xFF00);
  source->SetHint(Variant(QString("tip")));
  source->Font()->SetName("Courier New");
  source->Font()->SetStyle({tfsItalic});
  source->SetParentFont(false);
  static_cast<TTestItem *>(source->Items()->Add())->SetName("first");
  source->SetPartner(target);
  source->SetOnBeforePrint("SourceOnBeforePrint");
  source->SetText("memo text");
  source->SetWordWrap(false);

  TMemoryStream stream;
  TWriter writer(stream);
  writer.SetRoot(&root);
  writer.WriteProperties(source);

  // The copy lives under the same root as the original, so the reader finds Target by name there.
  auto *copy = new TTestMemo(&root);
  stream.SetPosition(0);
  TReader reader(stream);
  reader.SetRoot(&root);
  // WriteProperties puts name and value pairs one after another without an end mark, so here the
  // end of the stream ends the loop.
  while (!reader.AtEnd())
    reader.ReadProperty(copy);
  EXPECT_EQ(copy->Partner(), nullptr); // references wait for the fixup
  EXPECT_EQ(reader.PendingReferences(), 1);
  reader.FixupReferences();

  EXPECT_EQ(copy->Shape(), tshTriangle);
  EXPECT_EQ(copy->Left(), -7.25);
  EXPECT_EQ(copy->Caption(), QString::fromUtf8("Grüße"));
  EXPECT_FALSE(copy->Visible());
  EXPECT_EQ(copy->Accel(), QChar('k'));
  EXPECT_EQ(copy->Big(), Int64(-5) << 40);
  EXPECT_EQ(copy->Color(), 0xFF00);
  EXPECT_EQ(copy->Hint().ToString(), "tip");
  EXPECT_EQ(copy->Font()->Name(), "Courier New");
  EXPECT_EQ(copy->Font()->Style(), TTestFontStyles({tfsItalic}));
  EXPECT_FALSE(copy->ParentFont());
  // Stops the test if the item is missing, because the next line would index an empty collection.
  ASSERT_EQ(copy->Items()->Count(), 1);
  EXPECT_EQ(copy->Items()->Item(0)->Name(), "first");
  EXPECT_EQ(copy->Partner(), target);
  EXPECT_EQ(copy->OnBeforePrint(), "SourceOnBeforePrint");
  EXPECT_EQ(copy->Text(), "memo text");
  EXPECT_FALSE(copy->WordWrap());
  EXPECT_TRUE(copy->Name().isEmpty()); // Name is not stored
}

TEST(BinaryPropertyStream, DefaultsAndUnstoredPropertiesAreNotWritten) {
  TTestMemo memo(nullptr);
  // The name is set, yet it does not appear in the expected bytes.
  memo.SetName("Memo1");
  TMemoryStream stream;
  TWriter(stream).WriteProperties(&memo);
  // Accel has no declared default, so it is always written; the collection is
  // always written too (name, vaCollection, end of list); the rest are defaults.
  EXPECT_EQ(Hex(stream.Bytes()), "05416363656C060100" "054974656D730E00");
}

TEST(BinaryPropertyStream, DefinedPropertiesAreStreamedByTheObject) {
  TTestDefined source(nullptr);
  source.SetExtra(-2);
  source.SetBlob(AnsiString("\x01\x02", 2));
  TMemoryStream stream;
  TWriter(stream).WriteDefinedProperties(&source);
  // The pieces are name, value, name, value. -2 fits one byte as FE, and the blob has its length,
  // 2, in four bytes with the lowest first, then its data.
  EXPECT_EQ(Hex(stream.Bytes()), QString("054578747261") + "02FE" + "04426C6F62" + "0A02000000" + "0102");

  TTestDefined copy(nullptr);
  stream.SetPosition(0);
  TReader reader(stream);
  // ReadProperty is the same entry point that published properties use; the object supplies the
  // names it defined itself.
  while (!reader.AtEnd())
    reader.ReadProperty(&copy);
  EXPECT_EQ(copy.Extra(), -2);
  EXPECT_EQ(copy.Blob(), AnsiString("\x01\x02", 2));

  TTestDefined blank(nullptr);
  TMemoryStream empty;
  TWriter(empty).WriteDefinedProperties(&blank);
  EXPECT_EQ(empty.Size(), 0); // no data: nothing written
}

TEST(BinaryPropertyStream, ReadingRejectsWhatDoesNotFit) {
  struct Case {
    const char *hex;
    const char *message;
  };
  // Property data for a TTestView.
  const Case cases[] = {
      {"06 4E6F73756368 0201", "Error reading TTestView.Nosuch: Property Nosuch does not exist"},
      {"07 466F6E742E4E6F 0201", "Error reading TTestView.Font.No: Property Font.No does not exist"},
      {"07 56657273696F6E 0203", "Error reading TTestView.Version: Property Version is read-only"},
      {"05 5368617065 07 03 426F78",
       "Error reading TTestView.Shape: Invalid property value at offset 6: Box is not a value of TTestShape"},
      {"05 5368617065 02 01", "Error reading TTestView.Shape: Invalid property value at offset 6: identifier "
                              "expected, 8-bit integer found"},
      {"0A 466F6E742E5374796C65 0B 03 426F6C 00",
       "Error reading TTestView.Font.Style: Invalid property value at offset 12: Bol is not a member of TTestFontStyle"},
      {"04 466F6E74 0201", "Error reading TTestView.Font: Invalid property value at offset 5: Font holds an object, "
                           "not a collection"},
      {"00", "Property name missing in property data at offset 0"},
  };
  for (const Case &c : cases) {
    TTestView view(nullptr);
    TMemoryStream stream(FromHex(c.hex));
    TReader reader(stream);
    try {
      reader.ReadProperty(&view);
      // Reached only if nothing was thrown. ADD_FAILURE lets the remaining rows run.
      ADD_FAILURE() << c.hex;
    } catch (const EReadError &e) {
      EXPECT_EQ(e.Message().toStdString(), std::string(c.message)) << c.hex;
    }
    // In every row Shape must still have its initial value, also where the bad value was meant for
    // Shape itself.
    EXPECT_EQ(view.Shape(), tshRectangle);
  }
}

TEST(BinaryPropertyStream, MalformedValuesRaiseReadErrors) {
  struct Case {
    const char *hex;
    const char *message;
  };
  // The offset is where the missing or bad part starts, not always where the value starts. In 03
  // 01 the code is at 0 and the integer needs two bytes from offset 1, where one is left. Lengths
  // have their lowest byte first, so 00000010 means 268435456. A wide string counts characters:
  // length 2 asks for 4 bytes.
  const Case cases[] = {
      {"", "Property data ends too early at offset 0: a value expected"},
      {"15", "Invalid value code 0x15 in property data at offset 0"},
      {"FF", "Invalid value code 0xFF in property data at offset 0"},
      {"03 01", "Property data ends too early at offset 1: integer of 2 bytes expected, 1 byte left"},
      {"06 05 4142", "Property data ends too early at offset 2: short string of 5 bytes expected, 2 bytes left"},
      {"0C FFFFFFFF 41", "Invalid string length 4294967295 at offset 1"},
      {"0C 00000010 41", "Property data ends too early at offset 5: string of 268435456 bytes expected, 1 byte left"},
      {"12 02000000 4100", "Property data ends too early at offset 5: wide string of 4 bytes expected, 2 bytes left"},
      {"0A 03000000 0102", "Property data ends too early at offset 5: binary data of 3 bytes expected, 2 bytes left"},
      {"0B 03 414243", "Property data ends too early at offset 5: 1 byte needed, 0 bytes left"},
      {"01 03 05", "Property data ends too early at offset 2: integer of 2 bytes expected, 1 byte left"},
      {"0E 01 04 41424344 02", "Property data ends too early at offset 8: integer of 1 byte expected, 0 bytes left"},
      {"05 00000000000000FF FE7F", "Invalid property value at offset 0: floating-point value out of range"},
  };
  for (const Case &c : cases) {
    TMemoryStream stream(FromHex(c.hex));
    TReader reader(stream);
    try {
      // The range error arises when the number is turned into a double, so the row starting with
      // 05 goes through ReadFloat; the others are skipped over. For the empty row the first
      // comparison fails at the terminator, and the second character is not touched.
      if (c.hex[0] == '0' && c.hex[1] == '5')
        reader.ReadFloat();
      else
        reader.SkipValue();
      ADD_FAILURE() << c.hex;
    } catch (const EReadError &e) {
      EXPECT_EQ(e.Message().toStdString(), std::string(c.message)) << c.hex;
    }
  }
  // Reading a value of another kind names both.
  TMemoryStream text(FromHex("06 01 41"));
  TReader reader(text);
  try {
    reader.ReadInteger();
    FAIL();
  } catch (const EReadError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Invalid property value at offset 0: integer expected, string found");
  }
  // The value is 4294967296, one more than 32 bits can hold. Cut down to 32 bits it would read as
  // 0, so an error is required.
  TMemoryStream big(FromHex("13 0000000001000000"));
  EXPECT_THROW(TReader(big).ReadInteger(), EReadError);
}

TEST(BinaryPropertyStream, NestingIsBounded) {
  // There are as many end marks as lists, so the data is well formed and only the depth, one over
  // the limit, can cause the error.
  TMemoryStream deep(AnsiString(TReader::MaxNesting + 1, char(vaList)) + AnsiString(TReader::MaxNesting + 1, char(vaNull)));
  EXPECT_THROW(TReader(deep).SkipValue(), EReadError);
  // Exactly MaxNesting levels must still be accepted.
  TMemoryStream fine(AnsiString(TReader::MaxNesting, char(vaList)) + AnsiString(TReader::MaxNesting, char(vaNull)));
  TReader reader(fine);
  reader.SkipValue();
  EXPECT_TRUE(reader.AtEnd());
}

TEST(BinaryPropertyStream, EveryTruncationOfAValidStreamIsAReadError) {
  // A value sequence with every kind, and a property sequence with paths and a collection.
  TMemoryStream properties;
  {
    // Each setter moves a property away from its default; otherwise the property would not be
    // written and no cut could fall inside it.
    TTestMemo memo(nullptr);
    memo.SetCaption("caption");
    memo.SetLeft(3.5);
    memo.SetParentFont(false);
    memo.Font()->SetStyle({tfsBold});
    memo.SetHint(Variant(QString::fromUtf8("ü")));
    // 70000 does not fit 16 bits, so its integer takes several bytes and can be cut in the middle.
    static_cast<TTestItem *>(memo.Items()->Add())->SetValue(70000);
    TWriter writer(properties);
    writer.WriteListBegin(); // framed, so that a cut between two properties shows too
    writer.WriteProperties(&memo);
    writer.WriteListEnd();
  }
  const AnsiString values = WriteReferenceSequence();
  const AnsiString props = properties.Bytes();
  // Runs over every strict prefix, from the empty stream to one byte short. Each lacks at least
  // the end mark of the enclosing list, so none can be read to its end.
  for (std::size_t length = 0; length < values.size(); ++length) {
    TMemoryStream stream(values.substr(0, length));
    std::string out;
    TReader reader(stream);
    EXPECT_THROW(Dump(reader, "", out), EReadError) << "values cut at " << length;
  }
  for (std::size_t length = 0; length < props.size(); ++length) {
    TMemoryStream stream(props.substr(0, length));
    TReader reader(stream);
    // A new object for each cut, because properties read before the error stay set.
    TTestMemo memo(nullptr);
    EXPECT_THROW(
        {
          reader.ReadListBegin();
          while (!reader.EndOfList())
            reader.ReadProperty(&memo);
          reader.ReadListEnd();
        },
        EReadError)
        << "properties cut at " << length;
    // Skipping starts again from the beginning on its own stream, and must notice the same cuts as
    // reading does.
    TMemoryStream again(props.substr(0, length));
    TReader skipper(again);
    EXPECT_THROW(skipper.SkipValue(), EReadError) << "skipping properties cut at " << length;
  }
  // The whole framed stream reads back.
  TMemoryStream whole(props);
  // Without this the loops above could pass for the wrong reason, such as a stream that is
  // unreadable even when complete.
  TReader reader(whole);
  TTestMemo memo(nullptr);
  reader.ReadListBegin();
  while (!reader.EndOfList())
    reader.ReadProperty(&memo);
  reader.ReadListEnd();
  EXPECT_EQ(memo.Items()->Item(0)->Value(), 70000);
  EXPECT_EQ(memo.Font()->Style(), TTestFontStyles({tfsBold}));
}

TEST(BinaryPropertyStream, UnresolvedAndMismatchedReferencesStayUnset) {
  TTestView root(nullptr);
  auto *view = new TTestView(&root);
  // A plain TComponent can be found by name but is not a TTestView, so it cannot become a Partner.
  auto *font = new TComponent(&root);
  font->SetName("NotAView");
  // Partner = ident Ghost, then Partner = ident NotAView.
  TMemoryStream stream(FromHex("07 506172746E6572 07 05 47686F7374 07 506172746E6572 07 08 4E6F744156696577"));
  TReader reader(stream);
  reader.SetRoot(&root);
  reader.ReadProperty(view);
  reader.ReadProperty(view);
  // Neither a name that is not found nor a component of the wrong class raises an error; both
  // entries are dropped from the pending list.
  reader.FixupReferences();
  EXPECT_EQ(view->Partner(), nullptr);
  EXPECT_EQ(reader.PendingReferences(), 0);

  TMemoryStream again(FromHex("07 506172746E6572 07 05 47686F7374"));
  TReader custom(again);
  // This reader has no root, so the name can only be resolved by the function given here.
  custom.SetFindComponent([&](const QString &name) -> TComponent * { return name == "Ghost" ? view : nullptr; });
  custom.ReadProperty(view);
  custom.FixupReferences();
  EXPECT_EQ(view->Partner(), view);
  // The view is its own partner at this point, so the reference is dropped before root destroys
  // it.
  view->SetPartner(nullptr);
}
