#include "export/pdf/pdf_page.h"

#include "engine/class_test.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_output.h"
#include "export/pdf/pdf_page_writer.h"
#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/qt_surface.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"

#include <QImage>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

bool SolidOrClear(const TqlxView &view) { return view.BrushStyle() == bsSolid || view.BrushStyle() == bsClear; }

// The barcode object lives in a library beside this one: it is known by name.
bool IsBarcode(const TqlxView &view) { return view.ClassName() == QLatin1String("TqlxBarCodeView"); }

// The vector form of a shape is a plain fill with a solid outline; a hatched
// fill, a dashed or a double outline only the drawn picture keeps.
bool ShapeAsVectors(const TqlxShapeView &shape) {
  const TqlxShapeKind kind = shape.Shape();
  return (kind == skRectangle || kind == skDiagonal1 || kind == skDiagonal2) && SolidOrClear(shape) &&
         shape.Frame()->Style() == fsSolid;
}

// Lines, shapes and barcodes keep their sharp edges at a higher JPEG quality.
bool IsLineArt(const TqlxView &view) {
  return dynamic_cast<const TqlxCustomLineView *>(&view) || dynamic_cast<const TqlxShapeView *>(&view) ||
         IsBarcode(view);
}

} // namespace

TqlxPDFPageSize PdfPageSize(const TqlxReportPage *page) {
  // Prepared pages carry their size in pixels; the margins (millimetres) move
  // the content by 0.05 point per millimetre, as the report's own output does.
  if (!page)
    return {595.5, 842.25, 0, 0};
  return {page->Width() * 0.75, page->Height() * 0.75, page->LeftMargin() * 0.05, page->TopMargin() * 0.05};
}

TqlxPDFPage::TqlxPDFPage(TqlxPDFFile &file, const TqlxPDFPageSize &size, int index, TqlxPDFPageWriter *aside)
    : file_(file), aside_(aside), width_(size.width), height_(size.height), marginLeft_(size.marginLeft),
      marginTop_(size.marginTop), index_(index) {
  content_.reserve(16384);
}

TqlxView *TqlxPDFPage::ExportedView(TqlxComponent *object, bool exportNotPrintable) {
  auto *view = ClassAs<TqlxView>(object);
  return view && (view->Printable() || exportNotPrintable) ? view : nullptr;
}

QByteArray TqlxPDFPage::ColorText(TColor color) {
  if (color == 0)
    return QByteArrayLiteral("0 0 0");
  if (color == 0xFFFFFF)
    return QByteArrayLiteral("1 1 1");
  TBuilding &building = Building();
  if (color == building.cachedColor)
    return building.cachedColorText;
  const TColor rgb = ColorToRGB(color);
  building.cachedColor = color;
  building.cachedColorText = PdfFloat((rgb & 0xFF) / 255.0) + ' ' + PdfFloat(((rgb >> 8) & 0xFF) / 255.0) + ' ' +
                             PdfFloat(((rgb >> 16) & 0xFF) / 255.0);
  return building.cachedColorText;
}

TqlxPDFPage::TBuilding &TqlxPDFPage::Building() {
  if (!building_)
    building_ = std::make_unique<TBuilding>();
  return *building_;
}

inline char *TqlxPDFPage::WriteNumber(char *out, double value) {
  // A page's positions and sizes come back again and again (a row's top for
  // each of its texts, a column's left and width on every row): the text of
  // each recent value is kept, in a slot its bits choose.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  TNumberText &known = Building().numberTexts[(bits * 0x9E3779B97F4A7C15ULL) >> (64 - kNumberTextBits)];
  if (known.length == 0 || known.bits != bits) {
    known.length = std::uint8_t(WritePdfFloat(known.text, value) - known.text);
    known.bits = bits;
  }
  std::memcpy(out, known.text, PdfFloatMaxSize);
  return out + known.length;
}

void TqlxPDFPage::PutOp(std::initializer_list<double> numbers, std::string_view op) {
  // Gathered in one piece: appending to the content costs more than writing a number.
  char text[6 * (PdfFloatMaxSize + 1) + 16];
  char *end = text;
  for (double number : numbers) {
    if (end + PdfFloatMaxSize + 1 > text + sizeof text) {
      content_.append(text, std::size_t(end - text));
      end = text;
    }
    end = WriteNumber(end, number);
    *end++ = ' ';
  }
  const std::size_t opLength = op.size();
  if (end + opLength + 2 <= text + sizeof text) {
    // Operators are a letter or two: copied by hand, not by a library call.
    for (const char c : op)
      *end++ = c;
    *end++ = '\r';
    *end++ = '\n';
    content_.append(text, std::size_t(end - text));
    return;
  }
  content_.append(text, std::size_t(end - text)).append(op).append("\r\n");
}

void TqlxPDFPage::PutLineWidth(double pixels) { PutOp({std::max(0.0, pixels) * 0.75}, "w"); }

void TqlxPDFPage::PutColor(TColor color, const char *op) {
  const QByteArray text = ColorText(color);
  content_.append(text.constData(), std::size_t(text.size())).append(1, ' ').append(op).append("\r\n");
}

void TqlxPDFPage::AddObject(TqlxView *view) {
  if (!view)
    return;
  if (auto *memo = ClassAs<TqlxCustomMemoView>(view)) {
    const bool tags = memo->AllowHTMLTags() && file_.HTMLTags && memo->Memo()->Text().contains(QLatin1Char('<'));
    if (SolidOrClear(*memo) && !tags) {
      AddText(*memo);
      return;
    }
  } else if (auto *line = ClassAs<TqlxCustomLineView>(view)) {
    AddLine(*line);
    return;
  } else if (auto *shape = ClassAs<TqlxShapeView>(view)) {
    if (ShapeAsVectors(*shape)) {
      AddShape(*shape);
      return;
    }
  }
  if (view->Name() == QLatin1String("_pagebackground") && !file_.Background)
    return;
  if (view->Width() == 0 || view->Height() == 0)
    return;
  AddImage(*view);
}

void TqlxPDFPage::AddLine(TqlxCustomLineView &line) {
  // The preview draws a line that is not diagonal straight: so does the document.
  line.SettleStraightLine();
  // As on the canvas: a transparent line shows nothing, and one 0 wide no line,
  // though a straight one still marks its ends with its arrows.
  const TqlxFrame &frame = *line.Frame();
  if (frame.Color() == clNone || (frame.Width() == 0 && line.Diagonal()))
    return;
  const double xL = X(line.AbsLeft()), yT = Y(line.AbsTop());
  const double xR = X(line.AbsLeft() + line.Width()), yB = Y(line.AbsTop() + line.Height());
  PutColor(frame.Color(), "RG");
  PutLineWidth(frame.Width());
  if (frame.Width() != 0) {
    PutOp({xL, yT}, "m");
    PutOp({xR, yB}, "l");
    Put("S");
  }
  if (line.ArrowStart())
    AddArrow(xL, yT, xR, yB, line);
  if (line.ArrowEnd())
    AddArrow(xR, yB, xL, yT, line);
}

void TqlxPDFPage::AddArrow(double tipX, double tipY, double otherX, double otherY, const TqlxCustomLineView &line) {
  // A head longer than its line would reach past the line's other end.
  const double length = std::min(line.ArrowLength() * 0.75, std::hypot(otherX - tipX, otherY - tipY));
  const double half = line.ArrowWidth() * 0.75;
  double baseX, baseY, w1x, w1y, w2x, w2y;
  if (tipX != otherX) {
    const double dx = otherX - tipX, dy = otherY - tipY, d = std::hypot(dx, dy);
    baseX = tipX + dx / d * length;
    baseY = tipY + dy / d * length;
    if (tipY != otherY) {
      const double theta = std::atan(dy / dx);
      w1x = baseX + half * std::sin(theta);
      w1y = baseY - half * std::cos(theta);
      w2x = baseX - half * std::sin(theta);
      w2y = baseY + half * std::cos(theta);
    } else {
      w1x = baseX, w1y = baseY - half;
      w2x = baseX, w2y = baseY + half;
    }
  } else {
    baseX = tipX;
    baseY = tipY + (otherY > tipY ? length : -length);
    w1x = baseX - half, w1y = baseY;
    w2x = baseX + half, w2y = baseY;
  }
  PutOp({w1x, w1y}, "m");
  PutOp({tipX, tipY}, "l");
  PutOp({w2x, w2y}, "l");
  if (line.ArrowSolid()) {
    Put("1 j");
    PutColor(line.Frame()->Color(), "rg");
    Put("b");
  } else {
    Put("S");
  }
}

void TqlxPDFPage::AddShape(TqlxShapeView &shape) {
  // A transparent outline is left out: the colour it names is no colour.
  const bool outlined = shape.Frame()->Color() != clNone;
  if (!outlined && (shape.Shape() != skRectangle || shape.Color() == clNone))
    return;
  const double xL = X(shape.AbsLeft()), yT = Y(shape.AbsTop());
  const double xR = X(shape.AbsLeft() + shape.Width()), yB = Y(shape.AbsTop() + shape.Height());
  if (outlined) {
    PutColor(shape.Frame()->Color(), "RG");
    PutLineWidth(shape.Frame()->Width());
  }
  switch (shape.Shape()) {
  case skRectangle:
    PutColor(shape.Color(), "rg");
    PutOp({xL, yB}, "");
    PutOp({shape.Width() * 0.75, shape.Height() * 0.75}, "re");
    Put(shape.Color() == clNone ? "S" : (outlined ? "B" : "f"));
    break;
  case skDiagonal1:
    PutOp({xL, yB}, "m");
    PutOp({xR, yT}, "l");
    Put("S");
    break;
  default:
    PutOp({xL, yT}, "m");
    PutOp({xR, yB}, "l");
    Put("S");
  }
}

void TqlxPDFPage::AddFrame(TqlxView &view, double left, double top) {
  const TqlxFrame &frame = *view.Frame();
  if (frame.Typ().Empty() || frame.Color() == clNone)
    return;
  // A shadow takes its width off the box, which the frame goes round.
  const double shadow = frame.DropShadow() ? frame.ShadowWidth() : 0;
  const double xL = X(left), yT = Y(top);
  const double xR = X(left + view.Width() - shadow), yB = Y(top + view.Height() - shadow);
  PutColor(frame.Color(), "RG");
  PutLineWidth(frame.Width());
  const TqlxFrameTypes all{ftLeft, ftRight, ftTop, ftBottom};
  if (frame.Typ() == all) {
    PutOp({xL, yT}, "m");
    PutOp({xR, yT}, "l");
    PutOp({xR, yB}, "l");
    PutOp({xL, yB}, "l");
    PutOp({xL, yT}, "l");
    Put("s");
    return;
  }
  auto side = [&](TqlxFrameType type, double x1, double y1, double x2, double y2) {
    if (!frame.Typ().Contains(type))
      return;
    PutOp({x1, y1}, "m");
    PutOp({x2, y2}, "l");
    Put("S");
  };
  side(ftTop, xL, yT, xR, yT);
  side(ftRight, xR, yT, xR, yB);
  side(ftBottom, xL, yB, xR, yB);
  side(ftLeft, xL, yT, xL, yB);
}

void TqlxPDFPage::AddImage(TqlxView &view) {
  // Drawing an object is the exporting thread's.
  if (aside_)
    throw TqlxPDFPageLeft();
  // The frame is drawn as lines afterwards, so the picture leaves it out; a
  // shape's frame is its own outline, which nothing draws afterwards.
  const double frameWidth = dynamic_cast<TqlxShapeView *>(&view) ? 0 : view.Frame()->Width();
  if (frameWidth > 0)
    view.Frame()->SetWidth(0);
  struct Restore {
    TqlxView &view;
    double width;
    ~Restore() {
      if (width > 0)
        view.Frame()->SetWidth(width);
    }
  } restore{view, frameWidth};

  const FloatRect rect = view.AbsoluteRect();
  double w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
  auto shift = [](double drawn, double size, double from, double to, double abs) {
    if (drawn == size || from == abs)
      return 0.0;
    return to != abs + size ? (drawn - size) / 2 : drawn - size;
  };
  const double dx = shift(w, view.Width(), rect.Left, rect.Right, view.AbsLeft());
  const double dy = shift(h, view.Height(), rect.Top, rect.Bottom, view.AbsTop());
  // An object drawn up or to the left keeps a negative width or height: the
  // image covers the area between its corners, its top left the lesser one.
  const double left = view.AbsLeft() - dx + std::min(w, 0.0), top = view.AbsTop() - dy + std::min(h, 0.0);
  w = std::abs(w);
  h = std::abs(h);
  int scale = (file_.PrintOptimized || dynamic_cast<TqlxCustomMemoView *>(&view)) && SolidOrClear(view) ? 3 : 1;
  int pixelOffset = 0;
  // At one pixel a unit a zoomed barcode's modules would be whole pixels of
  // uneven widths, which scanners misread: it is drawn at twice the size.
  if (IsBarcode(view) && !file_.PrintOptimized) {
    scale = 2;
    pixelOffset = 2;
  }

  // An object too large to draw finer is drawn at a pixel a unit, and one too
  // large even so is refused rather than given gigabytes.
  if (double(scale) * w * scale * h > double(MaxBitmapPixels)) {
    scale = 1;
    pixelOffset = 0;
  }
  QImage image = qlx::graphics::ResizeImageArea(QImage(), DevicePixels(scale * w) + scale, DevicePixels(scale * h) + scale,
                                                qRgb(255, 255, 255), QStringLiteral("The picture of %1").arg(view.Name()));
  {
    TCanvas canvas(MakeImageSurface(&image));
    view.Draw(&canvas, scale, scale, pixelOffset - std::round(left * scale), -std::round(top * scale));
  }
  const AnsiString jpeg = EncodeJpeg(image, IsLineArt(view) ? 85 : 80);

  Put("q");
  PutOp({w == 0 ? 1 : w * 0.75, 0, 0, h == 0 ? 1 : h * 0.75, X(left), Y(top + h)}, "cm");
  Put("BI");
  Put("/W " + QByteArray::number(image.width()));
  Put("/H " + QByteArray::number(image.height()));
  Put("/CS /RGB");
  Put("/BPC 8");
  Put("/I true");
  Put("/F [/DCT]");
  Put("ID");
  content_.append(jpeg);
  Put(QByteArray());
  Put("EI");
  Put("Q");
  if (frameWidth > 0)
    view.Frame()->SetWidth(frameWidth);
  restore.width = 0;
  AddFrame(view, view.AbsLeft(), view.AbsTop());
}

void TqlxPDFPage::StoreContent() {
  if (stored_)
    return;
  stored_ = true;
  building_.reset();
  plainLength_ = qsizetype(content_.size());
  if (file_.Compressed && file_.QueueContent(*this, content_)) {
    std::string().swap(content_);
    return;
  }
  QByteArray data = file_.Compressed ? file_.PageDeflater().Compress(content_.data(), plainLength_)
                                     : QByteArray(content_.data(), plainLength_);
  std::string().swap(content_); // assigning an empty string would keep the storage
  KeepContent(std::move(data));
}

void TqlxPDFPage::KeepStoredContent(QByteArray data, qsizetype plainLength) {
  stored_ = true;
  building_.reset();
  plainLength_ = plainLength;
  std::string().swap(content_);
  KeepContent(std::move(data));
}

void TqlxPDFPage::KeepContent(QByteArray data) {
  contentLength_ = data.size();
  if (TStream *cache = file_.CacheFile()) {
    contentStart_ = cache->Seek(0, soEnd);
    cache->WriteBuffer(data.constData(), data.size());
  } else {
    storedContent_ = std::move(data);
  }
}

void TqlxPDFPage::SaveToStream(TqlxPDFOutput &out, int pageObject, int pagesObject) {
  StoreContent();
  file_.BeginObject(out, pageObject);
  out.WriteLn(QByteArray::number(pageObject) + " 0 obj");
  out.WriteLn("<<");
  out.WriteLn("/Type /Page");
  out.WriteLn("/Parent " + QByteArray::number(pagesObject) + " 0 R");
  out.WriteLn("/MediaBox [0 0 " + PdfFloat(width_) + ' ' + PdfFloat(height_) + " ]");
  out.WriteLn("/Resources <<");
  out.WriteLn("/Font <<");
  file_.WriteFontResources(out);
  out.WriteLn(">>");
  out.WriteLn("/XObject <<");
  out.WriteLn(">>");
  out.WriteLn("/ProcSet [/PDF /Text /ImageC ]");
  out.WriteLn(">>");
  out.WriteLn("/Contents " + QByteArray::number(pageObject + 1) + " 0 R");
  out.WriteLn(">>");
  out.WriteLn("endobj");

  QByteArray data;
  if (TStream *cache = file_.CacheFile()) {
    data.resize(qsizetype(contentLength_));
    cache->SetPosition(contentStart_);
    cache->ReadBuffer(data.data(), contentLength_);
  } else {
    data = std::move(storedContent_);
  }
  const qsizetype plainLength = plainLength_;
  if (file_.Protected)
    data = EncryptPdfObject(data, file_.DocumentKey(), pageObject + 1);
  file_.BeginObject(out, pageObject + 1);
  out.WriteLn(QByteArray::number(pageObject + 1) + " 0 obj");
  if (file_.Compressed)
    out.WriteLn("<< /Filter /FlateDecode /Length " + QByteArray::number(data.size()) + " /Length1 " +
                QByteArray::number(plainLength) + " >>");
  else
    out.WriteLn("<< /Length " + QByteArray::number(data.size()) + " >>");
  out.WriteLn("stream");
  out.Write(data);
  if (file_.Compressed)
    out.Write("\r\n");
  out.WriteLn("endstream");
  out.WriteLn("endobj");
}
