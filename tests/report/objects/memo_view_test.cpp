// Text objects at run time: expressions with a stand-in Calc, data fields,
// page macros, hidden zeros, repeated values, highlight, styles and the
// flow of overflow into another object.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/code_pages.h"
#include "report/data/data_set.h"
#include "report/data/variables.h"
#include "report/objects/memo_view.h"
#include "report/text/charsets.h"
#include "report/text/text_layout_support.h"
#include "text_report_support.h"

#include <gtest/gtest.h>

using qlx::test::TTextReport;

namespace {

// The fixture runs a text object through the steps of printing. The report answers expressions
// from values, keyed by their exact text, lists what was asked in calculated and receives the last
// result in scriptVariables. The tests set these up, fetch, and compare the text the object then
// holds.
struct MemoRun : testing::Test {
  MemoRun() {
    memo = new TqlxMemoView(&report);
    memo->SetBounds(0, 0, 100, 40);
    memo->Font()->SetName("Arial");
    memo->Font()->SetSize(12);
  }

  // SaveForPrint, FetchData; the text the object then shows (lines joined by "|").
  QString Fetch(const QString &text) {
    memo->Memo()->SetText(text);
    return FetchOnly();
  }
  // SaveForPrint has to come first: it keeps the template text that FetchData overwrites and
  // RestoreAfterPrint brings back. The restoring is left to the tests, so they can look at the
  // fetched state.
  QString FetchOnly() {
    memo->SaveForPrint();
    memo->FetchData();
    QStringList lines;
    for (int i = 0; i < memo->Memo()->Count(); ++i)
      lines << memo->Memo()->Get(i);
    return lines.join('|');
  }

  // The handler keeps its own copy of field. A lambda that captures a variable by reference can
  // thus deliver another value at each fetch.
  TqlxUserDataSet *AddDataSet(std::function<Variant(const QString &)> field) {
    auto *dataSet = new TqlxUserDataSet(&report);
    dataSet->SetUserName("Customers");
    dataSet->OnGetValue = [field](const QString &name, Variant &value) { value = field(name); };
    return dataSet;
  }

  TTextReport report;
  TqlxMemoView *memo = nullptr;
};

TEST_F(MemoRun, ExpressionsAreReplacedByTheirFormattedValues) {
  report.values["Sum"] = Variant(10);
  report.values["Rate"] = Variant(3.14159);
  report.values["Paid"] = Variant(true);
  report.values["Again"] = Variant(QStringLiteral("[Sum]"));
  // The key includes the number sign and the picture, because here they are part of the
  // expression. A wrong split would ask for a different key.
  report.values["Max(A, B #n#0.00)"] = Variant(7);
  report.values["Max(A, B)"] = Variant(2.5);
  const TFormatSettings saved = FormatSettings();
  FormatSettings() = DefaultFormatSettings();
  // The same value goes through two inline pictures, and the comma in the second one becomes its
  // decimal separator.
  EXPECT_EQ(Fetch("Total: [Sum] at [Rate #n%2.2f] or [Rate #n%2,2f]"), "Total: 10 at 3.14 or 3,14");
  EXPECT_EQ(Fetch("[Paid #bNo,Yes] / [Again]"), "Yes / [Sum]") << "inserted text is not expanded again";
  EXPECT_EQ(memo->Value().ToString(), "[Sum]") << "Value is the last expression's";
  EXPECT_EQ(report.scriptVariables.value("Value").ToString(), "[Sum]");
  EXPECT_EQ(Fetch("[Max(A, B #n#0.00)] [Max(A, B) #n#0.00]"), "7 2.50")
      << "a ) after the blank and number sign makes them part of the expression";
  // Brackets are counted in pairs: the first one opens, "[]" and "[Sum]" open and close again, and
  // one level is still open at the end. Everything from the first bracket on is therefore kept as
  // written, the complete "[Sum]" included.
  EXPECT_EQ(Fetch("open [Sum and [] [Sum]"), "open [Sum and [] [Sum]") << "an unclosed expression ends the expansion";
  EXPECT_EQ(Fetch("[Sum] [] [Sum]\r\nx[]"), "10 [] 10|x[]") << "an empty pair stays as written, the rest is expanded";
  FormatSettings() = saved;

  // The string holds the opening and the closing delimiter, separated by a comma. Square brackets
  // are then ordinary text.
  memo->SetExpressionDelimiters("<%,%>");
  EXPECT_EQ(Fetch("<%1+2%> and [Sum]"), "3 and [Sum]");
  memo->SetAllowExpressions(false);
  EXPECT_EQ(Fetch("<%1+2%>"), "<%1+2%>");
}

// A text object takes its text apart once and prints it row after row; another
// text or other delimiters are taken apart anew.
TEST_F(MemoRun, ATextPrintedAgainShowsTheValuesOfItsRow) {
  memo->Memo()->SetText("Sum [Sum], twice [Sum]");
  for (int row = 1; row <= 3; ++row) {
    report.values["Sum"] = Variant(row);
    EXPECT_EQ(FetchOnly(), QString("Sum %1, twice %1").arg(row));
    // This brings back the text with its expressions; without it the next row would find only the
    // values of the first.
    memo->RestoreAfterPrint();
  }
  // Sum still has the 3 of the last row. The same text is fetched again below with other
  // delimiters, so a split remembered by the text alone would give the wrong half.
  EXPECT_EQ(Fetch("<%Sum%> [Sum]"), "<%Sum%> 3");
  memo->SetExpressionDelimiters("<%,%>");
  EXPECT_EQ(Fetch("<%Sum%> [Sum]"), "3 [Sum]");
  // An unclosed expression is tested for its closing bracket at the end of the
  // text (after its last line break), which here reaches back into the value
  // before it: "x" + "(y\r\n".
  memo->SetExpressionDelimiters("(,x(y\r\n");
  report.values["a"] = Variant(QStringLiteral("x"));
  report.values["y\r\n"] = Variant(QStringLiteral("Y"));
  // The first expression is "a", closed by "x(y\r\n", and gives "x". The rest "(y" has no closing
  // delimiter of its own, but the output "x" followed by "(y" and the final line break ends in
  // exactly that delimiter. So "y\r\n" is evaluated as well and gives "Y".
  EXPECT_EQ(Fetch("(ax(y\r\n(y"), "xY");
}

TEST_F(MemoRun, CalcErrorsReachTheCaller) {
  memo->Memo()->SetText("[no such thing]");
  // The error must not be swallowed or turned into text on its way through FetchData.
  EXPECT_THROW(FetchOnly(), Exception);
}

TEST_F(MemoRun, PageMacrosReplaceEveryMarker) {
  // Fetching only brings the markers to one spelling and leaves them in the text; ExpandPageMacros
  // fills them in later, from the page total and copy number set on the object.
  EXPECT_EQ(Fetch("Page of [totalpages#] / [TotalPages#] ([CopyName#])"), "Page of [TotalPages#] / [TotalPages#] ([CopyName#])");
  EXPECT_TRUE(report.calculated.isEmpty()) << "the markers are not evaluated";
  // The name of the variable is CopyName followed by the copy number. The variables are global to
  // the process, so they are cleared again below to keep them out of other tests.
  qlxGlobalVariables().SetVariables("CopyName1", Variant(QStringLiteral("Original")));
  memo->Memo()->SetText("[TOTALPAGES#] of [totalpages#]: [COPYNAME#] [copyname#]");
  memo->SetTotalPages(12);
  memo->SetCopyNumber(1);
  memo->ExpandPageMacros();
  EXPECT_EQ(memo->Memo()->Get(0), "12 of 12: Original Original");
  // A first line without a marker must not end the search.
  memo->Memo()->SetText("no marker\r\n[TotalPages#] on the second line");
  memo->ExpandPageMacros();
  EXPECT_EQ(memo->Memo()->Get(1), "12 on the second line");

  memo->Memo()->SetText("[COPYNAME#]!");
  memo->SetCopyNumber(2);
  memo->ExpandPageMacros();
  EXPECT_EQ(memo->Memo()->Get(0), "!") << "no variable CopyName2";
  qlxGlobalVariables().Clear();

  // ComponentText also accepts the marker without the number sign, in any case, and uses the total
  // of 12 set above.
  memo->Memo()->SetText("[TOTALPAGES] pages, [TotalPages] again");
  EXPECT_EQ(memo->ComponentText(), "12 pages, 12 again\r\n");
}

TEST_F(MemoRun, HideZerosHidesNumericZerosOnly) {
  memo->SetHideZeros(true);
  // The type of the value decides, not its look: the number 0 vanishes, the text "0" stays, Null
  // shows as empty and 0.5 is kept.
  report.values["Zero"] = Variant(0);
  report.values["ZeroText"] = Variant(QStringLiteral("0"));
  report.values["Nothing"] = Variant::Null();
  report.values["Half"] = Variant(0.5);
  EXPECT_EQ(Fetch("[Zero]|[ZeroText]|[Nothing]|[Half]"), "|0||0.5");
  memo->DisplayFormat()->SetKind(fkNumeric);
  memo->DisplayFormat()->SetFormatStr("%.2f");
  EXPECT_EQ(Fetch("<[Nothing]>"), "<>") << "Null with a numeric format shows nothing, without error";
}

TEST_F(MemoRun, DataFieldsShowTheirTextOrFormattedValue) {
  Variant value = Variant(0);
  // The handler reads value by reference, so the assignments below act as moving to another
  // record.
  TqlxUserDataSet *dataSet = AddDataSet([&value](const QString &) { return value; });
  memo->SetDataSet(dataSet);
  memo->SetDataField("Amount");
  memo->SetHideZeros(true);
  // A bound field replaces the text altogether, so "[x]" is not evaluated; the report has no such
  // value.
  EXPECT_EQ(Fetch("ignored [x]"), "") << "a numeric 0 is hidden";
  value = Variant(QStringLiteral("0"));
  EXPECT_EQ(FetchOnly(), "0") << "the text 0 of a string field stays";
  value = Variant::Null();
  EXPECT_EQ(FetchOnly(), "");
  value = Variant(1234.5);
  memo->DisplayFormat()->SetKind(fkNumeric);
  memo->DisplayFormat()->SetFormatStr("#,##0.00");
  const TFormatSettings saved = FormatSettings();
  FormatSettings() = DefaultFormatSettings();
  EXPECT_EQ(FetchOnly(), "1,234.50");
  FormatSettings() = saved;
  memo->RestoreAfterPrint();
  EXPECT_EQ(memo->Memo()->Text(), "1,234.50\r\n") << "the field text is not restored";
}

// A data set whose field "Notes" is a blob copied under the thread locale in force.
class TBlobDataSet : public TqlxUserDataSet {
public:
  using TqlxUserDataSet::TqlxUserDataSet;
  bool IsBlobField(const QString &name) override { return name == "Notes"; }
  void CopyBlobTo(const QString &, TqlxWideStrings &target) override {
    // The locale is noted before the possible exception, so it is recorded for a failing copy too.
    copiedUnderLocale = GetThreadLocale();
    if (fail)
      throw Exception("blob unreadable");
    target.SetText("first note\nsecond note");
  }
  int copiedUnderLocale = 0;
  bool fail = false;
};

TEST_F(MemoRun, BlobFieldsFillTheTextUnderTheFontsLocale) {
  auto *dataSet = new TBlobDataSet(&report);
  dataSet->SetUserName("Notes");
  memo->SetDataSet(dataSet);
  memo->SetDataField("Notes");
  const int locale = GetThreadLocale();
  EXPECT_EQ(Fetch("ignored"), "first note|second note");
  // With the font's initial character set the copy runs under the locale already in force.
  EXPECT_EQ(dataSet->copiedUnderLocale, locale);

  memo->Font()->SetCharset(204);
  FetchOnly();
  // The locale is switched for the duration of the copy only; the check after it makes sure that
  // the thread has its old one back.
  EXPECT_EQ(dataSet->copiedUnderLocale, CharsetToLocale(204));
  EXPECT_EQ(GetThreadLocale(), locale);
  dataSet->fail = true;
  EXPECT_THROW(FetchOnly(), Exception);
  EXPECT_EQ(GetThreadLocale(), locale) << "restored also when the copy fails";
}

TEST_F(MemoRun, RepeatedValuesPrintOnceUntilReset) {
  memo->SetSuppressRepeated(true);
  const QStringList rows = {"A", "A", "A", "B", "A"};
  QStringList shown;
  for (const QString &row : rows) {
    shown << Fetch(row);
    memo->RestoreAfterPrint();
  }
  // A value is compared with the one before it, not with all earlier ones: the second and third A
  // are blank, but the last one follows B and is shown.
  EXPECT_EQ(shown, QStringList({"A", "", "", "B", "A"}));
  EXPECT_EQ(Fetch("A"), "");
  // Resetting forgets the last value, so the same A prints again.
  memo->ResetSuppressRepeated();
  EXPECT_EQ(Fetch("A"), "A");
}

TEST_F(MemoRun, HighlightFollowsItsCondition) {
  memo->Highlight()->SetCondition("1+0");
  memo->Highlight()->SetColor(clYellow);
  Fetch("x");
  EXPECT_TRUE(memo->Highlight()->Active());
  // Each fetch evaluates the condition anew and must also switch off a highlight that the fetch
  // before switched on.
  memo->Highlight()->SetCondition("0+0");
  Fetch("x");
  EXPECT_FALSE(memo->Highlight()->Active());
  memo->Highlight()->SetCondition("");
  Fetch("x");
  EXPECT_FALSE(memo->Highlight()->Active());
  // Blanks are no condition: they are not evaluated, as a saved template would not keep them.
  memo->Highlight()->SetCondition(" \t ");
  EXPECT_NO_THROW(Fetch("x"));
  EXPECT_FALSE(memo->Highlight()->Active());
}

// A condition whose value is a text or a null stops the report with an error
// that tells which object's condition it is.
TEST_F(MemoRun, AHighlightConditionOfNoBooleanNamesTheObjectAndTheCondition) {
  // The name is set because the message is expected to begin with it.
  memo->SetName("Amount");
  report.values["Customer"] = Variant(QStringLiteral("Smith"));
  report.values["Missing"] = Variant::Null();
  for (const char *condition : {"Customer", "Missing"}) {
    memo->Highlight()->SetCondition(condition);
    try {
      Fetch("x");
      // This line is reached only if Fetch returns normally; without it a missing exception would
      // pass unnoticed.
      ADD_FAILURE() << condition << " raised nothing";
    } catch (const Exception &e) {
      EXPECT_TRUE(e.Message().startsWith("Amount: ")) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QString("'%1'").arg(condition))) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains("Boolean")) << e.Message().toStdString();
    }
  }
}

TEST_F(MemoRun, OverflowFlowsIntoTheTargetObject) {
  auto *next = new TqlxMemoView(&report);
  next->SetBounds(0, 100, 100, 40);
  memo->SetFlowTo(next);
  // 12 characters of 8 pixels fit a line; 2 lines of 18 pixels fit 40.
  EXPECT_EQ(Fetch("aaaa bbbb cccc dddd eeee ffff"), "aaaa bbbb cccc dddd");
  EXPECT_EQ(next->Memo()->Text(), "eeee ffff\r\n");
  // The moved text is already expanded, so the target must not evaluate any brackets that came in
  // through a value.
  EXPECT_FALSE(next->AllowExpressions());
  // Deleting the target must clear the reference to it, or memo would keep a dangling pointer.
  delete next;
  EXPECT_EQ(memo->FlowTo(), nullptr) << "a removed target is forgotten";
}

TEST_F(MemoRun, StylesApplyTheirItem) {
  TqlxStyleItem *item = report.styles.Add();
  item->SetName("Warning");
  item->SetColor(clRed);
  item->Font()->SetName("Courier New");
  item->Frame()->SetWidth(3);
  // The style is found regardless of case. Applying it also ends the inheritance of the parent's
  // font, as the font now comes from the style.
  memo->SetStyle("warning");
  EXPECT_EQ(memo->Color(), clRed);
  EXPECT_EQ(memo->Font()->Name(), "Courier New");
  EXPECT_FALSE(memo->ParentFont());
  EXPECT_EQ(memo->Frame()->Width(), 3);
  memo->SetColor(clBlue);
  memo->SetStyle("Missing");
  // The unknown name is kept nevertheless.
  EXPECT_EQ(memo->Style(), "Missing");
  EXPECT_EQ(memo->Color(), clBlue) << "an unknown style changes nothing else";
}

TEST_F(MemoRun, TextsOfAnotherCharacterSetGoThroughItsCodePage) {
  // A Cyrillic font: expressions reach the script as the code page's bytes
  // read as system text, and results come back through the same code page.
  const QString name = QString::fromUtf8("Имя");
  // These are the bytes of the name in the Cyrillic code page 1251, read one by one as Latin-1
  // characters. The value is stored in the same form, so the test covers the conversion in both
  // directions.
  const QString asSystemText = QString::fromLatin1("\xC8\xEC\xFF");
  report.values[asSystemText] = Variant(asSystemText);
  memo->Font()->SetCharset(204);
  EXPECT_EQ(Fetch("[" + name + "]"), name);
  EXPECT_EQ(report.calculated.last(), asSystemText);
  EXPECT_EQ(memo->AnsiText(), AnsiString("\xC8\xEC\xFF\r\n"));

  // The expression is now passed on unconverted, so the value must be found under the real name.
  memo->SetUseDefaultCharset(true);
  report.values[name] = Variant(QStringLiteral("plain"));
  EXPECT_EQ(Fetch("[" + name + "]"), "plain")
      << "without conversion the expression keeps characters the system code page lacks";
}

TEST_F(MemoRun, WrappedTextForExports) {
  memo->SetAllowHTMLTags(true);
  memo->Memo()->SetText("<b>aaaa</b> bbbb cccc");
  // The tags are removed and do not count towards the width: "aaaa bbbb" is 9 characters, and with
  // "cccc" it would be 14 of the 12 that fit. With false only the paragraph's own line end
  // remains.
  EXPECT_EQ(memo->WrappedText(true), "aaaa bbbb\r\ncccc\r\n");
  EXPECT_EQ(memo->WrappedText(false), "aaaa bbbb cccc\r\n");
}

TEST(MemoProperties, RotationKeepsItsSignedRemainder) {
  TqlxMemoView memo(nullptr);
  // The remainder of a division by 360 takes the sign of the angle, as in C++: 450 gives 90 and
  // -450 gives -90, not 270.
  const std::pair<int, int> cases[] = {{-90, -90}, {450, 90}, {360, 0}, {-450, -90}, {45, 45}};
  for (const auto &[written, kept] : cases) {
    memo.SetRotation(written);
    EXPECT_EQ(memo.Rotation(), kept) << written;
  }
}

TEST(MemoProperties, SystemTextPublishesItsOwnSubset) {
  // FindProperty returns null for a property the class does not publish. The last lookup shows
  // that AllowExpressions is missing from the system text only, not from the text object.
  const TClassInfo &sys = TqlxSysMemoView::StaticClassInfo();
  EXPECT_NE(sys.FindProperty("Highlight"), nullptr);
  EXPECT_NE(sys.FindProperty("FirstParaBreak"), nullptr);
  EXPECT_EQ(sys.FindProperty("DataField"), nullptr);
  EXPECT_EQ(sys.FindProperty("AllowExpressions"), nullptr);
  EXPECT_NE(TqlxMemoView::StaticClassInfo().FindProperty("AllowExpressions"), nullptr);
  TqlxSysMemoView object(nullptr);
  EXPECT_EQ(object.ClassDescription(), "System text");
  EXPECT_EQ(TqlxMemoView(nullptr).ClassDescription(), "Text object");
  EXPECT_FALSE(object.ComponentStyle().Contains(sfDefaultDiff));
}

} // namespace

namespace {

std::string SavedMemo(TqlxComponent &object) {
  TMemoryStream stream;
  object.SaveToStream(stream);
  // The length comes from the stream, as its memory need not end in a zero.
  return std::string(static_cast<const char *>(stream.Memory()), size_t(stream.Size()));
}

TEST(MemoTemplate, StoresWhatDiffersFromItsDefaultsAndReadsItBack) {
  TTextReport report;
  auto *memo = new TqlxMemoView(&report);
  memo->SetBounds(8, 16, 96, 20);
  memo->Memo()->SetText(QString::fromUtf8("Größe [Sum]"));
  memo->Highlight()->SetCondition("   ");
  // Only attributes that differ from the defaults appear, so a changed default shows up here as a
  // changed text.
  EXPECT_EQ(SavedMemo(*memo), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TqlxMemoView Left=\"8\" Top=\"16\" "
                          "Width=\"96\" Height=\"20\" Text=\"Gr\xC3\xB6\xC3\x9F" "e [Sum]\"/>\r\n")
      << "a blank highlight condition is not stored";

  memo->SetGapX(4);
  memo->SetExpressionDelimiters("<%,%>");
  memo->DisplayFormat()->SetKind(fkNumeric);
  memo->DisplayFormat()->SetFormatStr("%.2f");
  memo->Highlight()->SetCondition("Value > 0");
  memo->SetRotation(-90);
  // A condition that is not blank also brings the highlight's font into the file, although the
  // test did not touch it. Comparison and delimiter characters are written as decimal references.
  const std::string saved = SavedMemo(*memo);
  EXPECT_EQ(saved, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TqlxMemoView Left=\"8\" Top=\"16\" Width=\"96\" "
                   "Height=\"20\" DisplayFormat.FormatStr=\"%.2f\" DisplayFormat.Kind=\"fkNumeric\" "
                   "ExpressionDelimiters=\"&#60;%,%&#62;\" GapX=\"4\" Highlight.Font.Charset=\"1\" "
                   "Highlight.Font.Color=\"255\" Highlight.Font.Height=\"-13\" Highlight.Font.Name=\"Arial\" "
                   "Highlight.Font.Style=\"0\" Highlight.Condition=\"Value &#62; 0\" Rotation=\"-90\" "
                   "Text=\"Gr\xC3\xB6\xC3\x9F" "e [Sum]\"/>\r\n");

  auto *copy = new TqlxMemoView(&report);
  TMemoryStream stream;
  stream.Write(saved.data(), Int64(saved.size()));
  // Writing leaves the position at the end, so it is set back before loading.
  stream.SetPosition(0);
  copy->LoadFromStream(stream);
  // Saving the copy again compares all stored properties at once; the two checks after it show
  // that text and condition also read back with their characters decoded.
  EXPECT_EQ(SavedMemo(*copy), saved);
  EXPECT_EQ(copy->Memo()->Get(0), QString::fromUtf8("Größe [Sum]"));
  EXPECT_EQ(copy->Highlight()->Condition(), "Value > 0");
}

} // namespace
