// The RTF reader and writer against LibreOffice: the text LibreOffice reads
// from a file equals ours, and what we write LibreOffice reads as the same
// text with the same bold runs, alignment, indents and lists. LibreOffice is
// slow to start, so each conversion takes every file at once.
#include "platform/richtext/rich_text.h"

#include "support/libreoffice.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

using qlx::richtext::TRichText;

namespace {

const char *const Fixtures[] = {"lo_sample", "richedit_cp1250"};

// The words of a text, without LibreOffice's list markers and what it puts
// for pictures.
QStringList Words(QString text) {
  text.remove(QChar(0xFEFF)).remove(QChar(QChar::ObjectReplacementCharacter)).replace(QChar(QChar::LineSeparator), ' ');
  QStringList words;
  for (const QString &word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    if (word != QString(QChar(0x2022)) && !QRegularExpression("^\\d+\\.$").match(word).hasMatch())
      words << word;
  return words;
}

// The paragraphs of LibreOffice's HTML, one line each: alignment, list
// kind, bold words and text; a table row is one line of its cells' words.
const char *const HtmlSummary = R"py(
import html5lib, sys
doc = html5lib.parse(open(sys.argv[1], 'rb'), namespaceHTMLElements=False)
def inside(e, parents, tags):
    return any(p.tag in tags for p in parents)
def walk(e, parents):
    if e.tag == 'p' and not inside(e, parents, ('td', 'th')):
        text = ' '.join(''.join(e.itertext()).split())
        if text:
            style = e.get('style', '')
            align = e.get('align') or ('center' if 'text-align: center' in style else 'right' if 'text-align: right' in style else 'justify' if 'text-align: justify' in style else 'left')
            lists = [p.tag for p in parents if p.tag in ('ul', 'ol')]
            bold = ' '.join(' '.join(''.join(b.itertext()) for b in e.iter() if b.tag in ('b', 'strong')).split())
            print('%s|%s|%s|%s' % (align, lists[-1] if lists else '-', bold, text))
    if e.tag == 'tr':
        words = ' '.join(''.join(e.itertext()).split())
        bold = ' '.join(' '.join(''.join(b.itertext()) for b in e.iter() if b.tag in ('b', 'strong')).split())
        print('left|-|%s|%s' % (bold, words))
        return
    for child in e:
        walk(child, parents + [e])
walk(doc, [])
)py";

// Our document in the same form.
QString OurSummary(const TRichText &text) {
  QString lines;
  for (QTextBlock block = text.Document().begin(); block.isValid(); block = block.next()) {
    const QString plain = Words(block.text()).join(' ');
    if (plain.isEmpty())
      continue;
    const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    QString bold;
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().fontWeight() >= QFont::DemiBold)
        bold += it.fragment().text() + ' ';
    const QTextList *list = block.textList();
    lines += QString("%1|%2|%3|%4\n")
                 .arg(align & Qt::AlignHCenter ? "center" : align & Qt::AlignRight ? "right" : align & Qt::AlignJustify ? "justify" : "left",
                      !list ? "-" : list->format().style() == QTextListFormat::ListDecimal ? "ol" : "ul",
                      Words(bold).join(' '), plain);
  }
  return lines;
}

class RtfOracle : public testing::Test {
protected:
  void SetUp() override {
    if (!qlx::test::HaveTool("soffice"))
      GTEST_SKIP() << "LibreOffice is not installed";
    python_ = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  }
  // Converts every file to the format in one run; the outputs' paths.
  void Convert(const QStringList &files, const QString &format, const QString &outDir) {
    const auto run = qlx::test::ConvertWithLibreOffice(files, format, outDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  QString Read(const QString &file) { return QString::fromStdString(qlx::test::ReadFile(file)); }

  qlx::test::ScratchDir dir_;
  QString python_;
};

} // namespace

TEST_F(RtfOracle, LibreOfficeReadsTheSameTextAndFormatsAsWeDoAndFromWhatWeWrite) {
  QStringList files;
  std::map<QString, QString> ours;
  for (const char *name : Fixtures) {
    TRichText text;
    const QString source = qlx::test::FixturePath(QString("richtext/%1.rtf").arg(name));
    text.Load(QByteArray::fromStdString(qlx::test::ReadFile(source)));
    ours[name] = OurSummary(text);
    const QString written = dir_.File(QString("ours_%1.rtf").arg(name));
    qlx::test::WriteFile(written, text.SaveRtf().toStdString());
    QFile::copy(source, dir_.File(QString("%1.rtf").arg(name)));
    files << dir_.File(QString("%1.rtf").arg(name)) << written;
    // Our plain text: the words LibreOffice's text holds.
    ours[QString(name) + ".words"] = Words(text.PlainText()).join(' ');
  }
  Convert(files, "txt:Text (encoded):UTF8", dir_.File("txt"));
  Convert(files, "html", dir_.File("html"));
  const bool html5lib = qlx::test::RunTool(python_, {"-c", "import html5lib"}).exitCode == 0;
  for (const char *name : Fixtures) {
    const QString original = Read(dir_.File(QString("txt/%1.txt").arg(name)));
    EXPECT_EQ(Words(original).join(' '), ours[QString(name) + ".words"]) << name << ": our reader";
    // Tables come back as tab-separated paragraphs: the same words.
    EXPECT_EQ(Words(Read(dir_.File(QString("txt/ours_%1.txt").arg(name)))).join(' ').toStdString(),
              Words(original).join(' ').toStdString())
        << name << ": our writer";
    if (!html5lib)
      continue;
    const auto summary = [&](const QString &file) {
      const auto run = qlx::test::RunTool(python_, {"-c", HtmlSummary, file});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      return QString::fromStdString(run.out);
    };
    const QString theirs = summary(dir_.File(QString("html/%1.html").arg(name)));
    EXPECT_EQ(ours[name].toStdString(), theirs.toStdString()) << name << ": formats as our reader reads them";
    EXPECT_EQ(summary(dir_.File(QString("html/ours_%1.html").arg(name))).toStdString(),
              theirs.toStdString())
        << name << ": formats we write";
  }
}
