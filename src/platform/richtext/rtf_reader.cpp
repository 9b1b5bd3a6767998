// The RTF reader: a tokenizer over the bytes and a small state machine of
// groups, destinations and character and paragraph properties that writes
// runs of text into a QTextCursor.
#include "platform/richtext/rtf_reader.h"

#include "platform/richtext/rich_fonts.h"
#include "platform/richtext/rtf_charsets.h"
#include "platform/rtl/code_pages.h"

#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qlx::richtext {

// Recognises RTF by its opening bytes and reads it into a document through a cursor. ReadRtf runs
// a TRtfParser, whose Run splits the bytes into braces, control words, control symbols and text
// bytes. A stack of groups holds the character formatting and the destination, which decides
// whether text goes to the document, the font table, a picture or nowhere. Visible characters
// gather in a pending run that Flush inserts before the formatting or the group changes. Paragraph
// properties gather apart from the groups and are applied to a block when its paragraph ends.
bool LooksLikeRtf(const QByteArray &data) {
  qsizetype i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
    ++i;
  return data.mid(i, 5) == "{\\rtf";
}

namespace {

// Deeper groups than this are skipped whole: no document needs them, and a
// hostile one would otherwise cost a copy of the state per level.
constexpr int MaxGroupDepth = 256;
// A paragraph's tab stops and a table row's cells, at most, as in rich edit
// controls: each paragraph keeps a copy of its stops.
constexpr qsizetype MaxTabStops = 32;
constexpr size_t MaxCells = 64;

// Where the text of a group goes. Only Text reaches the document; ListText is looked at for
// digits, and Skip and Numbering drop their text, though control words still act inside Numbering.
enum class TDest { Text, Skip, FontTable, ColorTable, Picture, ListText, Numbering };

// Character formatting as the RTF numbers give it. Font and colours stay table indexes until
// CharFormat resolves them, and the comparison lets AppendText see where one run ends and the next
// begins.
struct TCharProps {
  int font = -1; // -1: the default font
  // In half points, so 24 is 12 points.
  int halfPoints = 24;
  bool bold = false, italic = false, underline = false, strike = false, hidden = false;
  int color = 0, background = 0; // colour-table entries; 0 is automatic
  int vertical = 0;              // 1 superscript, -1 subscript
  bool operator==(const TCharProps &) const = default;
};

enum TListStyle { lsNone, lsBullet, lsNumber };

// Paragraph formatting, with distances in twips as read. It lasts from paragraph to paragraph
// until \pard resets it.
struct TParaProps {
  Qt::Alignment align = Qt::AlignLeft;
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
  bool slmult = false;
  TListStyle list = lsNone;
  int listId = 0, level = 0;
  QList<QTextOption::Tab> tabs;
  QTextOption::TabType nextTab = QTextOption::LeftTab; // the kind of the next \tx
};

// The cells of a table row: their right edges and the gap before their text.
struct TRowProps {
  int gap = 0;
  std::vector<int> cellRights;
};

// What a brace saves and restores. A new group starts as a copy of its parent, so a change made
// inside it ends with it. Paragraph properties are not part of it.
struct TGroup {
  TDest dest = TDest::Text;
  TCharProps chr;
  int uc = 1;
};

struct TFontEntry {
  QString name;
  int charset = 0;
};

// The order must match the kinds array in InsertPicture, which is indexed by these values.
enum class TPictKind { None, Png, Jpeg, Wmf, Emf, Other };

struct TPicture {
  TPictKind kind = TPictKind::None;
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  QByteArray bytes;
  // The first hex digit of a byte whose second digit has not come yet, or -1. It outlasts line
  // breaks between the two.
  int pendingNibble = -1;
  QByteArray words;    // a picture not shown: its kind and geometry as written
  bool pixels = false; // its \picw and \pich count pixels (a bitmap)
};

// The meanings of control words, not their spellings: several words may share one value, and
// ControlWord switches on these.
enum class TWord {
  Unknown, Rtf, Ansicpg, Deff, Fonttbl, Colortbl, Skip, Pict, Pn, Pntext, Listtext, Shppict, Fcharset, F, Fs,
  Plain, B, I, Ul, Ulnone, Strike, Cf, Highlight, Cb, Super, Sub, Nosupersub, V, Pard, Par, Line, Tab, Ql, Qc, Qr,
  Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Red, Green, Blue, U, Uc, Bin, Cell, Row, Ls, Ilvl, Pnlvlblt, Pnlvlbody,
  Emdash, Endash, Bullet, Lquote, Rquote, Ldblquote, Rdblquote, Pngblip, Jpegblip, Wmetafile, Emfblip, OtherBlip,
  Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley, Deftab, Tx, Tqr, Tqc, Tqdec, Tb, Trowd, Trgaph, Cellx, PictGeometry
};

// Finds the meaning of a word; case counts, so "Par" is Unknown. Near relatives are folded
// together: \sect and \page end a paragraph like \par, and the kinds of underline become one.
// \nonshppict is skipped while \shppict is read, so a picture written both ways comes in once.
TWord LookUp(std::string_view word) {
  static const std::unordered_map<std::string_view, TWord> words = {
      {"rtf", TWord::Rtf}, {"ansicpg", TWord::Ansicpg}, {"deff", TWord::Deff}, {"fonttbl", TWord::Fonttbl},
      {"colortbl", TWord::Colortbl}, {"stylesheet", TWord::Skip}, {"info", TWord::Skip},
      {"header", TWord::Skip}, {"headerl", TWord::Skip}, {"headerr", TWord::Skip}, {"headerf", TWord::Skip},
      {"footer", TWord::Skip}, {"footerl", TWord::Skip}, {"footerr", TWord::Skip}, {"footerf", TWord::Skip},
      {"footnote", TWord::Skip}, {"listtable", TWord::Skip}, {"listoverridetable", TWord::Skip},
      {"nonshppict", TWord::Skip}, {"fldinst", TWord::Skip}, {"xmlnstbl", TWord::Skip},
      {"revtbl", TWord::Skip}, {"filetbl", TWord::Skip}, {"pict", TWord::Pict}, {"pn", TWord::Pn},
      {"pntext", TWord::Pntext}, {"listtext", TWord::Listtext}, {"shppict", TWord::Shppict},
      {"fcharset", TWord::Fcharset}, {"f", TWord::F}, {"fs", TWord::Fs}, {"plain", TWord::Plain},
      {"b", TWord::B}, {"i", TWord::I}, {"ul", TWord::Ul}, {"uld", TWord::Ul}, {"uldb", TWord::Ul},
      {"ulw", TWord::Ul}, {"uldash", TWord::Ul}, {"ulth", TWord::Ul}, {"ulnone", TWord::Ulnone},
      {"strike", TWord::Strike}, {"striked", TWord::Strike}, {"cf", TWord::Cf}, {"highlight", TWord::Highlight},
      {"cb", TWord::Cb}, {"chcbpat", TWord::Cb}, {"super", TWord::Super}, {"sub", TWord::Sub},
      {"nosupersub", TWord::Nosupersub}, {"v", TWord::V}, {"pard", TWord::Pard}, {"par", TWord::Par},
      {"sect", TWord::Par}, {"page", TWord::Par}, {"line", TWord::Line}, {"tab", TWord::Tab},
      {"ql", TWord::Ql}, {"qc", TWord::Qc}, {"qr", TWord::Qr}, {"qj", TWord::Qj}, {"li", TWord::Li},
      {"ri", TWord::Ri}, {"fi", TWord::Fi}, {"sb", TWord::Sb}, {"sa", TWord::Sa}, {"sl", TWord::Sl},
      {"slmult", TWord::Slmult}, {"red", TWord::Red}, {"green", TWord::Green}, {"blue", TWord::Blue},
      {"u", TWord::U}, {"uc", TWord::Uc}, {"bin", TWord::Bin}, {"cell", TWord::Cell},
      {"nestcell", TWord::Cell}, {"row", TWord::Row}, {"nestrow", TWord::Row}, {"ls", TWord::Ls},
      {"ilvl", TWord::Ilvl}, {"pnlvlblt", TWord::Pnlvlblt}, {"pnlvlbody", TWord::Pnlvlbody},
      {"emdash", TWord::Emdash}, {"endash", TWord::Endash}, {"bullet", TWord::Bullet},
      {"lquote", TWord::Lquote}, {"rquote", TWord::Rquote}, {"ldblquote", TWord::Ldblquote},
      {"rdblquote", TWord::Rdblquote}, {"pngblip", TWord::Pngblip}, {"jpegblip", TWord::Jpegblip},
      {"wmetafile", TWord::Wmetafile}, {"emfblip", TWord::Emfblip}, {"dibitmap", TWord::OtherBlip},
      {"wbitmap", TWord::OtherBlip}, {"macpict", TWord::OtherBlip}, {"pmmetafile", TWord::OtherBlip},
      {"picw", TWord::Picw}, {"pich", TWord::Pich}, {"picwgoal", TWord::Picwgoal},
      {"pichgoal", TWord::Pichgoal}, {"picscalex", TWord::Picscalex}, {"picscaley", TWord::Picscaley},
      {"deftab", TWord::Deftab}, {"tx", TWord::Tx}, {"tqr", TWord::Tqr}, {"tqc", TWord::Tqc},
      {"tqdec", TWord::Tqdec}, {"tb", TWord::Tb}, {"trowd", TWord::Trowd}, {"trgaph", TWord::Trgaph},
      {"cellx", TWord::Cellx}, {"wbmbitspixel", TWord::PictGeometry}, {"wbmplanes", TWord::PictGeometry},
      {"wbmwidthbytes", TWord::PictGeometry}, {"picbmp", TWord::PictGeometry}, {"picbpp", TWord::PictGeometry},
  };
  auto found = words.find(word);
  return found == words.end() ? TWord::Unknown : found->second;
}

// The value of a hex digit in either case, or -1, which callers use to tell digits from other
// characters.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Reads one RTF text, once. The order inside a step matters: an unfinished double-byte character
// is settled first, then the pending run is flushed, and only then does the group or paragraph
// change.
class TRtfParser {
public:
  TRtfParser(const QByteArray &data, QTextCursor &cursor) : data_(data), cursor_(cursor) {}

  QStringList Run();

private:
  void OpenGroup();
  void CloseGroup();
  void ControlWord(std::string_view word, bool hasParam, int param);
  void ControlSymbol(char symbol);
  void Character(QChar c);
  void Byte(unsigned char byte);
  // A text byte in the current font's code page; double-byte pages pair a
  // lead byte with the byte after it, escaped or not.
  void TextByte(unsigned char byte);
  // A lead byte whose second byte never came stands for a character that
  // cannot be read.
  void EndDoubleByte();
  // The code page a font's name is written in, 0 for Latin-1.
  int FontNameCodePage() const;
  // The name's bytes so far, decoded onto its text.
  void DecodeFontName();
  void EndFontName();
  bool SkippingFallback();
  void AppendText(QChar c);
  void Flush();
  void EndParagraph();
  void ApplyParagraph(QTextBlock block);
  QList<QTextOption::Tab> TabStops() const;
  void InsertPicture(const TPicture &picture);
  QTextCharFormat CharFormat(const TCharProps &props);
  int FontCodePage(const TCharProps &props) const;
  // Records a problem without stopping the parser. The same message is kept once however often it
  // occurs.
  void Error(const QString &text) {
    if (!errors_.contains(text))
      errors_.append(text);
  }
  // Needs an open group; callers check groups_ or open one first.
  TGroup &Top() { return groups_.back(); }

  // The data and the cursor are held by reference and must outlive the parser. Control words are
  // also passed around as views into these bytes.
  const QByteArray &data_;
  QTextCursor &cursor_;
  // The next byte to read. Besides Run, the \' escape and \bin move it past the bytes they use.
  qsizetype pos_ = 0;
  // Empty before the first brace, and again once the document's group has closed.
  std::vector<TGroup> groups_;
  int overflow_ = 0;      // groups opened beyond MaxGroupDepth
  bool finished_ = false; // the document's group is closed
  bool starred_ = false;  // "\*" seen: the next word's destination is optional
  // Counted down by SkippingFallback; an opening or closing brace ends the skipping early.
  int skipCount_ = 0;     // fallback characters still to skip after \u
  int leadByte_ = -1;     // the first byte of a double-byte character
  int ansiCodePage_ = 1252;
  int defaultFont_ = 0;
  std::map<int, TFontEntry> fonts_;
  // The table number of the font being defined, not the font of the text, which is in TCharProps.
  int currentFont_ = 0;
  QByteArray fontName_;    // in the font's own code page until its ";"
  QString fontNameText_;   // the part of the name before a Unicode escape in it
  std::vector<QColor> colors_; // invalid: automatic
  // The colour being built up in the colour table; the next ";" stores and resets it.
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  TParaProps para_;
  // Text not yet in the document; all of it has the formatting in pendingProps_.
  QString pending_;
  TCharProps pendingProps_;
  // A cell has ended, but the tab that separates it from the next is not written yet. It is
  // written when another cell follows, so a row does not end in a spare tab.
  bool cellPending_ = false;
  // The row definition since the last \trowd. It stays in force for following rows that bring none
  // of their own.
  TRowProps row_;
  bool endingRow_ = false; // the paragraph being ended is a table row
  bool listTextNumbered_ = false;
  // The list that the next list paragraph may join, or null after a paragraph outside lists. The
  // document owns it.
  QTextList *list_ = nullptr;
  // The paragraph that started list_; its kind, id and level are compared with those of later
  // paragraphs.
  TParaProps listPara_;
  TPicture picture_;
  int pictures_ = 0;
  QStringList errors_;
};

QStringList TRtfParser::Run() {
  const qsizetype size = data_.size();
  while (pos_ < size && !finished_) {
    const char c = data_[pos_];
    // In groups beyond the depth limit only braces count, to find the way back. A backslash takes
    // the next character with it, so that an escaped brace is not counted.
    if (overflow_ > 0 && c != '{' && c != '}') {
      pos_ += c == '\\' ? 2 : 1;
      continue;
    }
    if (c == '{') {
      ++pos_;
      OpenGroup();
    } else if (c == '}') {
      ++pos_;
      CloseGroup();
    } else if (c == '\\') {
      ++pos_;
      if (pos_ >= size)
        break;
      const char next = data_[pos_];
      if ((next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z')) {
        const qsizetype start = pos_;
        while (pos_ < size && pos_ - start < 32 &&
               ((data_[pos_] >= 'a' && data_[pos_] <= 'z') || (data_[pos_] >= 'A' && data_[pos_] <= 'Z')))
          ++pos_;
        const std::string_view word(data_.constData() + start, size_t(pos_ - start));
        bool negative = false, hasParam = false;
        long long param = 0;
        if (pos_ < size && data_[pos_] == '-') {
          negative = true;
          ++pos_;
        }
        while (pos_ < size && data_[pos_] >= '0' && data_[pos_] <= '9') {
          hasParam = true;
          // Stops growing long before a long long could overflow, while the loop still consumes
          // the remaining digits. The value is clamped to the range of int below.
          if (param < 100000000000LL)
            param = param * 10 + (data_[pos_] - '0');
          ++pos_;
        }
        // One space after a control word belongs to the word. A second one is text: "\b  x" gives
        // a bold space and x.
        if (pos_ < size && data_[pos_] == ' ')
          ++pos_;
        if (negative)
          param = -param;
        ControlWord(word, hasParam, int(std::clamp<long long>(param, INT_MIN, INT_MAX)));
      } else {
        ++pos_;
        ControlSymbol(next);
      }
    } else if (c == '\r' || c == '\n') {
      // Bare line breaks only lay out the RTF source. Paragraphs come from \par and its relatives.
      ++pos_;
    } else {
      ++pos_;
      Byte(static_cast<unsigned char>(c));
    }
  }
  // Blanks, line breaks and null bytes after the last brace are accepted; anything else is
  // reported and not read.
  while (finished_ && pos_ < size && (data_[pos_] == '\r' || data_[pos_] == '\n' || data_[pos_] == ' ' ||
                                       data_[pos_] == '\0'))
    ++pos_;
  if (finished_ && pos_ < size)
    Error(QStringLiteral("RTF text goes on after the document's group"));
  if (!finished_)
    Error(groups_.empty() ? QStringLiteral("RTF text has no document group")
                          : QStringLiteral("RTF text ends inside a group (a closing brace is missing)"));
  // The last paragraph needs no \par: its text is inserted and its properties applied here. No
  // group may be open by now, which Flush allows for by using pendingProps_ rather than Top().
  Flush();
  ApplyParagraph(cursor_.block());
  return errors_;
}

void TRtfParser::OpenGroup() {
  // Comes before the push, so that the replacement for a lone lead byte still belongs to the outer
  // group.
  EndDoubleByte();
  if (overflow_ > 0 || groups_.size() >= size_t(MaxGroupDepth)) {
    if (overflow_ == 0)
      Error(QStringLiteral("RTF groups are nested too deeply; the deepest are skipped"));
    // Counts the skipped levels, so that CloseGroup pairs their closing braces with them and not
    // with groups on the stack.
    ++overflow_;
    return;
  }
  Flush();
  // The copy carries the destination too: groups nested in a font table or a skipped part stay
  // there unless a word changes it.
  groups_.push_back(groups_.empty() ? TGroup{} : Top());
  starred_ = false;
  skipCount_ = 0;
}

void TRtfParser::CloseGroup() {
  EndDoubleByte();
  if (overflow_ > 0) {
    --overflow_;
    return;
  }
  if (groups_.empty()) {
    Error(QStringLiteral("RTF text has a closing brace without its group"));
    finished_ = true;
    return;
  }
  // Text before a picture must be in the document before InsertPicture puts the picture at the
  // cursor.
  Flush();
  const TGroup closed = Top();
  groups_.pop_back();
  skipCount_ = 0;
  if (groups_.empty()) {
    finished_ = true;
    return;
  }
  // Compared with the parent after the pop, so a group nested inside \pict does not insert the
  // picture when it closes. The outermost picture group does, once the data is complete.
  if (closed.dest == TDest::Picture && Top().dest == TDest::Text)
    InsertPicture(picture_);
  // The last font's name may lack its ";". Leaving the table ends the name then; an empty one
  // means it has already been ended.
  if (closed.dest == TDest::FontTable && Top().dest != TDest::FontTable &&
      !(fontName_.isEmpty() && fontNameText_.isEmpty()))
    EndFontName();
}

// Uses up one fallback character if some are still due and tells whether it did. Each caller
// passes one unit of text: a byte, an escape, a symbol or a control word.
bool TRtfParser::SkippingFallback() {
  if (skipCount_ <= 0)
    return false;
  --skipCount_;
  return true;
}

void TRtfParser::ControlWord(std::string_view word, bool hasParam, int param) {
  // A word may change the font and with it the code page, so a waiting lead byte is settled under
  // the old formatting.
  EndDoubleByte();
  if (groups_.empty()) {
    Error(QStringLiteral("RTF text does not start with a group"));
    // An implied group lets the rest be read, since the code below needs Top().
    groups_.push_back(TGroup{});
  }
  const TWord kind = LookUp(word);
  // Cleared before the early returns, so "\*" reaches no further than the word right after it.
  const bool starred = std::exchange(starred_, false);
  // A whole control word counts as one fallback character. \bin is still carried out, because its
  // raw bytes would otherwise be read as RTF; skipped destinations below let it through for the
  // same reason.
  if (SkippingFallback() && kind != TWord::Bin)
    return;
  TGroup &group = Top();
  TCharProps &chr = group.chr;
  // \b and \b1 switch on, \b0 switches off.
  const bool on = !hasParam || param != 0;
  if (group.dest == TDest::Skip && kind != TWord::Bin)
    return;
  // After "\*" the group is skipped unless its word is one handled here, \pn or \shppict, so the
  // text of optional destinations does not end up in the document.
  if (starred && kind != TWord::Pn && kind != TWord::Shppict) {
    group.dest = TDest::Skip;
    return;
  }
  switch (kind) {
  case TWord::Unknown:
  case TWord::Rtf:
  case TWord::Shppict:
    break;
  case TWord::Ansicpg:
    // Otherwise the earlier page stays, 1252 at first.
    if (IsSupportedCodePage(param))
      ansiCodePage_ = param;
    break;
  case TWord::Deff:
    defaultFont_ = param;
    break;
  case TWord::Fonttbl:
    group.dest = TDest::FontTable;
    break;
  case TWord::Colortbl:
    group.dest = TDest::ColorTable;
    break;
  case TWord::Skip:
    group.dest = TDest::Skip;
    break;
  case TWord::Pict:
    group.dest = TDest::Picture;
    picture_ = TPicture{};
    break;
  case TWord::Pn:
    group.dest = TDest::Numbering;
    // A bullet is assumed until \pnlvlbody in the same group says that the list is numbered.
    if (para_.list == lsNone)
      para_.list = lsBullet;
    break;
  case TWord::Pnlvlblt:
    para_.list = lsBullet;
    break;
  case TWord::Pnlvlbody:
    para_.list = lsNumber;
    break;
  case TWord::Pntext:
    // The written-out bullet or number is dropped, because the QTextList draws its own.
    group.dest = TDest::Skip;
    break;
  case TWord::Listtext:
    // The text of this group is not shown either, but a digit in it marks the list as numbered for
    // the \ls that follows.
    group.dest = TDest::ListText;
    listTextNumbered_ = false;
    break;
  case TWord::Fcharset:
    if (group.dest == TDest::FontTable)
      fonts_[currentFont_].charset = param;
    break;
  case TWord::F:
    // Inside the font table \f starts an entry and drops a name left unfinished; elsewhere it
    // selects a font for the text.
    if (group.dest == TDest::FontTable) {
      currentFont_ = param;
      fonts_[param];
      fontName_.clear();
      fontNameText_.clear();
    } else {
      chr.font = param;
    }
    break;
  case TWord::Fs:
    // A missing, zero or negative size means 12 points. The largest is 3276 half points, or 1638
    // points.
    chr.halfPoints = hasParam && param > 0 ? std::min(param, 3276) : 24;
    break;
  case TWord::Plain:
    chr = TCharProps{};
    break;
  case TWord::B:
    chr.bold = on;
    break;
  case TWord::I:
    chr.italic = on;
    break;
  case TWord::Ul:
    chr.underline = on;
    break;
  case TWord::Ulnone:
    chr.underline = false;
    break;
  case TWord::Strike:
    chr.strike = on;
    break;
  case TWord::Cf:
    chr.color = param;
    break;
  case TWord::Highlight:
  case TWord::Cb:
    chr.background = param;
    break;
  case TWord::Super:
    chr.vertical = 1;
    break;
  case TWord::Sub:
    chr.vertical = -1;
    break;
  case TWord::Nosupersub:
    chr.vertical = 0;
    break;
  case TWord::V:
    chr.hidden = on;
    break;
  case TWord::Pard:
    para_ = TParaProps{};
    break;
  case TWord::Par:
    if (group.dest == TDest::Text)
      EndParagraph();
    break;
  case TWord::Row:
    if (group.dest == TDest::Text) {
      cellPending_ = false;
      // Makes TabStops place this paragraph's stops from the row's cells. It is reset right after,
      // so ordinary paragraphs use their own.
      endingRow_ = true;
      EndParagraph();
      endingRow_ = false;
    }
    break;
  case TWord::Trowd:
    row_ = TRowProps{};
    break;
  case TWord::Trgaph:
    row_.gap = std::max(0, param);
    break;
  case TWord::Cellx:
    if (row_.cellRights.size() < MaxCells)
      row_.cellRights.push_back(param);
    break;
  case TWord::Deftab:
    if (param > 0) {
      QTextOption option = cursor_.document()->defaultTextOption();
      // There are 1440 twips and 96 pixels to an inch, hence the division by 15 here and at the
      // other distances: 720 twips are 48 pixels. This setting is for the whole document.
      option.setTabStopDistance(param / 15.0);
      cursor_.document()->setDefaultTextOption(option);
    }
    break;
  case TWord::Tqr:
    para_.nextTab = QTextOption::RightTab;
    break;
  case TWord::Tqc:
    para_.nextTab = QTextOption::CenterTab;
    break;
  case TWord::Tqdec:
    para_.nextTab = QTextOption::DelimiterTab;
    break;
  case TWord::Tb: // a vertical bar, not a stop: its kind goes with it
    para_.nextTab = QTextOption::LeftTab;
    break;
  case TWord::Tx:
    if (para_.tabs.size() < MaxTabStops)
      para_.tabs.append(QTextOption::Tab(param / 15.0, para_.nextTab,
                                         para_.nextTab == QTextOption::DelimiterTab ? QChar('.') : QChar()));
    // \tqr, \tqc and \tqdec hold for one stop. The kind is reset even when the stop itself was
    // beyond the limit and dropped.
    para_.nextTab = QTextOption::LeftTab;
    break;
  case TWord::Cell:
    if (group.dest == TDest::Text) {
      // An empty cell still needs its tab. "a\cell\cell c\cell\row" gives a, two tabs and c: the
      // second \cell writes the first tab, c writes the other, and \row drops what is pending.
      if (cellPending_)
        AppendText(QChar('\t'));
      cellPending_ = true;
    }
    break;
  case TWord::Line:
    Character(QChar(QChar::LineSeparator));
    break;
  case TWord::Tab:
    Character(QChar('\t'));
    break;
  case TWord::Emdash:
    Character(QChar(0x2014));
    break;
  case TWord::Endash:
    Character(QChar(0x2013));
    break;
  case TWord::Bullet:
    Character(QChar(0x2022));
    break;
  case TWord::Lquote:
    Character(QChar(0x2018));
    break;
  case TWord::Rquote:
    Character(QChar(0x2019));
    break;
  case TWord::Ldblquote:
    Character(QChar(0x201C));
    break;
  case TWord::Rdblquote:
    Character(QChar(0x201D));
    break;
  case TWord::Ql:
    para_.align = Qt::AlignLeft;
    break;
  case TWord::Qc:
    para_.align = Qt::AlignHCenter;
    break;
  case TWord::Qr:
    para_.align = Qt::AlignRight;
    break;
  case TWord::Qj:
    para_.align = Qt::AlignJustify;
    break;
  case TWord::Li:
    para_.li = param;
    break;
  case TWord::Ri:
    para_.ri = param;
    break;
  case TWord::Fi:
    para_.fi = param;
    break;
  case TWord::Sb:
    para_.sb = param;
    break;
  case TWord::Sa:
    para_.sa = param;
    break;
  case TWord::Sl:
    para_.sl = param;
    break;
  case TWord::Slmult:
    para_.slmult = on;
    break;
  case TWord::Ls:
    para_.listId = param;
    // \listtext comes before \ls, so "{\listtext 1.\tab}\ls1" makes a numbered list and one
    // without a digit a bulleted list.
    para_.list = listTextNumbered_ ? lsNumber : lsBullet;
    break;
  case TWord::Ilvl:
    para_.level = std::clamp(param, 0, 8);
    break;
  case TWord::Red:
    red_ = std::clamp(param, 0, 255);
    colorSet_ = true;
    break;
  case TWord::Green:
    green_ = std::clamp(param, 0, 255);
    colorSet_ = true;
    break;
  case TWord::Blue:
    blue_ = std::clamp(param, 0, 255);
    colorSet_ = true;
    break;
  case TWord::Uc:
    group.uc = std::clamp(param, 0, 10);
    break;
  case TWord::U:
    Character(QChar(char16_t(param < 0 ? param + 65536 : param)));
    skipCount_ = group.uc;
    break;
  case TWord::Bin: {
    // Raw bytes start at pos_, since Run has already taken the space after the number. They must
    // be stepped over in each destination, as they may contain braces and backslashes.
    const qsizetype length = std::max(0, param);
    if (length > data_.size() - pos_) {
      Error(QStringLiteral("RTF binary data is longer than the text"));
      pos_ = data_.size();
      return;
    }
    if (group.dest == TDest::Picture)
      picture_.bytes.append(data_.mid(pos_, length));
    pos_ += length;
    break;
  }
  case TWord::Pngblip:
    picture_.kind = TPictKind::Png;
    break;
  case TWord::Jpegblip:
    picture_.kind = TPictKind::Jpeg;
    break;
  case TWord::Wmetafile:
    picture_.kind = TPictKind::Wmf;
    break;
  case TWord::Emfblip:
    picture_.kind = TPictKind::Emf;
    break;
  case TWord::OtherBlip:
    picture_.kind = TPictKind::Other;
    // Bitmaps give \picw and \pich in pixels; InsertPicture reads the sizes of other kinds as a
    // metafile's.
    picture_.pixels = word == "dibitmap" || word == "wbitmap";
    [[fallthrough]];
  case TWord::PictGeometry:
    // Collects words such as \wbmplanes1 as they came. \picw and \pich are left out, because
    // InsertPicture adds them from the fields.
    if (group.dest == TDest::Picture)
      picture_.words += '\\' + QByteArray(word.data(), qsizetype(word.size())) +
                        (hasParam ? QByteArray::number(param) : QByteArray());
    break;
  case TWord::Picw:
    picture_.picw = param;
    break;
  case TWord::Pich:
    picture_.pich = param;
    break;
  case TWord::Picwgoal:
    picture_.goalw = param;
    break;
  case TWord::Pichgoal:
    picture_.goalh = param;
    break;
  case TWord::Picscalex:
    picture_.scalex = param;
    break;
  case TWord::Picscaley:
    picture_.scaley = param;
    break;
  }
}

void TRtfParser::ControlSymbol(char symbol) {
  if (groups_.empty())
    return;
  // Escaped bytes may be the second byte of a double-byte character.
  if (symbol != '\'' && symbol != '\\' && symbol != '{' && symbol != '}')
    EndDoubleByte();
  switch (symbol) {
  case '*':
    starred_ = true;
    return;
  case '\'': {
    const int high = pos_ < data_.size() ? HexValue(data_[pos_]) : -1;
    const int low = pos_ + 1 < data_.size() ? HexValue(data_[pos_ + 1]) : -1;
    if (high < 0 || low < 0) {
      Error(QStringLiteral("RTF text has a malformed \\' escape"));
      // Nothing of a bad first digit is consumed, so it is read again as ordinary input. After a
      // bad second digit only the first is dropped: "\'4z" leaves z.
      pos_ += high < 0 ? 0 : 1;
      return;
    }
    pos_ += 2;
    Byte(static_cast<unsigned char>(high * 16 + low));
    return;
  }
  case '~':
    Character(QChar(0x00A0));
    return;
  case '_':
    Character(QChar(0x2011));
    return;
  case '-':
    // An optional hyphen is not kept in the text, but it still counts as a fallback character.
    SkippingFallback();
    return;
  case '\\':
  case '{':
  case '}':
    Byte(static_cast<unsigned char>(symbol));
    return;
  case '\r':
  case '\n':
    // A backslash before a line break means the same as \par.
    if (!SkippingFallback() && Top().dest == TDest::Text)
      EndParagraph();
    return;
  case '\t':
    Character(QChar('\t'));
    return;
  default:
    SkippingFallback();
    return;
  }
}

// A byte of text in the current font's code page.
void TRtfParser::Byte(unsigned char byte) {
  if (groups_.empty()) {
    // Blanks and null bytes before the first group pass without a message.
    if (byte != ' ' && byte != '\t' && byte != 0)
      Error(QStringLiteral("RTF text does not start with a group"));
    return;
  }
  switch (Top().dest) {
  case TDest::Picture: {
    if (SkippingFallback())
      return;
    const int value = HexValue(char(byte));
    // Line breaks and other characters between hex digits are ignored.
    if (value < 0)
      return;
    if (picture_.pendingNibble < 0) {
      picture_.pendingNibble = value;
    } else {
      // The digits 4 and D give 4 * 16 + 13 = 77, the byte 4D.
      picture_.bytes.append(char(picture_.pendingNibble * 16 + value));
      picture_.pendingNibble = -1;
    }
    return;
  }
  case TDest::FontTable:
    if (SkippingFallback())
      return;
    if (byte == ';') // never the second byte of a double-byte character
      EndFontName();
    else
      fontName_ += char(byte);
    return;
  case TDest::ColorTable:
    if (byte == ';') {
      // An entry without components is automatic. ";\red255;" stores an invalid colour as entry 0
      // and red as entry 1, the numbers that \cf and \highlight use.
      colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
      red_ = green_ = blue_ = 0;
      colorSet_ = false;
    }
    return;
  default:
    TextByte(byte);
  }
}

int TRtfParser::FontNameCodePage() const {
  const int codePage = CharsetCodePage(fonts_.count(currentFont_) ? fonts_.at(currentFont_).charset : 0, ansiCodePage_);
  return codePage != 0 && IsSupportedCodePage(codePage) ? codePage : 0;
}

// Bytes are gathered and decoded together, so a double-byte letter stays whole even when its two
// bytes were written as separate escapes. They are cleared afterwards, which lets more of the name
// follow.
void TRtfParser::DecodeFontName() {
  const int codePage = FontNameCodePage();
  const AnsiString bytes(fontName_.constData(), size_t(fontName_.size()));
  fontNameText_ += codePage ? AnsiToWideCP(bytes, codePage) : QString::fromLatin1(fontName_);
  fontName_.clear();
}

void TRtfParser::EndFontName() {
  DecodeFontName();
  // Stores the name for the entry that the last \f opened. Both name buffers are empty afterwards,
  // and CloseGroup relies on that to not end the name twice.
  fonts_[currentFont_].name = fontNameText_.trimmed();
  fontNameText_.clear();
}

void TRtfParser::TextByte(unsigned char byte) {
  // In fallback text each byte counts, so a double-byte character uses up two.
  if (SkippingFallback())
    return;
  const int codePage = FontCodePage(Top().chr);
  // The byte completes a waiting lead byte. The code page is the one the lead byte was tested
  // with, because control words and braces settle the pair before they can change the font.
  if (leadByte_ >= 0) {
    const char pair[2] = {char(leadByte_), char(byte)};
    leadByte_ = -1;
    const QString decoded = AnsiToWideCP(AnsiString(pair, 2), codePage);
    for (const QChar c : decoded)
      Character(c);
    return;
  }
  if (codePage != 0 && IsDBCSLeadByteEx(codePage, byte)) {
    leadByte_ = byte;
    return;
  }
  Character(DecodeByte(byte, codePage));
}

void TRtfParser::EndDoubleByte() {
  if (leadByte_ < 0)
    return;
  leadByte_ = -1;
  Character(QChar(QChar::ReplacementCharacter));
}

// Where decoded bytes and the words and symbols that name a character meet. It applies the
// fallback count and the destination, so callers need not check them.
void TRtfParser::Character(QChar c) {
  if (groups_.empty() || SkippingFallback())
    return;
  TGroup &group = Top();
  if (group.dest == TDest::ListText) {
    // "1." marks the list as numbered; a bullet sign leaves it as it is.
    if (c.isDigit())
      listTextNumbered_ = true;
    return;
  }
  if (group.dest == TDest::FontTable) {
    // A letter of the name outside the font's code page.
    DecodeFontName();
    fontNameText_ += c;
    return;
  }
  if (group.dest != TDest::Text || group.chr.hidden)
    return;
  // Tested after the hidden and destination checks, so hidden text does not write the tab of a new
  // cell.
  if (cellPending_) {
    cellPending_ = false;
    AppendText(QChar('\t'));
  }
  AppendText(c);
}

void TRtfParser::AppendText(QChar c) {
  // Must run before pendingProps_ is replaced, since Flush formats the old text with the old
  // properties.
  if (!(Top().chr == pendingProps_))
    Flush();
  pendingProps_ = Top().chr;
  pending_ += c;
}

int TRtfParser::FontCodePage(const TCharProps &props) const {
  // Font -1 stands for the \deff font. A number that is not in the font table is treated as
  // charset 0.
  auto found = fonts_.find(props.font < 0 ? defaultFont_ : props.font);
  return CharsetCodePage(found == fonts_.end() ? 0 : found->second.charset, ansiCodePage_);
}

// Turns table indexes into a Qt format. What cannot be resolved, such as an unknown font or a
// colour index past the table, is left unset, and the document's defaults apply.
QTextCharFormat TRtfParser::CharFormat(const TCharProps &props) {
  QTextCharFormat format;
  auto font = fonts_.find(props.font < 0 ? defaultFont_ : props.font);
  if (font != fonts_.end() && !font->second.name.isEmpty()) {
    format.setFontFamilies(QStringList{font->second.name});
    SubstituteForLayout(font->second.name);
    // Charset 0 is not stored, so a named font without this property has charset 0.
    if (font->second.charset != 0)
      format.setProperty(CharsetProperty, font->second.charset);
  }
  format.setFontPointSize(props.halfPoints / 2.0);
  if (props.bold)
    format.setFontWeight(QFont::Bold);
  format.setFontItalic(props.italic);
  format.setFontUnderline(props.underline);
  format.setFontStrikeOut(props.strike);
  // Entry 0 is taken as automatic even if the table defines a colour for it.
  if (props.color > 0 && size_t(props.color) < colors_.size() && colors_[size_t(props.color)].isValid())
    format.setForeground(colors_[size_t(props.color)]);
  if (props.background > 0 && size_t(props.background) < colors_.size() &&
      colors_[size_t(props.background)].isValid())
    format.setBackground(colors_[size_t(props.background)]);
  if (props.vertical != 0)
    format.setVerticalAlignment(props.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignSubScript);
  return format;
}

void TRtfParser::Flush() {
  if (pending_.isEmpty())
    return;
  // Uses the properties saved with the text, not those of the current group, which may have
  // changed or closed since.
  cursor_.insertText(pending_, CharFormat(pendingProps_));
  pending_.clear();
}

// A table row is one paragraph whose cells start at tab stops: each cell's
// text where the cell's column begins, after the gap.
QList<QTextOption::Tab> TRtfParser::TabStops() const {
  if (!endingRow_)
    return para_.tabs;
  QList<QTextOption::Tab> tabs;
  // The last right edge starts no cell, and the first cell needs no stop. Edges 3000, 6000 and
  // 9000 with a gap of 108 give stops at 3108 / 15 = 207.2 and 6108 / 15 = 407.2 pixels. Writing i
  // + 1 keeps an empty row from wrapping around.
  for (size_t i = 0; i + 1 < row_.cellRights.size(); ++i)
    tabs.append(QTextOption::Tab((row_.cellRights[i] + row_.gap) / 15.0, QTextOption::LeftTab));
  return tabs;
}

// Gives a finished block the properties in force at its end and puts it into a list or takes the
// run of list paragraphs to an end.
void TRtfParser::ApplyParagraph(QTextBlock block) {
  QTextBlockFormat format;
  format.setAlignment(para_.align);
  if (const QList<QTextOption::Tab> tabs = TabStops(); !tabs.isEmpty())
    format.setTabPositions(tabs);
  format.setRightMargin(para_.ri / 15.0);
  format.setTopMargin(para_.sb / 15.0);
  format.setBottomMargin(para_.sa / 15.0);
  if (para_.sl != 0) {
    // Positive: at least; negative: exactly; with \slmult a multiple of single spacing (240).
    if (para_.slmult && para_.sl > 0)
      format.setLineHeight(para_.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (para_.sl > 0)
      format.setLineHeight(para_.sl / 15.0, QTextBlockFormat::MinimumHeight);
    else
      format.setLineHeight(-para_.sl / 15.0, QTextBlockFormat::FixedHeight);
  }
  if (para_.list == lsNone) {
    format.setLeftMargin(para_.li / 15.0);
    format.setTextIndent(para_.fi / 15.0);
    QTextCursor(block).setBlockFormat(format);
    // A paragraph outside lists breaks the list, so a later one with the same id starts a new
    // QTextList.
    list_ = nullptr;
    return;
  }
  // A bullet hangs at the first-line indent; the text starts at the left indent.
  format.setLeftMargin(para_.li / 15.0);
  format.setProperty(BulletOffsetProperty, para_.fi / 15.0);
  // Set before the block joins a list: membership is kept in the block format, which this call
  // replaces.
  QTextCursor(block).setBlockFormat(format);
  // The same kind, id and level continue the list; a change in one of them starts another.
  const bool continues = list_ && listPara_.list == para_.list && listPara_.listId == para_.listId &&
                         listPara_.level == para_.level;
  if (continues) {
    list_->add(block);
    return;
  }
  QTextListFormat listFormat;
  listFormat.setStyle(para_.list == lsNumber ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
  // The left margin already holds the whole indent, and a list indent would be added to it.
  listFormat.setIndent(0);
  list_ = QTextCursor(block).createList(listFormat);
  listPara_ = para_;
}

// Ends the paragraph at the cursor and opens the next. The text has to be flushed first, or it
// would land in the new block.
void TRtfParser::EndParagraph() {
  Flush();
  cellPending_ = false;
  ApplyParagraph(cursor_.block());
  // The paragraph mark takes the format in effect at "\par": an empty
  // paragraph is laid out as high as it, and a bullet is drawn in it.
  const QTextCharFormat mark = CharFormat(Top().chr);
  cursor_.setBlockCharFormat(mark);
  // The new block starts with a plain format and outside the list. para_ is kept, and reaches this
  // block when it ends in turn.
  cursor_.insertBlock(QTextBlockFormat(), mark);
  // Digits seen in one paragraph's \listtext say nothing about the next.
  listTextNumbered_ = false;
}

// Inserts a picture at the cursor with its original bytes attached. Kinds that are not decoded
// here, and images that fail to load, still get their place and size.
void TRtfParser::InsertPicture(const TPicture &picture) {
  static const char *const kinds[] = {"", "png", "jpeg", "wmf", "emf", "other"};
  QImage image;
  if (picture.kind == TPictKind::Png || picture.kind == TPictKind::Jpeg)
    image.loadFromData(picture.bytes, picture.kind == TPictKind::Png ? "PNG" : "JPEG");
  // The wanted size in twips comes first. If either side is missing, both are taken from the
  // decoded image, or else from \picw and \pich.
  double width = picture.goalw / 15.0, height = picture.goalh / 15.0;
  if (width <= 0 || height <= 0) {
    if (!image.isNull()) {
      width = image.width();
      height = image.height();
    } else if (picture.pixels) {
      width = picture.picw;
      height = picture.pich;
    } else {
      // Metafiles give their size in hundredths of a millimetre.
      width = picture.picw * 96.0 / 2540.0;
      height = picture.pich * 96.0 / 2540.0;
    }
  }
  // A wanted width of 1440 twips is 96 pixels, and \picscalex50 makes it 48. The clamp keeps a
  // zero or negative size or scale from giving an image without extent.
  width = std::clamp(width * picture.scalex / 100.0, 1.0, 10000.0);
  height = std::clamp(height * picture.scaley / 100.0, 1.0, 10000.0);
  QTextImageFormat format;
  // The counter keeps the pictures of one reading apart, as the name is the key of the image
  // resource.
  const QString name = QStringLiteral("qlx-picture-%1").arg(++pictures_);
  if (!image.isNull())
    cursor_.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  format.setName(name);
  format.setWidth(width);
  format.setHeight(height);
  format.setProperty(PictureBytesProperty, picture.bytes);
  format.setProperty(PictureKindProperty, QString::fromLatin1(kinds[int(picture.kind)]));
  // \picw and \pich join the words here, after all control words of the picture have been read.
  if (picture.kind == TPictKind::Other)
    format.setProperty(PictureWordsProperty, picture.words + "\\picw" + QByteArray::number(picture.picw) + "\\pich" +
                                                 QByteArray::number(picture.pich));
  cursor_.insertImage(format);
}

} // namespace

// The first paragraph goes into the block that holds the cursor and replaces its block format.
// Problems do not undo anything: what could be read stays in the document, and the messages are
// returned.
QStringList ReadRtf(const QByteArray &data, QTextCursor &cursor) {
  // One edit block: the layout hears of the whole insertion once.
  cursor.beginEditBlock();
  TRtfParser parser(data, cursor);
  const QStringList errors = parser.Run();
  cursor.endEditBlock();
  return errors;
}

} // namespace qlx::richtext
