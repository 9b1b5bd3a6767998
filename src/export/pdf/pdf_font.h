// TqlxPDFFont: one text font of a PDF document, registered when a page first
// uses it and written once at the save: a simple TrueType font with the
// encoding of its code page, or a Type0 font with a predefined CMap for the
// East Asian sets; optionally with the whole font file embedded.
#pragma once

#include "platform/graphics/graphics_objects.h"

#include <QByteArray>
#include <QString>

class TFontFace;

class TqlxPDFFile;
class TqlxPDFOutput;

class TqlxPDFFont {
public:
  // charset: as PdfCharset gives it; style: bold and italic only.
  TqlxPDFFont(const QString &name, TFontStyles style, int charset, int index)
      : name_(name), style_(style), charset_(charset), index_(index) {}

  bool Matches(const QString &name, TFontStyles style, int charset) const {
    return name_ == name && style_ == style && charset_ == charset;
  }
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
  QString name_;
  TFontStyles style_;
  int charset_;
  int index_;
  const TFontFace *face_ = nullptr;
  QByteArray program_; // the font file when embedded
};

// The base font name with ",Bold", ",Italic" or ",BoldItalic" for the style,
// as a PDF name: blanks, delimiters, "#" and the UTF-8 bytes of characters
// beyond ASCII as "#xx".
QByteArray PdfFontName(const QString &name, TFontStyles style);
