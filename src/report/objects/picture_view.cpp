// The picture object: format detection of streamed pictures, fitting into the
// object's rectangle, and the hand-over to the prepared pages' picture cache.
#include "report/objects/picture_view.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/windows_paths.h"
#include "report/data/data_set.h"
#include "report/objects/prepared_pictures.h"
#include "report/resources/resources.h"
#include "report/text/bitmap_drawing.h"
#include "report/text/layout_rounding.h"

#include <QFileInfo>

using qlx::layout::RoundInt;

namespace {
// The picture object's own image in the object image list; the designer shows
// it in place of a picture that is empty.
constexpr int PicturePlaceholderImage = 3;
} // namespace

const TClassInfo &TqlxPictureView::StaticClassInfo() {
  using T = TqlxPictureView;
  // Default, Stored and TypeName refine the Property just before them, so a new property must not
  // be inserted between a property and its refinements.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxPictureView")
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("AutoSize", &T::AutoSize, &T::SetAutoSize)
                                     .Default(false)
                                     .Property("Center", &T::Center, &T::SetCenter)
                                     .Default(false)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("DataSet", &T::DataSet, &T::SetDataSet)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("FileLink", &T::FileLink, &T::SetFileLink)
                                     .Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex)
                                     .Default(0)
                                     .Stored(&T::IsImageIndexStored)
                                     .Property("KeepAspectRatio", &T::KeepAspectRatio, &T::SetKeepAspectRatio)
                                     .Default(true)
                                     .Property("Picture", &T::Picture, &T::SetPicture)
                                     .Stored(&T::IsPictureStored)
                                     .Property("Stretched", &T::Stretched, &T::SetStretched)
                                     .Default(true)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL)
                                     .Property("HightQuality", &T::HightQuality, &T::SetHightQuality)
                                     .Default(false);
  return info;
}

TqlxPictureView::TqlxPictureView(TComponent *owner) : TqlxView(owner), picture_(std::make_unique<TPicture>()) {
  TqlxComponentStyle style = ComponentStyle();
  style.Exclude(sfDefaultDiff);
  SetComponentStyle(style);
  SetColor(clWhite);
  // The handler captures this object, so it has to be detached before the object goes away.
  picture_->SetOnChange([this](TPicture *) { HandlePictureChange(); });
}

// Without this, a change reported while picture_ is torn down would call into a view already being
// destroyed.
TqlxPictureView::~TqlxPictureView() { picture_->SetOnChange(nullptr); }

QString TqlxPictureView::ClassDescription() const { return qlxResources().Get("obPicture"); }

// Takes effect at once: a picture that is present gives the object its size. With no picture, or
// when switched off, the current size stays.
void TqlxPictureView::SetAutoSize(bool value) {
  autoSize_ = value;
  TGraphic *graphic = picture_->Graphic();
  if (value && graphic && !graphic->Empty()) {
    SetWidth(picture_->Width());
    SetHeight(picture_->Height());
  }
}

// Setting autoSize_ to its own value applies the new picture's size. The flag makes WriteDiff hand
// the picture to the cache again.
void TqlxPictureView::HandlePictureChange() {
  SetAutoSize(autoSize_);
  pictureChanged_ = true;
}

// --- Loading ---------------------------------------------------------------------

unsigned TqlxPictureView::LoadPictureFromStream(TStream &stream, bool fromStart) {
  // The picture starts at the stream's beginning or at its current position. The result is 0 on
  // success; an unknown format or an empty stream clears the picture and returns
  // InvalidPictureFormat.
  const Int64 start = fromStart ? 0 : stream.Position();
  stream.SetPosition(start);
  const Int64 available = stream.Size() - start;
  // Blob fields may carry the words 1 and 256 and the length of what follows
  // before the picture itself.
  if (available >= 8) {
    uchar header[8];
    stream.ReadBuffer(header, 8);
    // With 108 bytes available, the words 1 and 256 followed by the length 100 mark a header, and
    // the picture begins at byte 8. All three must match, otherwise the bytes belong to the
    // picture and the stream goes back to start.
    const bool blobHeader = qlx::graphics::LittleEndian16(header) == 1 &&
                            qlx::graphics::LittleEndian16(header + 2) == 256 &&
                            Int64(qint32(qlx::graphics::LittleEndian32(header + 4))) == available - 8;
    if (!blobHeader)
      stream.SetPosition(start);
  }
  const TGraphicFormat *format = available > 0 ? FindGraphicFormatByContent(stream) : nullptr;
  if (!format) {
    picture_->SetGraphic(nullptr);
    return InvalidPictureFormat;
  }
  std::unique_ptr<TGraphic> graphic = format->create();
  graphic->LoadFromStream(stream);
  // The graphic is handed over only once it is fully loaded, so an exception while decoding leaves
  // the previous picture in place.
  picture_->SetGraphic(std::move(graphic));
  return 0;
}

// A file link takes precedence over the data field. With neither, the picture stays as it is.
void TqlxPictureView::FetchData() {
  TqlxView::FetchData();
  // A picture that cannot be decoded stops the report: its error says which
  // object, and which file, it was.
  QString source = Name();
  try {
    if (!fileLink_.isEmpty()) {
      // Expressions are expanded in a copy, so fileLink_ keeps them for the next record.
      QString fileName = fileLink_;
      ExpandExpressions(fileName);
      fileName = MapWindowsPath(fileName, QString());
      source += ": " + fileName;
      // A missing file empties the picture instead of raising an error, so the previous record's
      // picture is not shown again.
      if (QFileInfo(fileName).isFile())
        picture_->LoadFromFile(fileName);
      else
        picture_->SetGraphic(nullptr);
    } else if (HasDataField() && DataSet()->IsBlobField(DataField())) {
      TMemoryStream blob;
      DataSet()->CopyBlobTo(DataField(), blob);
      // An empty or unrecognised blob just clears the picture; the handler below deals with a
      // recognised format that fails to decode.
      LoadPictureFromStream(blob, true);
    }
  } catch (EInvalidGraphic &e) {
    e.SetMessage(source + ": " + e.Message());
    throw;
  }
}

// --- Drawing ---------------------------------------------------------------------

TRect TqlxPictureView::FitPicture() const {
  // Starts from the object's whole rectangle, which is also the result when stretching without
  // keeping the aspect ratio.
  TRect rect = Rect(x_, y_, x1_, y1_);
  const int width = picture_->Width(), height = picture_->Height();
  if (stretched_) {
    if (keepAspectRatio_ && width > 0 && height > 0) {
      // The smaller factor wins, so the picture fits both ways. A 400 by 100 picture in a 200 by
      // 100 object has kx 0.5 and ky 1, so it keeps the full width and becomes 50 high. The test
      // for sizes above 0 guards these divisions.
      const double kx = double(dx_) / width, ky = double(dy_) / height;
      if (ky > kx)
        rect.Bottom = rect.Top + RoundInt(height * kx);
      else
        rect.Right = rect.Left + RoundInt(width * ky);
    }
  } else {
    // Half the free space goes on either side. A picture larger than the object gets a negative
    // offset: 160 wide in 100 moves left by 30 and sticks out equally on both sides, which Draw
    // then clips.
    if (center_) {
      rect.Left += (dx_ - RoundInt(scaleX_ * width)) / 2;
      rect.Top += (dy_ - RoundInt(scaleY_ * height)) / 2;
    }
    rect.Right = rect.Left + RoundInt(scaleX_ * width);
    rect.Bottom = rect.Top + RoundInt(scaleY_ * height);
    return rect;
  }
  // Only the direction shortened above has space to share out: 50 high in an object of 100 moves
  // down by 25.
  if (center_) {
    const int moveX = (dx_ + rect.Left - rect.Right) / 2, moveY = (dy_ + rect.Top - rect.Bottom) / 2;
    rect = Rect(rect.Left + moveX, rect.Top + moveY, rect.Right + moveX, rect.Bottom + moveY);
  }
  return rect;
}

// Coordinates must be prepared first, as FitPicture reads them. The background goes below the
// picture and the frame on top.
void TqlxPictureView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  TGraphic *graphic = picture_->Graphic();
  if (graphic && !graphic->Empty()) {
    const bool throughBitmap = IsPrinting() || hightQuality_;
    if (stretched_) {
      DrawGraphicScaled(*canvas, FitPicture(), graphic, throughBitmap);
    } else {
      // An unstretched picture can be larger than the object. The saver's scope ends before
      // DrawFrame, so this clip does not cut the frame.
      TClipSaver clip(*canvas);
      canvas->IntersectClipRect(Rect(x_, y_, x1_, y1_));
      DrawGraphicScaled(*canvas, FitPicture(), graphic, throughBitmap);
    }
  } else if (IsDesigning()) {
    qlxResources().ObjectButtonsList().Draw(*canvas, x_ + 1, y_ + 2, PicturePlaceholderImage);
  }
  DrawFrame();
}

// --- Prepared pages ------------------------------------------------------------------

AnsiString TqlxPictureView::WriteDiff(TqlxComponent *reference) {
  // The picture goes to the cache before imageIndex_ is written below, so an index set by that
  // call is already in this diff.
  if (pictureChanged_) {
    if (IqlxPreparedPictures *pictures = PreparedPictures(this)) {
      pictures->CachePicture(this);
      // Cleared only after a hand-over; without a cache the picture stays marked for a later call.
      pictureChanged_ = false;
    }
  }
  // The index is written without comparing it with the reference, even when it is 0.
  return TqlxView::WriteDiff(reference) + " ImageIndex=\"" + WideToSystem(IntToStr(imageIndex_)) + "\"";
}
