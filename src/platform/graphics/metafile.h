// TMetafile: a metafile picture, enhanced (EMF) or placeable Windows metafile
// (WMF). The records are not played: the file's bytes are kept and saved back
// unchanged, and the picture is drawn as a placeholder, a grey frame with a
// diagonal cross over the target rectangle. Loading checks the header and
// walks the record sizes up to the end-of-file record, so a malformed file
// raises EInvalidGraphic "Metafile is not valid: <why>" (and leaves the stream
// where it was); a loaded one leaves the stream behind its last byte.
#pragma once

#include "platform/graphics/graphic.h"

class TMetafile : public TGraphic {
  QLX_CLASS_INFO(TMetafile)
public:
  TMetafile();
  ~TMetafile() override;

  // Pixels at 96 dpi: from the header's frame (EMF, in 0.01 mm) or bounding
  // box and units per inch (WMF).
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // The size the metafile is shown at; a loaded metafile's header frame is
  // rewritten to it, so that it is saved with the bytes.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override { return data_.empty(); }

  // True for EMF, false for a placeable WMF (and an empty metafile).
  bool Enhanced() const { return enhanced_; }
  const AnsiString &Data() const { return data_; }

  void Draw(TCanvas &canvas, const TRect &rect) override;
  void LoadFromStream(TStream &stream) override;
  // Writes the metafile's bytes; nothing for an empty metafile.
  void SaveToStream(TStream &stream) override;
  // The picture data form: a 4-byte length that counts itself, then the
  // metafile (a length of 4 or less is an empty metafile, written as 4).
  void ReadData(TStream &stream) override;
  void WriteData(TStream &stream) override;
  // Copies another metafile; nullptr empties.
  void Assign(TPersistent *source) override;

private:
  void SetSize(int width, int height);

  AnsiString data_;
  bool enhanced_ = false;
  int width_ = 0;
  int height_ = 0;
};
