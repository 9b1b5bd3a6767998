// Ini files, dialogs, graphics and forms from scripts: ini files that keep
// their lines and write what a script changed, message and input boxes that a
// headless run answers, constants and canvases, and a form built at run time
// whose button runs a script handler while the form is shown modally.
#include "binding_test_support.h"

#include "platform/forms/common_dialogs.h"
#include "platform/forms/forms.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/forms/std_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/printing/fake_printer_back_end.h"
#include "platform/rtl/conversions.h"
#include "report/objects/printers.h"
#include "support/resource_bounds.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using qlx::test::ReadFile;
using qlx::test::ScratchDir;
using qlx::test::TBoundScript;
using qlx::test::WriteFile;

// Runs program with TempDir set to folder; the output, or the error after "error: ".
std::string RunIn(const ScratchDir &folder, const std::string &program) {
  TBoundScript host;
  // Every program handed to this function has to start with declarations or begin, because the
  // constant goes in front of it as the first declaration.
  const std::string compiled =
      host.Run("const TempDir = '" + folder.Path().toStdString() + "';\n" + program);
  // Run returns the compiler's message and an empty text on success. A program that does not
  // compile comes back with its own prefix, so the comparison in the test fails with the message
  // in view.
  if (!compiled.empty())
    return "compile error: " + compiled;
  // The output up to the error stays in front of it, so a failed comparison shows how far the
  // script got.
  if (!host.RunError().isEmpty())
    return host.Output() + "error: " + host.RunError().toStdString();
  return host.Output();
}

// --- Ini files ------------------------------------------------------------------------------------

const char kIniText[] = "; settings of the test\r\n[S]\r\nK=\"quoted\"\r\nK=second\r\nOther=x\r\n";

// Two files, because there are two ways to disk: freed.ini is written through Free alone,
// updated.ini through UpdateFile while the object still lives.
TEST(IniFileBindings, MemIniFileWritesItsChangesWhenFreedOrUpdated) {
  ScratchDir folder;
  // The list loads updated.ini before m.Free, so its content can only come from UpdateFile.
  // CommaText joins the two lines "[S]" and "N=3" to "[S],N=3".
  EXPECT_EQ(RunIn(folder, "var m: TMemIniFile; l: TStringList; begin\n"
                          "  m := TMemIniFile.Create(TempDir + '/freed.ini'); m.WriteString('S', 'K', 'kept'); m.Free;\n"
                          "  m := TMemIniFile.Create(TempDir + '/updated.ini'); m.WriteInteger('S', 'N', 3);\n"
                          "  m.UpdateFile;\n"
                          "  l := TStringList.Create; l.LoadFromFile(TempDir + '/updated.ini'); WriteLn(l.CommaText); l.Free;\n"
                          "  m.Free;\n"
                          "end."),
            "[S],N=3\n");
  // The files are compared byte for byte from C++ because a string list splits text into lines and
  // would hide whether they end in CR LF.
  EXPECT_EQ(ReadFile(folder.File("freed.ini")), "[S]\r\nK=kept\r\n");
  EXPECT_EQ(ReadFile(folder.File("updated.ini")), "[S]\r\nN=3\r\n");
}

// The text travels from the file into a TIniFile, out to a stream, into a TMemIniFile and back to
// the file when that is freed. A comment, quote or second K dropped at one of these steps is
// missing from the final comparison.
TEST(IniFileBindings, QuotesRepeatedKeysAndCommentsSurviveEveryPath) {
  ScratchDir folder;
  WriteFile(folder.File("in.ini"), kIniText);
  // The same key reads differently by class: TMemIniFile gives the value with its quotes, TIniFile
  // without them, and both take the first of the two K lines. ReadSectionValuesEx looks up a value
  // per key line, so the repeated K yields the first value twice and "second" does not appear.
  // CommaText then doubles the quotes inside each item, which makes "quoted" with its quotes into
  // """quoted""".
  EXPECT_EQ(RunIn(folder, "var m: TMemIniFile; i: TIniFile; s: TMemoryStream; l: TStringList; begin\n"
                          "  m := TMemIniFile.Create(TempDir + '/in.ini'); i := TIniFile.Create(TempDir + '/in.ini');\n"
                          "  WriteLn(m.ReadString('S', 'K', '')); WriteLn(i.ReadString('S', 'K', ''));\n"
                          "  l := TStringList.Create; m.ReadSectionValuesEx('S', l); WriteLn(l.CommaText);\n"
                          "  s := TMemoryStream.Create; i.SaveIniFileToStream(s); s.Position := 0;\n"
                          "  m.Clear; m.LoadIniFileFromStream(s); m.WriteString('New', 'A', '1'); m.Free;\n"
                          "  i.Free; s.Free; l.Free;\n"
                          "end."),
            "\"quoted\"\nquoted\n\"\"\"quoted\"\"\",\"\"\"quoted\"\"\",x\n");
  // The original text is expected unchanged with the new section after it. The script frees i
  // after m has written the file, so this also shows that a TIniFile without changes does not put
  // the old text back.
  EXPECT_EQ(ReadFile(folder.File("in.ini")), std::string(kIniText) + "[New]\r\nA=1\r\n");
}

TEST(IniFileBindings, StringListsAreKeptAsNumberedKeys) {
  ScratchDir folder;
  // The last argument of both calls decides what happens to existing content. True on writing
  // removes the key Old, which is why ReadSection lists just the three items and Count. False on
  // reading appends, so "first" stays in front of a, b and c. The 0 is the return value of
  // ReadTStrings, not a number of items read. ReadSection replaces what the list held before.
  EXPECT_EQ(RunIn(folder, "var i: TIniFile; l: TStringList; begin\n"
                          "  i := TIniFile.Create(TempDir + '/list.ini'); l := TStringList.Create;\n"
                          "  i.WriteString('L', 'Old', 'gone');\n"
                          "  l.Add('a'); l.Add('b'); l.Add('c'); i.WriteTStrings('L', l, True);\n"
                          "  l.Clear; l.Add('first'); WriteLn(i.ReadTStrings('L', l, False)); WriteLn(l.CommaText);\n"
                          "  i.ReadSection('L', l); WriteLn(l.CommaText); i.Free; l.Free;\n"
                          "end."),
            "0\nfirst,a,b,c\nItems0,Items1,Items2,Count\n");
}

// Reading has to go by the keys present and use Count just as an upper bound. In section L, Items1
// stands before Items0 in the file, yet the items come out in index order.
TEST(IniFileBindings, AStringListReadsOnlyTheItemsTheFileHolds) {
  ScratchDir folder;
  // The count claims two thousand million items; the file holds three, one
  // of them past the count and one written in a form Items keys never take.
  WriteFile(folder.File("list.ini"),
            "[L]\r\nCount=2000000000\r\nItems1=\"b\"\r\nItems0=a\r\nItems01=no\r\n[S]\r\nCount=1\r\nItems0=x\r\n"
            "Items1=beyond\r\n");
  // Made before the script runs, so that the time and memory read from it below cover the whole
  // run.
  const qlx::test::ResourceProbe probe;
  // One list passes through all three reads. The first gives a,b; the second, with True, drops
  // that and reads again through the TMemIniFile, which keeps the quotes around b; the third, with
  // False, appends x from section S. Items1 of that section is left out because its Count is 1,
  // which admits index 0 alone.
  EXPECT_EQ(RunIn(folder, "var i: TIniFile; m: TMemIniFile; l: TStringList; begin\n"
                          "  i := TIniFile.Create(TempDir + '/list.ini'); m := TMemIniFile.Create(TempDir + '/list.ini');\n"
                          "  l := TStringList.Create;\n"
                          "  i.ReadTStrings('L', l, True); WriteLn(l.CommaText);\n"
                          "  m.ReadTStrings('L', l, True); WriteLn(l.CommaText);\n"
                          "  i.ReadTStrings('S', l, False); WriteLn(l.CommaText);\n"
                          "  i.Free; m.Free; l.Free;\n"
                          "end."),
            "a,b\na,\"\"\"b\"\"\"\na,\"\"\"b\"\"\",x\n");
  // The bounds are wide enough for a slow machine but far below what work sized by Count would
  // take: at a single byte per item, 2000000000 items need about 2000 MB against the 100 allowed
  // here.
  EXPECT_LT(probe.CpuSeconds(), 5.0);
  EXPECT_LT(probe.PeakGrowthMb(), 100.0);
}

TEST(IniFileBindings, StreamLoadRewritesAnIniFileAtOnceAndAMemIniFileOnlyInMemory) {
  ScratchDir folder;
  WriteFile(folder.File("disk.ini"), "[A]\r\nx=1\r\n");
  WriteFile(folder.File("memory.ini"), "[A]\r\nx=1\r\n");
  // The length 10 is the whole text: 3 for [B], 2 for the line end, 3 for y=2 and 2 for the line
  // end. The stream is rewound before each load, since writing and the first load leave its
  // position at the end. The list reads memory.ini while m is still alive and finds the old [A],
  // although m itself already answers 2 for y.
  EXPECT_EQ(RunIn(folder, "var i: TIniFile; m: TMemIniFile; s: TMemoryStream; l: TStringList; begin\n"
                          "  s := TMemoryStream.Create; s.Write('[B]' + #13#10 + 'y=2' + #13#10, 10);\n"
                          "  i := TIniFile.Create(TempDir + '/disk.ini'); s.Position := 0; i.LoadIniFileFromStream(s);\n"
                          "  m := TMemIniFile.Create(TempDir + '/memory.ini'); s.Position := 0;\n"
                          "  m.LoadIniFileFromStream(s); WriteLn(m.ReadString('B', 'y', '?'));\n"
                          "  i.Free; s.Free;\n"
                          "  l := TStringList.Create; l.LoadFromFile(TempDir + '/memory.ini'); WriteLn(l.CommaText); l.Free;\n"
                          "  m.Free;\n"
                          "end."),
            "2\n[A],x=1\n");
  // Section A is gone: a load from a stream replaces the content and does not merge with it.
  EXPECT_EQ(ReadFile(folder.File("disk.ini")), "[B]\r\ny=2\r\n");
  // Freed after its change, the memory ini file writes itself.
  EXPECT_EQ(ReadFile(folder.File("memory.ini")), "[B]\r\ny=2\r\n");
}

// --- Dialogs --------------------------------------------------------------------------------------

TEST(DialogBindings, MessageAndInputBoxesAreAnsweredByTheUIServices) {
  TScopedHeadlessUI ui;
  ui->messageAnswers = {IDYES};
  // InputBox and InputQuery draw from this one queue in the order of the calls. The first two
  // answers go to the InputBox calls, the last two to InputQuery. A cancelled box still carries a
  // text here, so that the test notices if it reaches the script.
  ui->inputAnswers = {{true, "typed"}, {false, "ignored"}, {false, "ignored"}, {true, "edited"}};
  TBoundScript host;
  // The cancelled InputBox returns the default it was given, and the cancelled InputQuery returns
  // False and leaves v at 'old'. Just the confirmed query changes v, which it takes by reference.
  ASSERT_EQ(host.Run("var v: string; begin\n"
                     "  WriteLn(MessageDlg('Go on?', mtConfirmation, [mbYes, mbNo], 0) = mrYes);\n"
                     "  WriteLn(InputBox('Caption', 'Prompt', 'default'));\n"
                     "  WriteLn(InputBox('Caption', 'Prompt', 'default'));\n"
                     "  v := 'old'; WriteLn(InputQuery('Caption', 'Prompt', v)); WriteLn(v);\n"
                     "  WriteLn(InputQuery('Caption', 'Prompt', v)); WriteLn(v);\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "True\ntyped\ndefault\nFalse\nold\nTrue\nedited\n");
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "Go on?");
  EXPECT_EQ(ui->messages[0].caption, "Confirm");
  // The script passes no caption, icon or flags: "Confirm" and the question icon follow from
  // mtConfirmation, MB_YESNO from the set of mbYes and mbNo.
  EXPECT_EQ(ui->messages[0].flags, unsigned(MB_YESNO | MB_ICONQUESTION));
}

TEST(DialogBindings, OpenDialogReturnsTheChosenFile) {
  TScopedHeadlessUI ui;
  // The first answer has no extension, so DefaultExt is added with a dot: /data/report becomes
  // /data/report.qx3. The second answer makes Execute return False.
  ui->fileAnswers = {"/data/report", ""};
  TBoundScript host;
  ASSERT_EQ(host.Run("var d: TOpenDialog; begin d := TOpenDialog.Create(nil); d.DefaultExt := 'qx3';\n"
                     "  WriteLn(d.Execute); WriteLn(d.FileName); WriteLn(d.Execute); d.Free; end."),
            "");
  EXPECT_EQ(host.Output(), "True\n/data/report.qx3\nFalse\n");
}

TEST(DialogBindings, ColorAndFontDialogsTakeTheChoiceAndKeepTheOldValueOnCancel) {
  TScopedHeadlessUI ui;
  // One answer for two Execute calls: when the queue is used up, the dialog counts as cancelled.
  // The second call therefore returns False and the colour stays clRed from the first. The font
  // dialog below is tested in the same way.
  ui->colorAnswers = {clRed};
  // A font answer is a function that changes the dialog's font in place, so it can also check the
  // font the dialog starts with.
  ui->fontAnswers = {[](TFont &font) {
    EXPECT_EQ(font.Size(), 14) << "the dialog starts at the font";
    font.SetName("Courier New");
  }};
  TBoundScript host;
  ASSERT_EQ(host.Run("var c: TColorDialog; f: TFontDialog; begin\n"
                     "  c := TColorDialog.Create(nil); c.Color := clBlue;\n"
                     "  WriteLn(c.Execute); WriteLn(c.Color = clRed); WriteLn(c.Execute); WriteLn(c.Color = clRed);\n"
                     "  f := TFontDialog.Create(nil); f.Font.Size := 14;\n"
                     "  WriteLn(f.Execute); WriteLn(f.Font.Name);\n"
                     "  WriteLn(f.Execute); WriteLn(f.Font.Name);\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "True\nTrue\nFalse\nTrue\nTrue\nCourier New\nFalse\nCourier New\n");
}

// The print dialog starts at the script's values and offers what its options
// name; a confirmed choice comes back and its printer becomes the report's
// current one; a cancel keeps everything.
TEST(DialogBindings, PrintDialogsTakeTheChoiceAndTheChosenPrinterBecomesCurrent) {
  // A local object does the clean-up, because a failing ASSERT leaves the test at once and would
  // skip a call at its end. It is declared before the UI and the script host and so destroyed
  // after them, when no dialog or script object can still be using the shared printers.
  struct TSpooler {
    std::shared_ptr<TFakePrinterBackEnd> spooler = std::make_shared<TFakePrinterBackEnd>();
    TSpooler() {
      spooler->AddPrinter("Office", TFakePrinterBackEnd::OfficeLaser());
      spooler->AddPrinter("Labels", TFakePrinterBackEnd::OfficeLaser());
      spooler->SetDefaultPrinter("Office");
      qlx::report::SetSharedPrinterBackEnd(spooler);
    }
    ~TSpooler() { qlx::report::FreeSharedPrinters(); }
  } spooler;
  TScopedHeadlessUI ui;
  // Two answers for four Execute calls. The print dialog and the setup dialog take one each, and
  // the second call of each is a cancel. Indexes follow the order of AddPrinter: 0 is Office, 1 is
  // Labels.
  ui->printAnswers = {[](TPrintDialogRequest &request) {
                        request.printerIndex = 1;
                        request.range = prPageNums;
                        request.fromPage = 2;
                        request.toPage = 5;
                        request.copies = 3;
                        request.collate = true;
                      },
                      [](TPrintDialogRequest &request) {
                        EXPECT_EQ(request.printerIndex, 1) << "the setup dialog starts at the current printer";
                        request.printerIndex = 0;
                      }};
  TBoundScript host;
  // After the cancelled last call d.Copies is still 7, the script's own value, and not the 3 from
  // the first confirmed choice.
  ASSERT_EQ(host.Run("var d: TPrintDialog; s: TPrinterSetupDialog; begin\n"
                     "  d := TPrintDialog.Create(nil); d.Options := [poPageNums, poPrintToFile];\n"
                     "  d.MinPage := 1; d.MaxPage := 9; d.FromPage := 1; d.ToPage := 9;\n"
                     "  WriteLn(d.Execute); WriteLn(d.PrintRange = prPageNums);\n"
                     "  WriteLn(IntToStr(d.FromPage) + '-' + IntToStr(d.ToPage) + ' x' + IntToStr(d.Copies));\n"
                     "  WriteLn(d.Collate);\n"
                     "  s := TPrinterSetupDialog.Create(nil); WriteLn(s.Execute); WriteLn(s.Execute);\n"
                     "  d.Copies := 7; WriteLn(d.Execute); WriteLn(d.Copies); d.Free; s.Free;\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "True\nTrue\n2-5 x3\nTrue\nTrue\nFalse\nFalse\n7\n");
  // The current printer went from Office to Labels through the print dialog and back to Office
  // through the setup dialog. That the change in between happened is checked in the second answer,
  // which expects to start at index 1.
  EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Office");
  // Cancelled dialogs are recorded too, so the list holds all four calls in script order: print,
  // setup, setup, print.
  ASSERT_EQ(ui->printRequests.size(), 4u);
  // A recorded request shows the dialog as it opened, before the answer changed it: printer 0 and
  // pages 1 to 9, not printer 1 and pages 2 to 5.
  const TPrintDialogRequest &first = ui->printRequests[0];
  EXPECT_EQ(first.printers, QStringList({"Office", "Labels"}));
  EXPECT_EQ(first.printerIndex, 0);
  EXPECT_FALSE(first.setup);
  EXPECT_TRUE(first.offerPageNumbers && first.offerPrintToFile && first.printToFileEnabled);
  // Options names page numbers and print to file but no selection, so that choice must not be
  // offered.
  EXPECT_FALSE(first.offerSelection);
  EXPECT_EQ(QString("%1 %2 %3 %4").arg(first.minPage).arg(first.maxPage).arg(first.fromPage).arg(first.toPage),
            "1 9 1 9");
  EXPECT_TRUE(ui->printRequests[1].setup);
  EXPECT_EQ(ui->printRequests[3].copies, 7);
}

// --- Graphics -------------------------------------------------------------------------------------

TEST(GraphicsBindings, ConstantsAndABitmapCanvas) {
  TBoundScript host;
  // Colours are printed as signed 32-bit numbers, with red in the lowest byte: clRed is 255, and
  // clBtnFace, which has its top bit set, comes out negative. Text widths depend on the fonts
  // installed, so they are compared with each other and not with fixed numbers. Width * 100 +
  // Height puts both sizes in one line: 10 * 100 + 8 is 1008.
  ASSERT_EQ(host.Run("var b: TBitmap; begin\n"
                     "  WriteLn(clNone); WriteLn(clDefault); WriteLn(clRed); WriteLn(clBtnFace);\n"
                     "  WriteLn(crSize = crSizeAll); WriteLn(VK_F1); WriteLn(VK_F12); WriteLn(mrYesToAll);\n"
                     "  b := TBitmap.Create; b.Width := 10; b.Height := 8;\n"
                     "  b.Canvas.Pixels[2, 3] := clBlue; WriteLn(b.Canvas.Pixels[2, 3] = clBlue);\n"
                     "  b.Canvas.Font.Size := 12; WriteLn(b.Canvas.TextWidth('Wide') > b.Canvas.TextWidth('i'));\n"
                     "  WriteLn(b.Width * 100 + b.Height); b.Free;\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "536870911\n536870912\n255\n-16777201\nTrue\n112\n123\n10\nTrue\nTrue\n1008\n");
}

// What a script draws on a metafile canvas shows where the metafile is drawn,
// at the size it is drawn at.
TEST(GraphicsBindings, AMetafileCanvasRecordsWhatTheBitmapThenShows) {
  TBoundScript host;
  // The metafile is 20 by 10, red on the left half and blue on the right. Stretched to 40 by 20,
  // the halves meet at x = 20, so the pixels at 18 and 21 catch a wrong scale; those at x = 45 and
  // y = 25 lie outside and stay white. Draw at (30, 20) uses the metafile's own size, which puts
  // blue at x 40 to 49 and so at (45, 25). The canvas is freed before the metafile is used, so
  // that the recording is complete.
  ASSERT_EQ(host.Run("var m: TMetafile; c: TMetafileCanvas; b: TBitmap; begin\n"
                     "  m := TMetafile.Create; m.Width := 20; m.Height := 10;\n"
                     "  c := TMetafileCanvas.Create(m, 0);\n"
                     "  c.Pen.Color := clRed; c.Brush.Color := clRed; c.Rectangle(0, 0, 10, 10);\n"
                     "  c.Pen.Color := clBlue; c.Brush.Color := clBlue; c.Rectangle(10, 0, 20, 10);\n"
                     "  c.Free;\n"
                     "  b := TBitmap.Create; b.Width := 50; b.Height := 30;\n"
                     "  b.Canvas.Brush.Color := clWhite; b.Canvas.Pen.Color := clWhite; b.Canvas.Rectangle(0, 0, 50, 30);\n"
                     "  b.Canvas.StretchDraw(0, 0, 40, 20, m);\n"
                     "  WriteLn(b.Canvas.Pixels[5, 15] = clRed); WriteLn(b.Canvas.Pixels[18, 5] = clRed);\n"
                     "  WriteLn(b.Canvas.Pixels[21, 5] = clBlue); WriteLn(b.Canvas.Pixels[39, 19] = clBlue);\n"
                     "  WriteLn(b.Canvas.Pixels[45, 5] = clWhite); WriteLn(b.Canvas.Pixels[5, 25] = clWhite);\n"
                     "  b.Canvas.Draw(30, 20, m); WriteLn(b.Canvas.Pixels[45, 25] = clBlue);\n"
                     "  m.SaveToFile('/nonexistent/never.emf');\n"
                     "end."),
            "");
  EXPECT_EQ(host.Output(), "True\nTrue\nTrue\nTrue\nTrue\nTrue\nTrue\n");
  // SaveToFile ends the script with a run-time error, so it has to be the last statement; the
  // seven lines above are printed before it.
  EXPECT_TRUE(host.RunError().contains("cannot be saved")) << host.RunError().toStdString();
}

// The two mistakes are caught at different times. Writing the read-only Width is refused by the
// compiler, so Run returns a message. Creating a TGraphic compiles and fails when the script runs,
// so the message is in RunError.
TEST(GraphicsBindings, PictureSizeIsReadOnlyAndAGraphicCannotBeMadeAbstract) {
  TBoundScript readOnly;
  EXPECT_NE(readOnly.Run("var p: TPicture; begin p.Width := 3; end."), "");
  TBoundScript abstract;
  ASSERT_EQ(abstract.Run("var g: TGraphic; begin g := TGraphic.Create; WriteLn('made'); end."), "");
  EXPECT_TRUE(abstract.RunError().contains("abstract class TGraphic")) << abstract.RunError().toStdString();
}

// --- Forms ----------------------------------------------------------------------------------------

TEST(FormBindings, AFormBuiltAtRunTimeRunsModallyAndItsButtonRunsTheHandler) {
  TScopedHeadlessUI ui;
  // The user's part: pressing the form's button.
  ui->onShowModal = [](TForm &form) {
    // The button is found among the components the form owns, which works because the script
    // passes f to TButton.Create. Click runs the script's GoClick while ShowModal is still in
    // progress.
    for (int i = 0; i < form.ComponentCount(); ++i)
      if (auto *button = dynamic_cast<TButton *>(form.Components(i)))
        button->Click();
  };
  TBoundScript host;
  // Handlers are assigned by the procedure's name as a string. GoClick uses e and c, which are
  // made after OnClick is set but before ShowModal, so they exist at the click. ItemIndex 1
  // selects 'two', and with the caption reached through Sender the text becomes "two from Go".
  // Setting f.ModalResult in the handler is what ShowModal returns.
  ASSERT_EQ(host.Run("var f: TForm; b: TButton; e: TEdit; c: TComboBox;\n"
                     "procedure GoClick(Sender: TObject);\n"
                     "begin\n"
                     "  e.Text := c.Items[c.ItemIndex] + ' from ' + TButton(Sender).Caption;\n"
                     "  f.ModalResult := mrOk;\n"
                     "end;\n"
                     "begin\n"
                     "  f := TForm.Create(nil); f.Caption := 'Run-time form'; f.Name := 'RunTimeForm';\n"
                     "  b := TButton.Create(f); b.Parent := f; b.Caption := 'Go'; b.SetBounds(10, 10, 80, 25);\n"
                     "  b.OnClick := 'GoClick';\n"
                     "  e := TEdit.Create(f); e.Parent := f; e.Top := 40;\n"
                     "  c := TComboBox.Create(f); c.Parent := f; c.Items.Add('one'); c.Items.Add('two');\n"
                     "  c.ItemIndex := 1;\n"
                     "  WriteLn(f.ShowModal = mrOk); WriteLn(e.Text); WriteLn(b.Width);\n"
                     "  f.Free;\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "True\ntwo from Go\n80\n");
  // The form is recorded by its Name, not by its Caption 'Run-time form'.
  EXPECT_EQ(ui->modalForms, QStringList{"RunTimeForm"});
}

// A script sets a form's handlers after making it, so OnCreate waits for the
// form's first showing, modal or not, and runs once.
TEST(FormBindings, OnCreateRunsOnceAsTheBuiltFormIsFirstShown) {
  TScopedHeadlessUI ui;
  ui->onShowModal = [](TForm &form) { form.SetModalResult(mrOk); };
  TBoundScript host;
  // "built" comes first, so neither Create nor assigning the handler runs OnCreate. The two modal
  // showings of f give one "create F" but two "show F", each followed by the 1 of mrOk. Form g has
  // no OnShow, so its two showings leave a single line, from OnCreate.
  ASSERT_EQ(host.Run("var f, g: TForm;\n"
                     "procedure Created(Sender: TObject); begin WriteLn('create ' + TForm(Sender).Caption) end;\n"
                     "procedure Shown(Sender: TObject); begin WriteLn('show ' + TForm(Sender).Caption) end;\n"
                     "begin\n"
                     "  f := TForm.Create(nil); f.Caption := 'F'; f.OnCreate := 'Created'; f.OnShow := 'Shown';\n"
                     "  g := TForm.Create(nil); g.Caption := 'G'; g.OnCreate := 'Created';\n"
                     "  WriteLn('built');\n"
                     "  WriteLn(f.ShowModal); WriteLn(f.ShowModal);\n"
                     "  g.Show; g.Hide; g.Show;\n"
                     "  f.Free; g.Free;\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "built\ncreate F\nshow F\n1\nshow F\n1\ncreate G\n");
}

// The form paints through its canvas in OnPaint, the combo box tells when its
// list opens and closes, OnDestroy runs when the form goes, and Application
// reaches the program.
TEST(FormBindings, PaintDropDownDestroyAndTheApplication) {
  TScopedHeadlessUI ui;
  QImage painted;
  // Grabbing the widget makes it paint, which runs the script's OnPaint during the modal showing.
  // The image is kept outside the function so that it can be checked after the script has freed
  // the form.
  ui->onShowModal = [&](TForm &form) {
    painted = form.Widget().grab().toImage();
    form.SetModalResult(mrOk);
  };
  TBoundScript host;
  // The combo box is opened and closed by the script before the form is shown, so its two lines
  // come before the result of ShowModal. OnDestroy runs within f.Free while the form can still
  // give its Caption.
  ASSERT_EQ(host.Run("var f: TForm; c: TComboBox;\n"
                     "procedure Paint(Sender: TObject);\n"
                     "begin f.Canvas.Brush.Color := clRed; f.Canvas.Pen.Color := clRed;"
                     " f.Canvas.Rectangle(0, 0, 20, 20) end;\n"
                     "procedure Dropped(Sender: TObject); begin WriteLn('drop down') end;\n"
                     "procedure Closed(Sender: TObject); begin WriteLn('close up') end;\n"
                     "procedure Destroyed(Sender: TObject); begin WriteLn('destroyed ' + TForm(Sender).Caption) end;\n"
                     "begin\n"
                     "  f := TForm.Create(nil); f.Caption := 'F'; f.OnPaint := 'Paint'; f.OnDestroy := 'Destroyed';\n"
                     "  c := TComboBox.Create(f); c.Parent := f; c.Top := 40; c.Items.Add('one');\n"
                     "  c.OnDropDown := 'Dropped'; c.OnCloseUp := 'Closed';\n"
                     "  c.DroppedDown := True; c.DroppedDown := False;\n"
                     "  WriteLn(f.ShowModal);\n"
                     "  Application.ProcessMessages; WriteLn(Application.ExeName);\n"
                     "  f.Free;\n"
                     "end."),
            "");
  EXPECT_EQ(host.RunError(), "");
  EXPECT_EQ(host.Output(), "drop down\nclose up\n1\n" + QCoreApplication::applicationFilePath().toStdString() +
                               "\ndestroyed F\n");
  // A null image means that the form was never shown modally; the pixel check below would then say
  // nothing about painting.
  ASSERT_FALSE(painted.isNull());
  EXPECT_EQ(painted.pixelColor(5, 5), QColor(Qt::red));
  // The one Application.ProcessMessages in the script reaches the UI services as one pump.
  EXPECT_EQ(ui->pumpCount, 1);

  // The same drawing call outside OnPaint compiles but fails at run time, so the form's canvas can
  // be drawn on just while the form paints.
  TBoundScript outside;
  ASSERT_EQ(outside.Run("var f: TForm; begin f := TForm.Create(nil); f.Canvas.Rectangle(0, 0, 5, 5) end."), "");
  EXPECT_TRUE(outside.RunError().contains("Canvas does not allow drawing")) << outside.RunError().toStdString();
}

TEST(FormBindings, ShowMessageShowsTheProgramsMessageBox) {
  TScopedHeadlessUI ui;
  TBoundScript host;
  // ShowMessage also takes a value that is not a string and turns it into text.
  ASSERT_EQ(host.Run("begin ShowMessage('Hello'); ShowMessage(2.5) end."), "");
  ASSERT_EQ(ui->messages.size(), 2u);
  EXPECT_EQ(ui->messages[0].text, "Hello");
  EXPECT_EQ(ui->messages[0].caption, QCoreApplication::applicationName());
  EXPECT_EQ(ui->messages[0].flags, unsigned(MB_OK));
  // The expected text comes from FloatToStr and not from a literal, so it follows the program's
  // own number format, decimal separator included.
  EXPECT_EQ(ui->messages[1].text, FloatToStr(2.5));
}

} // namespace
