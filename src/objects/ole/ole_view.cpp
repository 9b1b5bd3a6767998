// The OLE object: its stored bytes, data and drawing.
#include "objects/ole/ole_view.h"

#include "objects/object_errors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/metafile_player.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/streams.h"
#include "report/data/data_set.h"
#include "report/resources/resources.h"

#include <cmath>

// Stores, loads and paints the embedded object of a report. Bytes arrive from the template through
// DefineProperties or from a blob field through FetchData, and both ways lead to SetOleBytes,
// which has the container decode the picture and reports a failure. Draw then chooses the target
// rectangle by the size mode and leaves the painting of the cached picture to DrawPresentation.
const TEnumInfo &GetEnumInfo(TqlxSizeMode) {
  static const TEnumInfo info("TqlxSizeMode", {"fsmClip", "fsmScale"});
  return info;
}

const TClassInfo &TqlxOLEView::StaticClassInfo() {
  using T = TqlxOLEView;
  // The defaults given for SizeMode and Stretched repeat the initial values of sizeMode_ and
  // stretched_, so they have to change together.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxOLEView")
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clNone)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("SizeMode", &T::SizeMode, &T::SetSizeMode)
                                     .Default(fsmClip)
                                     .Property("Stretched", &T::Stretched, &T::SetStretched)
                                     .Default(false)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL);
  return info;
}

// The container is created here and kept for the view's lifetime, so the other methods use it
// without a null check.
TqlxOLEView::TqlxOLEView(TComponent *owner) : TqlxView(owner), container_(std::make_unique<TOleContainer>()) {
  Font()->SetName("Tahoma");
  Font()->SetSize(8);
}

TqlxOLEView::~TqlxOLEView() = default;

QString TqlxOLEView::ClassDescription() const { return qlxResources().Get("obOLE"); }

void TqlxOLEView::DefineProperties(TFiler &filer) {
  TqlxView::DefineProperties(filer);
  filer.DefineBinaryProperty(
      QStringLiteral("OLE"),
      [this](TStream &stream) {
        // Takes what is left from the current position. The lower bound of 0 keeps a negative
        // remainder from becoming a huge size_t.
        AnsiString bytes(size_t(std::max<Int64>(0, stream.Size() - stream.Position())), '\0');
        stream.ReadBuffer(bytes.data(), Int64(bytes.size()));
        SetOleBytes(QByteArray(bytes.data(), qsizetype(bytes.size())));
      },
      [this](TStream &stream) { stream.WriteBuffer(container_->Bytes().constData(), container_->Bytes().size()); },
      container_->HasObject());
}

void TqlxOLEView::SetOleBytes(const QByteArray &bytes) {
  // The container keeps the bytes even when their picture cannot be read, so the object can still
  // be saved unchanged.
  const QString error = container_->SetBytes(bytes);
  if (!error.isEmpty())
    AddObjectErrors(*this, {"the OLE object's picture cannot be shown: " + error});
}

void TqlxOLEView::CopyOleObject(const TOleContainer &source, TOleContainer &target) {
  // Going through SetBytes makes the target decode its own presentation, so its bytes and picture
  // stay in step.
  target.SetBytes(source.Bytes());
}

// An inch is 2540 HIMETRIC units: at 96 pixels per inch, 1000 units are 37.8 and round to 38.
int TqlxOLEView::HimetricToPixels(int value) { return int(std::lround(double(value) * ScreenPixelsPerInch / 2540)); }

void TqlxOLEView::FetchData() {
  TqlxView::FetchData();
  if (!HasDataField())
    return;
  TMemoryStream blob;
  DataSet()->CopyBlobTo(DataField(), blob);
  // An empty blob clears the object, so such a record does not show the picture of the one before.
  SetOleBytes(QByteArray(blob.Bytes().data(), qsizetype(blob.Bytes().size())));
}

TRect TqlxOLEView::FitRect(const TRect &rect, int width, int height) {
  const Int64 rw = rect.Width(), rh = rect.Height();
  // Besides giving an empty result at the top left corner, this keeps the divisions below from
  // dividing by zero.
  if (width <= 0 || height <= 0 || rw <= 0 || rh <= 0)
    return Rect(rect.Left, rect.Top, rect.Left, rect.Top);
  Int64 w = rw, h = rh;
  // Compares the aspect ratios by cross-multiplying, in 64 bits so that large extents do not
  // overflow. A 100 x 50 picture in a 200 x 200 rectangle is the wider one, so it keeps w = 200,
  // gets h = 50 * 200 / 100 = 100 and is moved down by 50.
  if (Int64(width) * rh < Int64(height) * rw)
    w = Int64(width) * rh / height;
  else
    h = Int64(height) * rw / width;
  const int left = rect.Left + int((rw - w) / 2), top = rect.Top + int((rh - h) / 2);
  return Rect(left, top, left + int(w), top + int(h));
}

void TqlxOLEView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  const TRect rect = Rect(x_, y_, x1_, y1_);
  const qlx::ole::TOlePresentation &presentation = container_->Presentation();
  if (rect.Width() > 0 && rect.Height() > 0) {
    // Outside the designer a missing picture leaves just the background and the frame.
    if (presentation.kind == qlx::ole::TOlePresentation::None) {
      if (IsDesigning())
        qlxResources().ObjectButtonsList().Draw(*canvas, x_ + 1, y_ + 2, PaletteImage);
    } else if (sizeMode_ == fsmScale) {
      const TRect fitted = FitRect(rect, HimetricToPixels(presentation.width), HimetricToPixels(presentation.height));
      if (fitted.Width() > 0 && fitted.Height() > 0)
        DrawPresentation(fitted);
    } else {
      DrawPresentation(rect);
    }
  }
  DrawFrame();
}

// Draw calls this only when there is a presentation, so whatever is not a bitmap is a metafile
// here.
void TqlxOLEView::DrawPresentation(const TRect &rect) {
  TCanvas &canvas = *canvas_;
  const qlx::ole::TOlePresentation &presentation = container_->Presentation();
  if (presentation.kind == qlx::ole::TOlePresentation::Bitmap) {
    canvas.DrawImage(rect, presentation.image);
    return;
  }
  const QByteArray &metafile = presentation.metafile;
  if (!PlayMetafile(canvas, std::string_view(metafile.constData(), size_t(metafile.size())), rect))
    DrawMetafilePlaceholder(canvas, rect);
}
