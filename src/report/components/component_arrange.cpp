// TqlxComponent::ArrangeChildren: placing child views by their Align setting.
#include "report/components/component.h"

#include "platform/rtl/format.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/recent_answers.h"
#include "platform/rtl/string_lists.h"
#include "report/components/class_kinds.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// The Align values of views.
enum TAlignValue { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };

// What arranging needs of a class: whether its objects are views, and their
// Align property when it is an enumeration. Found once for the last classes
// asked about: a page is arranged each time it is rebuilt. Looked up by the
// object's dynamic type, at hand without the call that gives the class
// metadata (which depends on the type alone).
struct TArrangedClass {
  bool view = false;
  const TPropInfo *align = nullptr;
};

const TArrangedClass &ArrangedClassOf(const TqlxComponent &object) {
  thread_local TRecentAnswers<const std::type_info *, TArrangedClass, 8> known;
  return known.Get(&typeid(object), [&] {
    const TClassInfo *info = object.ClassInfo();
    const TPropInfo *align = info ? info->FindProperty("Align") : nullptr;
    return TArrangedClass{qlx::IsClassKindOf(info, qlx::ViewKind), align && align->Kind() == pkEnumeration ? align : nullptr};
  });
}

bool IsArrangedView(const TqlxComponent *object) { return object && ArrangedClassOf(*object).view; }

int AlignOf(const TqlxComponent &view) {
  // Found in the view's own class: read through the typed accessor, without a Variant.
  const TPropInfo *align = ArrangedClassOf(view).align;
  return align ? int(align->GetOrdValueUnchecked(view)) : baNone;
}

// Sorts the views by their left edge; equal keys stay, the later one first, as
// the platform's sorted lists keep duplicates. Keys are compared byte by byte.
class TLeftOrder : public TStringList {
public:
  TLeftOrder() {
    SetDuplicates(dupAccept);
    SetSorted(true);
  }

protected:
  int CompareStrings(const QString &s1, const QString &s2) const override { return s1.compare(s2); }
};

QString LeftKey(double left) {
  const QString number = Format("%9.2f", {std::fabs(left)});
  return (left >= 0 ? "1" : "0") + number;
}

// Neither view lies completely below the other.
bool OverlapVertically(const TqlxComponent &a, const TqlxComponent &b) {
  return !(a.AbsTop() >= b.AbsTop() + b.Height() - 0.0001 || b.AbsTop() >= a.AbsTop() + a.Height() - 0.0001);
}

} // namespace

void TqlxComponent::ArrangeChildren() {
  // Most views have no alignment: then nothing moves and no order is needed.
  if (std::none_of(objects_.begin(), objects_.end(), [](TqlxComponent *child) {
        return IsArrangedView(child) && AlignOf(*child) != baNone;
      }))
    return;
  TLeftOrder order;
  for (TqlxComponent *child : objects_)
    if (IsArrangedView(child))
      order.AddObject(LeftKey(child->Left()), child);
  std::vector<TqlxComponent *> views;
  for (int i = 0; i < order.Count(); ++i)
    views.push_back(static_cast<TqlxComponent *>(order.Objects(i)));
  const int count = int(views.size());

  for (int i = 0; i < count; ++i) {
    TqlxComponent *view = views[size_t(i)];
    const int align = AlignOf(*view);
    if (align != baLeft && align != baWidth)
      continue;
    TqlxComponent *neighbour = nullptr;
    for (int j = i - 1; j >= 0 && !neighbour; --j) {
      TqlxComponent *candidate = views[size_t(j)];
      if (align == baWidth && candidate->Left() > view->Left())
        continue;
      if (OverlapVertically(*view, *candidate))
        neighbour = candidate;
    }
    view->SetLeft(neighbour ? neighbour->Left() + neighbour->Width() : 0);
  }

  for (int i = count - 1; i >= 0; --i) {
    TqlxComponent *view = views[size_t(i)];
    const int align = AlignOf(*view);
    if (align != baRight && align != baWidth)
      continue;
    TqlxComponent *neighbour = nullptr;
    for (int j = i + 1; j < count && !neighbour; ++j) {
      TqlxComponent *candidate = views[size_t(j)];
      if (align == baWidth && candidate->Left() + candidate->Width() < view->Left() + view->Width())
        continue;
      if (OverlapVertically(*view, *candidate))
        neighbour = candidate;
    }
    const double edge = neighbour ? neighbour->Left() : Width();
    if (align == baRight)
      view->SetLeft(edge - view->Width());
    else
      view->SetWidth(edge - view->Left());
  }

  for (TqlxComponent *child : objects_) {
    if (!IsArrangedView(child))
      continue;
    switch (AlignOf(*child)) {
    case baCenter: child->SetLeft((Width() - child->Width()) / 2); break;
    case baBottom: child->SetTop(Height() - child->Height()); break;
    case baClient:
      child->SetLeft(0);
      child->SetTop(0);
      child->SetWidth(Width());
      child->SetHeight(Height());
      break;
    default: break;
    }
  }
}
