// TPicture: holds one graphic of any registered class, loads files and streams
// by recognising their content (graphic.h's format registry), and streams its
// graphic for templates as the class name followed by the graphic's data.
#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphic.h"

#include <functional>
#include <memory>

class TPicture : public TPersistent {
  QLX_CLASS_INFO(TPicture)
public:
  using TNotifyEvent = std::function<void(TPicture *sender)>;

  TPicture();
  ~TPicture() override;

  // The graphic held; nullptr for an empty picture.
  TGraphic *Graphic() const { return graphic_.get(); }
  // Holds a copy of value (nullptr empties the picture).
  void SetGraphic(TGraphic *value);
  // Takes graphic over.
  void SetGraphic(std::unique_ptr<TGraphic> graphic);
  // The graphic as a bitmap: a picture holding another class (or nothing) is
  // given an empty bitmap first.
  TBitmap *Bitmap();

  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Loads by content; content no format recognises is tried by the file's
  // extension, else EInvalidGraphic "Unknown picture file extension (.ext)".
  // On any error the picture keeps what it held.
  void LoadFromFile(const QString &fileName);
  // Writes the graphic in its own format; nothing for an empty picture.
  void SaveToFile(const QString &fileName);
  // Loads by content from the stream's position; EInvalidGraphic when no
  // registered format recognises it.
  void LoadFromStream(TStream &stream);
  void SaveToStream(TStream &stream);

  // The template form: the class name as a short string (a length byte and
  // the name; empty for no graphic), then the graphic's data (TGraphic::WriteData).
  // Data that no installed format reads raises its error as before, but is
  // kept as it was: until the picture changes, WriteData writes it back, so
  // that opening and saving a template loses none of the user's data. The
  // picture shows nothing meanwhile (it keeps what it held).
  void ReadData(TStream &stream);
  void WriteData(TStream &stream);
  // Declares that form as the binary property "Data".
  void DefineProperties(TFiler &filer) override;

  // Copies a picture (with data it keeps unread) or a graphic (nullptr empties).
  void Assign(TPersistent *source) override;

  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

private:
  void Changed();
  void ReadGraphic(TStream &stream);
  void Hold(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> NewGraphic(const TGraphicFormat &format);

  std::unique_ptr<TGraphic> graphic_;
  // The template data ReadData could not read; empty once the picture changes.
  AnsiString unreadData_;
  TNotifyEvent onChange_;
};
