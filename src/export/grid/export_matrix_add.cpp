// Adding report objects to the export grid: text objects become text cells,
// thin lines and plain rectangles become framed cells, everything else a
// picture; each object adds its edges as column and row lines.
#include "export/grid/export_matrix.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/geometry.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/shape_view.h"
#include "report/text/charsets.h"

#include <algorithm>
#include <cmath>

namespace {

const QString PageBackgroundName = QStringLiteral("_pagebackground");

// A sloping line has both a width and a height, so it fails this test and ends up as a picture.
bool IsThinLine(TqlxView *view) {
  return dynamic_cast<TqlxCustomLineView *>(view) && (view->Width() == 0 || view->Height() == 0);
}

// A hatched rectangle is drawn, as a hatched text is: a cell has no hatching.
bool IsPlainRectangle(TqlxView *view) {
  auto *shape = dynamic_cast<TqlxShapeView *>(view);
  return shape && shape->Shape() == skRectangle && shape->BrushStyle() <= bsClear;
}

bool IsPageBackground(TqlxView *view) { return view->Name() == PageBackgroundName; }

bool IsGradient(TqlxView *view) { return view->ClassName() == QLatin1String("TqlxGradientView"); }

bool IsRichText(TqlxView *view) { return view->ClassName() == QLatin1String("TqlxRichView"); }

// Splits text into lines at CR LF (or a lone LF), without the empty line after a final break.
QStringList TextLines(QString text) {
  // With every CR gone, "a CR LF b CR LF" becomes two lines. One final break is dropped, so an
  // empty line before it survives. Empty text returns no lines, where split would give one empty
  // line.
  text.remove(QLatin1Char('\r'));
  if (text.endsWith(QLatin1Char('\n')))
    text.chop(1);
  if (text.isEmpty())
    return {};
  return text.split(QLatin1Char('\n'));
}

// Restores what a scope changed on an object, also when adding fails.
template <class Restore> struct TScopeExit {
  Restore restore;
  ~TScopeExit() { restore(); }
};
// Lets the braces deduce the lambda's type, which C++17 does not do by itself for an aggregate.
template <class Restore> TScopeExit(Restore) -> TScopeExit<Restore>;

} // namespace

void TqlxIEMatrix::AddObject(TqlxView *view) {
  if (!view || (IsPageBackground(view) && !Background))
    return;
  // Stand-in objects made below have no page: they keep the one of their view.
  if (const TqlxComponent *page = view->Page()) {
    pageWidth_ = page->Width();
    pageHeight_ = page->Height();
  }
  auto *memo = dynamic_cast<TqlxCustomMemoView *>(view);
  if (memo && memo->Frame()->DropShadow()) {
    TqlxFrame *frame = memo->Frame();
    // The sizes and the position are read before the memo is shrunk, because both the restoring
    // and the strips below need the original values.
    const double shadow = frame->ShadowWidth();
    const double width = memo->Width(), height = memo->Height();
    const double left = memo->AbsLeft(), top = memo->AbsTop();
    {
      // The memo itself is added smaller by the shadow. Switching the shadow off first is what
      // ends the recursion, as the inner call would otherwise come back here.
      memo->SetWidth(width - shadow);
      memo->SetHeight(height - shadow);
      frame->SetDropShadow(false);
      TScopeExit restore{[&] {
        memo->SetWidth(width);
        memo->SetHeight(height);
        frame->SetDropShadow(true);
      }};
      AddObject(memo);
    }
    // The shadow becomes two filled cells. For a memo of 100 x 50 at (10, 20) with a shadow of 4,
    // the body is 96 x 46, the right strip is 4 x 46 at (106, 24) and the bottom strip 96 x 4 at
    // (14, 66).
    for (int strip = 0; strip < 2; ++strip) {
      TqlxMemoView scratch(nullptr);
      scratch.SetName(QStringLiteral("Shadow"));
      scratch.Font()->SetSize(1);
      scratch.SetColor(frame->ShadowColor());
      if (strip == 0)
        scratch.SetBounds(left + width - shadow, top + shadow, shadow, height - shadow);
      else
        scratch.SetBounds(left + shadow, top + height - shadow, width - shadow, shadow);
      AddObject(&scratch);
    }
    return;
  }
  if (!memo && ExportRichText && RichAsPlainText && IsRichText(view)) {
    // Plain text mode lasts just for reading the text, and the scope puts it back even if reading
    // throws. The text then travels as an ordinary memo that takes over the name, text and bounds.
    view->SetPlainTextMode(true);
    QString text;
    {
      TScopeExit restore{[&] { view->SetPlainTextMode(false); }};
      text = view->ComponentText();
    }
    TqlxMemoView scratch(nullptr);
    scratch.SetName(view->Name());
    scratch.SetText(text);
    scratch.SetBounds(view->AbsLeft(), view->AbsTop(), view->Width(), view->Height());
    AddObject(&scratch);
    return;
  }
  if (!memo && IsPlainRectangle(view)) {
    AddRectangle(view);
    return;
  }
  // A memo that is hatched, or rotated while RotatedAsPicture is set, passes false here and is
  // drawn as a picture.
  AddPlacedObject(view, memo && IsTextView(view));
}

void TqlxIEMatrix::AddRectangle(TqlxView *view) {
  const double left = view->AbsLeft(), top = view->AbsTop();
  const double width = view->Width(), height = view->Height();
  // Without a fill the rectangle is added as four lines of zero width or height, so the cells
  // inside stay free for what lies there; one big cell would cover them.
  if (view->Color() == clNone) {
    const double edges[4][4] = {{left, top, width, 0},
                                {left, top, 0, height},
                                {left, top + height, width, 0},
                                {left + width, top, 0, height}};
    for (const auto &edge : edges) {
      TqlxLineView line(nullptr);
      line.SetName(view->Name());
      line.SetFrame(view->Frame());
      line.SetBounds(edge[0], edge[1], edge[2], edge[3]);
      AddObject(&line);
    }
    return;
  }
  TqlxMemoView rect(nullptr);
  rect.SetName(QStringLiteral("Rect"));
  rect.SetBounds(left, top, width, height);
  rect.SetColor(view->Color());
  rect.SetFrame(view->Frame());
  // Set after SetFrame, so that all four sides are drawn whatever sides came with the view's
  // frame.
  rect.Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  rect.Font()->SetSize(1);
  AddObject(&rect);
}

bool TqlxIEMatrix::IsTextView(TqlxView *view) const {
  auto *memo = dynamic_cast<TqlxCustomMemoView *>(view);
  // AddPlacedObject hands this result to both the style and the content step, which cast to a memo
  // on the strength of it.
  return memo && view->BrushStyle() <= bsClear && !(memo->Rotation() != 0 && RotatedAsPicture);
}

void TqlxIEMatrix::AddPlacedObject(TqlxView *view, bool textView) {
  auto object = std::make_unique<TqlxIEMObject>();
  object->Name = view->Name();
  object->StyleNo = AddStyleForView(view, textView);
  object->Style = object->StyleNo >= 0 ? styles_[std::size_t(object->StyleNo)].get() : nullptr;
  object->URL = view->URL();
  // A link to an anchor becomes a link to its page: "#intro" on page 3 turns into "@3". Without
  // preview pages page 1 is used.
  if (Report && object->URL.startsWith(QLatin1Char('#'))) {
    TqlxCustomPreviewPages *pages = Report->PreviewPages();
    const int page = pages ? pages->GetAnchorPage(object->URL.mid(1)) : 1;
    object->URL = QLatin1Char('@') + QString::number(page);
  }
  const double absLeft = view->AbsLeft(), absTop = view->AbsTop();
  // A negative position is moved to the paper's edge. Top also gets the offset of the pages above,
  // so 20 on a page starting at 700 becomes 720.
  object->Left = absLeft < 0 ? 0 : absLeft;
  object->Top = absTop < 0 ? pageOffset_ : absTop + pageOffset_;
  object->Width = view->Width();
  object->Height = view->Height();
  // Has to come before clipping: lines and pictures may still change their position and size here,
  // and the bitmap made here is cut along with the object.
  FillContent(view, textView, *object);

  TqlxIEMObject &o = *object;
  // An object off the page leaves before the edges and coordinate lists are touched, so it adds no
  // column or row line.
  if (!ClipToPage(o))
    return;
  bottomEdge_ = std::max(bottomEdge_, o.Top + o.Height);
  rightEdge_ = std::max(rightEdge_, o.Left + o.Width);
  // leftEdge_ starts at 0, which no object right of it could lower, so the first object sets it
  // unconditionally.
  if (!hasObjects_ || o.Left < leftEdge_)
    leftEdge_ = o.Left;
  hasObjects_ = true;
  AddCoordinate(columns_, o.Left);
  AddCoordinate(columns_, o.Left + o.Width);
  AddCoordinate(rows_, o.Top);
  AddCoordinate(rows_, o.Top + o.Height);
  TqlxIEMObjectList placement;
  placement.Placed = std::move(object);
  placements_.push_back(std::move(placement));
}

bool TqlxIEMatrix::ClipToPage(TqlxIEMObject &object) const {
  auto clip = [](double &start, double &length, double begin, double end) {
    // Touching the page's edge still counts as lying on it. On a page 700 wide, an object at 650
    // with width 100 is cut to 50. Before any page is known its size is infinite and nothing is
    // cut.
    if (!std::isfinite(start) || !std::isfinite(length) || start > end || start + length < begin)
      return false;
    length = std::min(length, end - start);
    return true;
  };
  if (!clip(object.Left, object.Width, 0, pageWidth_) ||
      !clip(object.Top, object.Height, pageOffset_, pageOffset_ + pageHeight_))
    return false;
  // A picture is cut as well, not squeezed into what is left of its object:
  // it starts at the object's corner and has a pixel more each way.
  if (object.Image) {
    // The extra pixel matches the one DrawPicture adds. The bitmap is only made smaller: an object
    // cut to 50 keeps at most 51 pixels.
    const int width = int(std::lround(object.Width)) + 1, height = int(std::lround(object.Height)) + 1;
    if (width < object.Image->Width() || height < object.Image->Height())
      object.Image->SetSize(std::min(width, object.Image->Width()), std::min(height, object.Image->Height()));
  }
  return true;
}

void TqlxIEMatrix::FillContent(TqlxView *view, bool textView, TqlxIEMObject &object) {
  if (textView) {
    auto *memo = static_cast<TqlxCustomMemoView *>(view);
    if (StripHTMLTags && memo->AllowHTMLTags()) {
      // AllowHTMLTags stays false on this path, so the writers take the lines as plain text.
      object.Memo = TextLines(memo->WrappedText(true));
    } else {
      for (int i = 0; i < memo->Memo()->GetCount(); ++i)
        object.Memo.append(memo->Memo()->Get(i));
      object.AllowHTMLTags = memo->AllowHTMLTags();
    }
    object.RTLReading = memo->RTLReading();
    return;
  }
  // Rich text reaches this point if RichAsPlainText is off; otherwise AddObject has already
  // replaced it by a memo.
  if (ExportRichText && IsRichText(view)) {
    object.RTFContent = true;
    object.Memo = TextLines(view->ComponentText());
    return;
  }
  if (IsThinLine(view)) {
    // A line drawn backwards is turned round: Left 50 with Width -20 becomes Left 30 with Width
    // 20.
    if (object.Width < 0) {
      object.Left += object.Width;
      object.Width = -object.Width;
    }
    if (object.Height < 0) {
      object.Top += object.Height;
      object.Height = -object.Height;
    }
    // A zero extent would give both edges the same coordinate and no cell to carry the line's
    // frame side, so it becomes 1.
    if (object.Width == 0)
      object.Width = 1;
    if (object.Height == 0)
      object.Height = 1;
    return;
  }
  // These stay text cells without text, shown by their style's colour alone.
  if (IsGradient(view) || IsPageBackground(view))
    return;
  DrawPicture(view, object);
}

void TqlxIEMatrix::DrawPicture(TqlxView *view, TqlxIEMObject &object) {
  object.TextCell = false;
  const FloatRect area = view->AbsoluteRect();
  const double absLeft = view->AbsLeft(), absTop = view->AbsTop();
  double width = area.Right - area.Left, height = area.Bottom - area.Top;
  // The drawn area can be larger than the view. For a view 100 wide at 50, an area from 40 to 160
  // grew on both sides, so Left moves by half of 20; an area from 40 to 150 grew on the left
  // alone, so Left moves by the whole 10.
  if (width != view->Width() && area.Left != absLeft) {
    const double difference = width - view->Width();
    object.Left -= area.Right != absLeft + view->Width() ? difference / 2 : difference;
  }
  if (height != view->Height() && area.Top != absTop) {
    const double difference = height - view->Height();
    object.Top -= area.Bottom != absTop + view->Height() ? difference / 2 : difference;
  }
  double originX = area.Left, originY = area.Top;
  // An area running backwards is turned round: starting at 80 with width -30, drawing begins at
  // 50.
  if (width < 0) {
    width = -width;
    originX -= width;
    object.Left -= width;
  }
  if (height < 0) {
    height = -height;
    originY -= height;
    object.Top -= height;
  }
  // At least one pixel each way, so even a tiny object gets a bitmap.
  const int pixelWidth = std::max(1, DevicePixels(width));
  const int pixelHeight = std::max(1, DevicePixels(height));
  object.Width = std::abs(object.Width);
  object.Height = std::abs(object.Height);

  TqlxFrame *frame = view->Frame();
  const TqlxFrameTypes sides = frame->Typ();
  // The frame sides go into the cell's style, so they are left out of the picture, or they would
  // appear twice. A line view keeps its frame here, and AddStyleForView gives it no sides in
  // return.
  const bool hideFrame = !dynamic_cast<TqlxCustomLineView *>(view) && !sides.Empty() && frame->Width() > 0;
  if (hideFrame)
    frame->SetTyp({});
  TScopeExit restore{[&] {
    if (hideFrame)
      frame->SetTyp(sides);
  }};
  object.Image = std::make_unique<TBitmap>();
  object.Image->SetPixelFormat(pf24bit);
  object.Image->SetSize(pixelWidth + 1, pixelHeight + 1);
  // The negative origin moves the area's corner to the bitmap's corner, at scale 1.
  view->Draw(object.Image->Canvas(), 1, 1, -originX, -originY);
}

int TqlxIEMatrix::AddStyleForView(TqlxView *view, bool textView) {
  // FindOrAddStyle takes the scratch style away when it is new, so a fresh one is made then;
  // otherwise it is reused. Assigning the blank style clears what the previous object left in it.
  if (!scratchStyle_)
    scratchStyle_ = std::make_unique<TqlxIEMStyle>();
  scratchStyle_->Assign(blankStyle_);
  TqlxIEMStyle *style = scratchStyle_.get();
  TqlxFrame *frame = view->Frame();
  bool fontFromObject = true;
  if (textView) {
    auto *memo = static_cast<TqlxCustomMemoView *>(view);
    TqlxHighlight *highlight = memo->Highlight();
    // An active highlight replaces both the font and the fill of the memo.
    if (highlight->Active()) {
      style->Font.Assign(highlight->Font());
      style->Color = highlight->Color();
    } else {
      style->Font.Assign(memo->Font());
      style->Color = memo->Color();
    }
    style->DisplayFormat.Assign(memo->DisplayFormat());
    style->HAlign = memo->HAlign();
    style->VAlign = memo->VAlign();
    style->LineSpacing = memo->LineSpacing();
    style->GapX = memo->GapX();
    style->GapY = memo->GapY();
    style->CharSpacing = memo->CharSpacing();
    style->ParagraphGap = memo->ParagraphGap();
    style->WordBreak = memo->WordBreak();
    style->Rotation = memo->Rotation();
    // The mask is taken over unchanged, so the bits of the frame types have to agree with iemLeft,
    // iemRight, iemTop and iemBottom.
    style->FrameSides = int(frame->Typ().Mask());
    style->Charset = style->Font.Charset() == DEFAULT_CHARSET ? FontCharset(style->Font) : style->Font.Charset();
  } else if (IsThinLine(view)) {
    style->Color = view->Color();
    // The line is drawn as one side of its cell: the left side for a vertical line, the top side
    // for a horizontal one.
    style->FrameSides = view->Width() == 0 ? iemLeft : iemTop;
    style->Font.SetName(QStringLiteral("Arial"));
    style->Font.SetSize(1);
    fontFromObject = false;
  } else {
    style->Font.Assign(view->Font());
    // A shape's colour fills the shape inside its picture; the rest of its
    // rectangle shows what lies below, as other transparent objects do.
    style->Color = dynamic_cast<TqlxShapeView *>(view) ? clNone : view->Color();
    style->FrameSides = dynamic_cast<TqlxCustomLineView *>(view) ? 0 : int(frame->Typ().Mask());
  }
  style->FrameWidth = float(frame->Width());
  style->FrameColor = frame->Color();
  style->FrameStyle = frame->Style();
  // Thin lines are excepted, so their font keeps size 1.
  if (DotMatrixReport && fontFromObject)
    style->Font.SetSize(9);
  return FindOrAddStyle(scratchStyle_);
}
