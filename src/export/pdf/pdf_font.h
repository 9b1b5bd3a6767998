// TqlxPDFFont: one text font of a PDF document, registered when a page first
// uses it and written once at the save: a simple TrueType font with the
// encoding of its code page, or a Type0 font with a predefined CMap for the
// East Asian sets; optionally with the whole font file embedded. Text beyond
// its code page is written with a Type0 font of glyph ids (pdf_font_type0.cpp).
#pragma once

#include "platform/graphics/font_program.h"
#include "platform/graphics/graphics_objects.h"

#include <QByteArray>
#include <QString>
#include <map>

class TFontFace;

class TqlxPDFFile;
class TqlxPDFOutput;

class TqlxPDFFont {
public:
  // charset: as PdfCharset gives it; style: bold and italic only.
  TqlxPDFFont(const QString &name, TFontStyles style, int charset, int index)
      : name_(name), style_(style), charset_(charset), index_(index) {}
  // A Type0 font of face's own glyphs, for text beyond the code pages: the
  // glyph ids are the codes (Identity-H), the glyphs used are embedded as a
  // subset of the font file, and a ToUnicode map gives their text back.
  TqlxPDFFont(const TFontFace &face, int index);

  bool Matches(const QString &name, TFontStyles style, int charset) const {
    return !unicode_ && name_ == name && style_ == style && charset_ == charset;
  }
  bool MatchesFace(const TFontFace &face) const;
  // Notes a glyph of a Type0 font that the content shows, with its advance in
  // thousandths of the em and the text it stands for.
  void UseGlyph(quint32 glyph, int advance, const QString &text);
  // Reads the face (and the font file when embedded) and returns how many
  // objects SaveToStream will write. "Error on get font info" when no face can
  // be had, not even Arial's.
  int Prepare(bool embedded);
  // Writes the font's objects from firstObject on.
  void SaveToStream(TqlxPDFFile &file, TqlxPDFOutput &out, int firstObject) const;

  const QString &Name() const { return name_; }
  TFontStyles Style() const { return style_; }
  int Charset() const { return charset_; }
  // 1-based position in the document's font list; the resource is "/F" Index - 1.
  int Index() const { return index_; }

private:
  struct TUsedGlyph {
    int advance = 0;
    QString text;
  };
  int PrepareType0();
  void SaveType0(TqlxPDFFile &file, TqlxPDFOutput &out, int firstObject) const;

  QString name_;
  TFontStyles style_;
  int charset_ = 0;
  int index_;
  const TFontFace *face_ = nullptr;
  QByteArray program_; // the font file when embedded
  // A Type0 font: its face's file and metrics, and the glyphs used.
  bool unicode_ = false;
  // The face has compact (CFF) outlines: program_ is embedded as the bare
  // compact font of a CIDFontType0 (a TrueType one as a CIDFontType2).
  bool compact_ = false;
  QString file_;
  int fileIndex_ = 0;
  TFontProgramMetrics metrics_;
  std::map<quint32, TUsedGlyph> glyphs_;
};

// The base font name with ",Bold", ",Italic" or ",BoldItalic" for the style,
// as a PDF name: blanks, delimiters, "#" and the UTF-8 bytes of characters
// beyond ASCII as "#xx".
QByteArray PdfFontName(const QString &name, TFontStyles style);
