// TMetafile: a metafile picture, enhanced (EMF) or placeable Windows metafile
// (WMF), or the drawing a TMetafileCanvas recorded into it. A file's bytes are
// kept and saved back unchanged; drawing plays its common records
// (metafile_player), and a file with nothing that plays is drawn as a
// placeholder, a grey frame with a diagonal cross over the target rectangle. Loading checks the header and walks the record sizes up to
// the end-of-file record, so a malformed file raises EInvalidGraphic
// "Metafile is not valid: <why>" (and leaves the stream where it was); a
// loaded one leaves the stream behind its last byte. Recorded drawing is
// played back scaled into the target rectangle; it has no file form, so
// saving it raises EInvalidGraphic rather than writing an empty metafile.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <memory>

class TMetafileRecording;

class TMetafile : public TGraphic {
  QLX_CLASS_INFO(TMetafile)
public:
  TMetafile();
  ~TMetafile() override;

  // Pixels at 96 dpi: from the header's frame (EMF, in 0.01 mm) or bounding
  // box and units per inch (WMF).
  // A recording without a size set is as large as what it covers from (0, 0).
  int Width() const override;
  int Height() const override;
  // The size the metafile is shown at; a loaded metafile's header frame is
  // rewritten to it, so that it is saved with the bytes.
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Empty() const override;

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
  // Copies another metafile (a recording is shared, as it no longer changes
  // once its canvas is gone); nullptr empties.
  void Assign(TPersistent *source) override;

  // Empties the metafile and returns the recording that a canvas draws into.
  std::shared_ptr<TMetafileRecording> StartRecording();
  bool Recorded() const { return recording_ != nullptr; }

private:
  void SetSize(int width, int height);
  void RefuseToSaveRecording() const;

  std::shared_ptr<TMetafileRecording> recording_;
  AnsiString data_;
  bool enhanced_ = false;
  int width_ = 0;
  int height_ = 0;
};

// The picture of a metafile with nothing to play: a grey frame with a
// diagonal cross over rect; the canvas's tools are as before afterwards.
void DrawMetafilePlaceholder(TCanvas &canvas, const TRect &rect);

// A canvas that records what is drawn on it into a metafile, replacing what
// the metafile held. The reference device (0 for the screen) is kept for
// callers; drawing is recorded in screen pixels.
class TMetafileCanvas : public TCanvas {
  QLX_CLASS_INFO(TMetafileCanvas)
public:
  // Raises EInvalidGraphic without a metafile.
  TMetafileCanvas(TMetafile *metafile, int referenceDevice);
  ~TMetafileCanvas() override;
  int ReferenceDevice() const { return referenceDevice_; }

private:
  int referenceDevice_;
};
