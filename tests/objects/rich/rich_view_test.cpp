// The rich text object in memory: measuring, splitting and flowing its text
// on, data fields, its stored bytes, and the text runs it draws.
#include "objects/rich/rich_view.h"

#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/recording_surface.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/data/data_set.h"
#include "report/objects/printers.h"
#include "support/text_run_recorder.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Six paragraphs in 10-point type (\fs20 counts half points). The first-line indent of 600 twips
// is 600 / 1440 inch, 40 pixels at 96 per inch, the value the flow test expects of a paragraph
// that is passed on whole.
QByteArray LongText() {
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20";
  for (int i = 1; i <= 6; ++i)
    rtf += "\\pard\\fi600 Paragraph " + QByteArray::number(i) +
           " holds words enough to wrap over several lines in a narrow object.\\par";
  return rtf + "}";
}

// A data set of one record whose fields are given.
class TOneRecord : public TqlxDataSet {
public:
  explicit TOneRecord(std::map<QString, QByteArray> fields) : TqlxDataSet(nullptr), fields_(std::move(fields)) {}
  // The map's operator[] adds an empty entry for an unknown name, so a misspelled field reads as
  // empty text instead of failing. CopyBlobTo behaves the same and writes no bytes then.
  Variant FieldValue(const QString &name) override { return Variant(QString::fromLatin1(fields_[name])); }
  // The prefix decides, so both "Blob" and "BlobPlain" count as blobs, while the other fields are
  // plain values.
  bool IsBlobField(const QString &name) override { return name.startsWith("Blob"); }
  void CopyBlobTo(const QString &name, TStream &target) override {
    target.WriteBuffer(fields_[name].constData(), fields_[name].size());
  }

private:
  std::map<QString, QByteArray> fields_;
};

} // namespace

TEST(RichView, EmptyTextNeedsNoHeightAndMoreTextNeedsMore) {
  TqlxRichView view(nullptr);
  view.SetBounds(0, 0, 200, 20);
  // An empty text gives exactly 0, without even the gaps above and below that a text with lines
  // gets.
  EXPECT_EQ(view.CalcHeight(), 0);
  view.LoadContent("{\\rtf1 one line}");
  const double one = view.CalcHeight();
  view.LoadContent("{\\rtf1 one line\\par two\\par three}");
  // Taking both gaps and 2 more pixels off the one-line height leaves the line itself. Three lines
  // must then need more than 2.5 times that, which leaves room for rounding: for a line of 16
  // pixels, more than 40.
  EXPECT_GT(one, 2 * view.GapY() + 2);
  EXPECT_GT(view.CalcHeight(), 2.5 * (one - 2 * view.GapY() - 2));
}

TEST(RichView, FlowToKeepsWhatFitsAndPassesOnTheRestWithoutItsFirstLineIndent) {
  TqlxRichView source(nullptr), target(nullptr);
  source.SetName("Source");
  source.SetBounds(0, 0, 200, 70);
  target.SetBounds(0, 100, 200, 400);
  source.LoadContent(LongText());
  const QString whole = source.Text().PlainText();
  // The target has text of its own so that the test can show two things: printing replaces it with
  // what flows in, and restoring brings it back byte for byte.
  target.LoadContent("{\\rtf1 design\\par}");
  const QByteArray design = target.ContentBytes();
  source.SetFlowTo(&target);

  // Both views are saved before the source fetches its data, because that one call shortens the
  // source's text and also overwrites the target's. Saving the target any later would store the
  // text that flowed in as its design.
  source.SaveForPrint();
  target.SaveForPrint();
  source.FetchData();
  const QString kept = source.Text().PlainText(), rest = target.Text().PlainText();
  EXPECT_GT(kept.size(), 20);
  EXPECT_TRUE(whole.startsWith(kept.trimmed())) << kept.toStdString();
  EXPECT_TRUE(whole.endsWith(rest)) << rest.toStdString();
  EXPECT_EQ(kept + rest, whole) << "nothing lost, nothing twice";
  EXPECT_FALSE(rest.startsWith("Paragraph")) << "the break fell inside a paragraph";
  // The target starts in the middle of a paragraph, and an indent there would look like a new one,
  // so the first block has none. The next block is a whole paragraph and keeps its 40 pixels.
  EXPECT_EQ(target.Text().Document().begin().blockFormat().textIndent(), 0);
  EXPECT_EQ(target.Text().Document().begin().next().blockFormat().textIndent(), 40);
  // With expressions off, brackets in the text that was passed on are printed as they stand and
  // not evaluated as the target's own.
  EXPECT_FALSE(target.AllowExpressions());

  target.RestoreAfterPrint();
  source.RestoreAfterPrint();
  EXPECT_TRUE(target.AllowExpressions()) << "a build never changes the design";
  EXPECT_EQ(target.ContentBytes(), design);
  EXPECT_EQ(source.Text().PlainText(), whole);
}

// InitPart starts the splitting. After it, DrawPart puts the next piece into the view's text and
// returns the height left unused; 0 marks the last piece, and the full height means that nothing
// fitted.
TEST(RichView, SplittingPiecesTheWholeTextTogether) {
  TqlxRichView view(nullptr);
  view.SetBounds(0, 0, 200, 45);
  view.LoadContent(LongText());
  const QString whole = view.Text().PlainText();
  view.InitPart();
  QString joined;
  // The limit keeps a splitter that makes no progress from looping for ever. Should it be reached,
  // text is missing from the joined pieces and the comparison below fails.
  for (int piece = 0; piece < 50; ++piece) {
    const double left = view.DrawPart();
    ASSERT_LT(left, view.Height()) << "a line fits each piece";
    joined += view.Text().PlainText();
    if (left == 0)
      break;
  }
  // A cut may fall at a paragraph's end or inside one, so line breaks are removed from both sides
  // and the words alone are compared. The copy of whole is needed because remove changes the
  // string it is called on.
  joined.remove("\r\n");
  EXPECT_EQ(joined, QString(whole).remove("\r\n"));
  // At a height of 5 pixels no line fits, and the whole height comes back as unused. A caller can
  // tell this from a piece that was drawn.
  view.SetHeight(5);
  view.InitPart();
  EXPECT_EQ(view.DrawPart(), 5) << "not one line fits";
}

TEST(RichView, FlowToRefusesItselfAndCycles) {
  TqlxRichView a(nullptr), b(nullptr), c(nullptr);
  EXPECT_THROW(a.SetFlowTo(&a), EInvalidOperation);
  a.SetFlowTo(&b);
  b.SetFlowTo(&c);
  // The chain already runs from a to b to c, so c back to a would close a ring in which text could
  // flow without end. The check has to follow the whole chain, not just the direct target, and a
  // refused call leaves the old value, here null.
  EXPECT_THROW(c.SetFlowTo(&a), EInvalidOperation);
  EXPECT_EQ(c.FlowTo(), nullptr);
  {
    // The target is destroyed at the end of this block while c still points to it. Unless c is
    // told, its pointer would dangle.
    TqlxRichView gone(nullptr);
    c.SetFlowTo(&gone);
  }
  EXPECT_EQ(c.FlowTo(), nullptr) << "a removed target is forgotten";
}

TEST(RichView, DataFieldsGiveRtfOrPlainText) {
  TOneRecord data({{"Plain", "first {line}\r\nsecond"}, {"Rtf", "{\\rtf1 \\b bold\\b0\\par}"},
                   {"Blob", "{\\rtf1 from a \\i blob\\par}"}, {"BlobPlain", "plain\r\nblob"}});
  TqlxRichView view(nullptr);
  view.SetDataSet(&data);
  // RTF is recognised by the content and not by the field: braces inside a plain text do not make
  // it RTF. The \par closing an RTF text shows as a trailing line break, which the plain values do
  // not get.
  const std::pair<const char *, const char *> cases[] = {{"Plain", "first {line}\r\nsecond"},
                                                         {"Rtf", "bold\r\n"},
                                                         {"Blob", "from a blob\r\n"},
                                                         {"BlobPlain", "plain\r\nblob"}};
  for (const auto &[field, text] : cases) {
    // Choosing the field and fetching are separate steps, and each fetch replaces the text of the
    // field before it.
    view.SetDataField(field);
    view.FetchData();
    EXPECT_EQ(view.Text().PlainText(), text) << field;
  }
  // Plain text is fetched again after RTF has been loaded into the same view, so formatting left
  // over from it would be noticed. A cursor reports the format of the character before it, hence
  // position 1 for the first character.
  view.SetDataField("Plain");
  view.FetchData();
  QTextCursor cursor(&view.Text().Document());
  cursor.setPosition(1);
  EXPECT_FALSE(cursor.charFormat().hasProperty(QTextFormat::FontFamilies)) << "the default font";
}

// Memo fields of a real data set: a wide memo holds UTF-16 text, a memo text
// in the data set's code page; either may hold RTF or plain text.
TEST(RichView, MemoFieldsGiveTheirTextWhateverItsWidth) {
  struct TCase {
    const char *field;
    TFieldType type;
    QString value, text;
  };
  const TCase cases[] = {
      {"WidePlain", ftWideMemo, QString::fromUtf8("Łódź\r\n日本"), QString::fromUtf8("Łódź\r\n日本")},
      {"WideRtf", ftWideMemo, "{\\rtf1 wide \\u1046? \\b bold\\par}", QString::fromUtf8("wide Ж bold\r\n")},
      {"MemoPlain", ftMemo, "memo\r\ntext", "memo\r\ntext"},
      {"MemoRtf", ftMemo, "{\\rtf1 memo \\i rtf\\par}", "memo rtf\r\n"},
  };
  // The fields have to be defined before the data set is created, and the record has to be posted
  // before it is read through the report's data set.
  TClientDataSet table(nullptr);
  for (const TCase &c : cases)
    table.FieldDefs().Add(c.field, c.type);
  table.CreateDataSet();
  table.Append();
  for (const TCase &c : cases)
    table.FieldByName(c.field)->SetAsString(c.value);
  table.Post();
  table.First();
  TqlxDBDataset data(nullptr);
  data.SetDataSet(&table);
  data.SetUserName("Notes");
  TqlxRichView view(nullptr);
  view.SetDataSet(&data);
  for (const TCase &c : cases) {
    view.SetDataField(c.field);
    view.FetchData();
    EXPECT_EQ(view.Text().PlainText(), c.text) << c.field;
  }
}

TEST(RichView, StoredBytesAreWrittenBackUnchangedUntilTheContentChanges) {
  // What the reader does not keep (a generator, document information, hidden text).
  const QByteArray stored = "{\\rtf1\\ansi{\\*\\generator Other 1.0;}{\\info{\\author Somebody}}kept {\\v hidden}\\par}";
  // The stored form is a length byte 8, the name, the byte 0x0A, a four-byte length in the
  // machine's byte order and the RTF itself.
  QByteArray data = "\x08RichEdit\x0A";
  const quint32 length = quint32(stored.size());
  data.append(reinterpret_cast<const char *>(&length), 4).append(stored);
  TMemoryStream xml(("<?xml version=\"1.0\"?><TqlxRichView Name=\"Rich1\" PropData=\"" + data.toHex().toUpper() + "\"/>").toStdString());
  TqlxRichView view(nullptr);
  view.LoadFromStream(xml);
  // The hidden word is gone, but the space before its group belongs to the visible text and stays.
  EXPECT_EQ(view.Text().PlainText(), "kept \r\n");
  const auto saved = [&view] {
    TMemoryStream out;
    view.SaveToStream(out);
    return QByteArray::fromStdString(out.Bytes());
  };
  // The generator and the author are not part of the text the view holds, so finding them in the
  // output proves that the loaded bytes themselves were written, not RTF generated anew.
  EXPECT_TRUE(saved().contains(stored.toHex().toUpper())) << saved().toStdString();
  TqlxRichView copy(nullptr);
  copy.Assign(&view);
  EXPECT_EQ(copy.ContentBytes(), stored);
  // The edit goes straight to the text object and past the view's own methods. The view still has
  // to notice it, or saving would write the old bytes and lose the change.
  view.Text().Replace(0, 4, "changed");
  EXPECT_EQ(view.Text().PlainText(), "changed \r\n");
  EXPECT_FALSE(saved().contains(stored.toHex().toUpper()));
}

TEST(RichView, DrawsTextRunsWithTheLayoutsAdvances) {
  TDeviceCaps caps;
  caps.width = 400;
  caps.height = 100;
  auto surface = std::make_unique<TRecordingSurface>(caps);
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  TqlxRichView view(nullptr);
  view.SetBounds(10, 10, 300, 40);
  view.LoadContent("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs20 Plain \\b bold\\b0  "
                   "\\f1\\i serif\\par}");
  view.Draw(&canvas, 1, 1, 0, 0);
  QStringList texts;
  for (const QString &line : recorder->Lines())
    if (line.startsWith("TextOut"))
      texts << line;
  // The three words differ in format, so each comes as a run of its own. The quotes close right
  // after the word, which shows that the spaces between them are not part of the runs.
  ASSERT_EQ(texts.size(), 3) << recorder->Lines().join('\n').toStdString();
  EXPECT_TRUE(texts[0].contains("\"Plain\"") && texts[0].contains("Arial")) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].contains("\"bold\"") && texts[1].contains("fsBold")) << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains("\"serif\"") && texts[2].contains("Times New Roman")) << texts[2].toStdString();
  EXPECT_TRUE(texts[0].contains(" dx=")) << "advances from the layout";
}

namespace {

// The x and y of each text run a drawing of the view at a scale issues.
std::vector<std::pair<int, int>> RunPlaces(TqlxRichView &view, double scale) {
  TDeviceCaps caps;
  caps.width = caps.height = 2000;
  auto surface = std::make_unique<TRecordingSurface>(caps);
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  // Each call draws on a new canvas, so the places of two scales never mix. They are whole device
  // pixels, already rounded.
  view.Draw(&canvas, scale, scale, 0, 0);
  std::vector<std::pair<int, int>> places;
  static const QRegularExpression place("^TextOut (-?\\d+),(-?\\d+) ");
  for (const QString &line : recorder->Lines())
    if (const QRegularExpressionMatch match = place.match(line); match.hasMatch())
      places.emplace_back(match.captured(1).toInt(), match.captured(2).toInt());
  return places;
}

} // namespace

TEST(RichView, LaysOutOnThePrinterWithWysiwygAndStretchesItsMetafile) {
  TqlxRichView view(nullptr);
  view.SetBounds(10, 10, 200, 100);
  view.LoadContent(LongText());
  // Counts the lines of the latest layout, so CalcHeight has to run first; before any layout the
  // blocks have no lines to count.
  const auto lineCount = [&view] {
    int lines = 0;
    for (QTextBlock block = view.Text().Document().begin(); block.isValid(); block = block.next())
      lines += block.layout()->lineCount();
    return lines;
  };
  const double screenHeight = view.CalcHeight();
  const int screenLines = lineCount();

  auto spooler = std::make_shared<TFakePrinterBackEnd>();
  qlx::report::SetSharedPrinterBackEnd(spooler);
  EXPECT_EQ(view.ReferenceResolution(), 96) << "the stand-in printer is no printer";
  TPrinterAttributes laser = TFakePrinterBackEnd::OfficeLaser();
  laser.dpiX = laser.dpiY = 300;
  spooler->AddPrinter("Office", laser);
  qlx::report::SetSharedPrinterBackEnd(spooler);
  EXPECT_EQ(view.ReferenceResolution(), 300);
  // Lines break alike; only their heights round to the printer's dots.
  EXPECT_NEAR(view.CalcHeight(), screenHeight, screenHeight * 0.06);
  EXPECT_EQ(view.Text().Resolution(), 300);
  EXPECT_EQ(lineCount(), screenLines);
  // Without the setting the view goes back to 96 although the printer is still there. It is
  // switched on again so that the metafile below is made from the printer's layout.
  view.SetWysiwyg(false);
  EXPECT_EQ(view.ReferenceResolution(), 96);
  view.SetWysiwyg(true);

  const std::unique_ptr<TMetafile> metafile = view.RenderMetafile();
  // The size stays in the view's own pixels even though the layout uses 300 dots per inch; in
  // printer dots the width would be 625.
  EXPECT_EQ(metafile->Width(), 200);
  EXPECT_EQ(metafile->Height(), 100);
  EXPECT_TRUE(metafile->Recorded() && !metafile->Empty());
  // Drawn at twice the size, the same runs come at twice the places.
  const auto once = RunPlaces(view, 1), twice = RunPlaces(view, 2);
  ASSERT_GT(once.size(), 10u);
  ASSERT_EQ(once.size(), twice.size());
  for (size_t i = 0; i < once.size(); ++i) {
    // The places at the single size are already rounded, and doubling them doubles the error: 10.4
    // is recorded as 10 and doubled to 20, while 20.8 is recorded as 21. Half a pixel twice plus
    // another half makes 1.5 at most, within the tolerance of 2.
    EXPECT_NEAR(twice[i].first, 2 * once[i].first, 2) << "run " << i;
    EXPECT_NEAR(twice[i].second, 2 * once[i].second, 2) << "run " << i;
  }
  // The shared printers outlive this test. An empty back end is put in their place so that later
  // tests do not lay out their text at 300 dots per inch.
  qlx::report::FreeSharedPrinters();
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TFakePrinterBackEnd>());
}

// Drawn larger than its size (a zoomed preview, an image of more dots per
// inch, a printer), every character stands at its place in the line scaled,
// not at the whole pixel its place rounds to at the object's own size.
TEST(RichView, DrawnLargerItsCharactersKeepTheirPlacesInTheLine) {
  TqlxRichView view(nullptr);
  view.SetBounds(10, 10, 300, 100);
  view.LoadContent("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs17 Illicit little lines of small letters, "
                   "\\qj justified over a width that spreads their spaces wider than they are.\\par}");
  // The scale is 3.125. A place rounded to a whole pixel at the object's size can be off by 0.5,
  // which grows to about 1.56 here, well beyond the 0.5 allowed below.
  const double scale = 300.0 / 96;
  TDeviceCaps caps;
  caps.width = caps.height = 2000;
  auto surface = std::make_unique<TTextRunRecorder>(caps);
  TTextRunRecorder *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  view.Draw(&canvas, scale, scale, 0, 0);

  const QTextDocument &document = view.Text().Document();
  const QString all = view.Text().Text();
  ASSERT_GT(recorder->runs.size(), 10u);
  int from = 0;
  for (const TTextOutput &run : recorder->runs) {
    // The search goes on from the end of the previous run, so a text that occurs more than once,
    // such as an "a", is matched in reading order. The index found also serves as a position in
    // the document.
    const int at = int(all.indexOf(run.text, from));
    ASSERT_GE(at, 0) << run.text.toStdString();
    from = at + int(run.text.size());
    // A run without exact advances falls back to its whole-pixel start and advances, so the check
    // covers both kinds.
    double x = run.exactDx.empty() ? run.x : run.exactX;
    for (qsizetype i = 0; i < run.text.size(); ++i) {
      const QTextBlock block = document.findBlock(at + int(i));
      const QTextLine line = block.layout()->lineForTextPosition(at + int(i) - block.position());
      // Positions in a layout count from the start of their block, hence the subtraction. The
      // block's own offset is added because cursorToX is measured within the layout.
      const double laidOut = block.layout()->position().x() + line.cursorToX(at + int(i) - block.position());
      EXPECT_NEAR(x, (10 + view.GapX() + laidOut) * scale, 0.5) << "character " << i << " of " << run.text.toStdString();
      // The advances are summed along the run, so small errors in them would pile up and show at
      // its later characters.
      x += run.exactDx.empty() ? run.dx[size_t(i)] : run.exactDx[size_t(i)];
    }
  }
}
