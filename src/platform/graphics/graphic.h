// TGraphic, the base of pictures that draw themselves on a canvas and load and
// save themselves from streams, and the registry of graphic formats by which
// pictures recognise stream content (signature) or file extension.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TCanvas;

class TGraphic : public TPersistent {
  QLX_CLASS_INFO(TGraphic)
public:
  using TNotifyEvent = std::function<void(TGraphic *sender)>;

  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Empty() const = 0;
  // Draws the graphic stretched into rect on canvas.
  virtual void Draw(TCanvas &canvas, const TRect &rect) = 0;
  // Reads the graphic from the stream's position on; EInvalidGraphic for content
  // that is not a valid graphic of this class.
  virtual void LoadFromStream(TStream &stream) = 0;
  virtual void SaveToStream(TStream &stream) = 0;
  // The form in which a picture streams its graphic (after the class name);
  // the base reads and writes the plain stream content.
  virtual void ReadData(TStream &stream) { LoadFromStream(stream); }
  virtual void WriteData(TStream &stream) { SaveToStream(stream); }
  void LoadFromFile(const QString &fileName);
  // Writes through a temporary file renamed over fileName.
  void SaveToFile(const QString &fileName);

  bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return modified_; }
  void SetModified(bool value);

  // Called after each change of the graphic.
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
  void Changed();

private:
  bool transparent_ = false;
  bool modified_ = false;
  TNotifyEvent onChange_;
};

// A graphic class that pictures can load: how its content starts and how a new
// instance is made.
struct TGraphicFormat {
  QString className;   // "TBitmap"
  QString extension;   // lower case, without the dot: "bmp"
  QString description; // "Bitmaps"
  // Formats are tried in ascending priority; a loose signature gets a high one.
  int priority = 100;
  // The fewest bytes the content must have left for the signature test.
  int minimumSize = 0;
  // Tests the first bytes of the content (at most SignatureBytes of them).
  std::function<bool(const QByteArray &head)> matches;
  std::function<std::unique_ptr<TGraphic>()> create;
};

// How many bytes of content signature tests see.
inline constexpr int SignatureBytes = 128;

// Adds a format, replacing one of the same class name.
void RegisterGraphicFormat(TGraphicFormat format);
void UnregisterGraphicFormat(const QString &className);
const std::vector<TGraphicFormat> &GraphicFormats();

// The first format whose signature matches the stream's content from its
// position (which is kept); nullptr for none.
const TGraphicFormat *FindGraphicFormatByContent(TStream &stream);
// The format registered for a file extension (with or without the dot, any case).
const TGraphicFormat *FindGraphicFormatByExtension(const QString &extension);
const TGraphicFormat *FindGraphicFormatByClass(const QString &className);
