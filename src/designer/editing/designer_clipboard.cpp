// The designer clipboard: selection to text and text back to objects.
#include "designer/editing/designer_clipboard.h"
#include "designer/workspace/workspace_objects.h"

#include "platform/forms/ui_services.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/components/class_kinds.h"
#include "report/components/design_registries.h"
#include "report/components/xml_serializer.h"
#include "report/data/dialog_component.h"
#include "report/dialogs/dialog_control.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/objects/subreport.h"
#include "report/xml/xml_escape.h"
#include "report/xml/xml_item.h"
#include "report/xml/xml_reader.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// sizeof counts the terminating zero, which is not part of the text.
constexpr size_t HeaderLength = sizeof(ClipboardHeader) - 1;

bool Contains(const std::vector<TqlxComponent *> &list, TqlxComponent *object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Writes one object as an element. The position is set on a temporary copy of the same class, so
// the source stays where it is; the name is taken from the source. Returns empty text when the
// class makes no component.
AnsiString ElementOf(TqlxComponent *source, TqlxComponent *page, double left, double top) {
  const TClassInfo &cls = *source->ClassInfo();
  std::unique_ptr<TqlxComponent> copy(dynamic_cast<TqlxComponent *>(cls.Create(page)));
  if (!copy)
    return {};
  auto *picture = dynamic_cast<TqlxPictureView *>(source);
  if (picture) {
    // The flags are changed on the source only while Assign runs. They are set to true and false
    // on both ways out, so a throwing Assign does not leave the source marked for the clipboard.
    picture->SetPictureStored(false);
    picture->SetImageIndexStored(true);
  }
  try {
    copy->Assign(source);
  } catch (...) {
    if (picture) {
      picture->SetPictureStored(true);
      picture->SetImageIndexStored(false);
    }
    throw;
  }
  if (picture) {
    picture->SetPictureStored(true);
    picture->SetImageIndexStored(false);
    auto *pictureCopy = static_cast<TqlxPictureView *>(copy.get());
    // The copy is what gets serialized, so it needs the index and the flags itself: the text then
    // names the picture by its image index instead of holding it.
    pictureCopy->SetImageIndex(picture->ImageIndex());
    pictureCopy->SetPictureStored(false);
    pictureCopy->SetImageIndexStored(true);
  }
  copy->SetLeft(left);
  copy->SetTop(top);
  TqlxXMLSerializer serializer;
  serializer.SetOwner(copy->OwnerReport());
  const AnsiString attributes = serializer.PropsToXML(copy.get());
  return "<" + cls.ClassName().toStdString() + " Name=\"" + XMLEscape(source->Name().toStdString()) + "\"" + attributes +
         "/>";
}

bool IsDotMatrixClass(const TClassInfo *cls) {
  return qlx::IsClassKindOf(cls, u"TqlxDMPMemoView") || qlx::IsClassKindOf(cls, u"TqlxDMPLineView") ||
         qlx::IsClassKindOf(cls, u"TqlxDMPCommand");
}

// Whether clipboard text may make an object of cls on page: a class the object
// registry offers for the page kind, a band on a report page, or a built-in
// view; never a page, a report or anything that is no report object.
bool MayCreate(const TClassInfo *cls, TqlxComponent *page) {
  // An unknown class name arrives here as null. Pages and reports are ruled out before the
  // registry is searched, so an entry there cannot let them in.
  if (!cls || !qlx::IsClassKindOf(cls, u"TqlxComponent") || qlx::IsClassKindOf(cls, u"TqlxPage") ||
      qlx::IsClassKindOf(cls, u"TqlxReport"))
    return false;
  const TqlxPageKind kind = PageKindOf(page);
  const bool reportPage = kind == pkReport || kind == pkDotMatrix;
  if (reportPage && qlx::IsClassKindOf(cls, qlx::BandKind))
    return true;
  if (qlx::IsClassKindOf(cls, qlx::ViewKind) || qlx::IsClassKindOf(cls, qlx::DialogControlKind) ||
      qlx::IsClassKindOf(cls, qlx::DialogComponentKind))
    return true;
  TqlxObjectCollection &registry = ObjectRegistry();
  for (int i = 0; i < registry.Count(); ++i) {
    const TqlxObjectItem &item = registry.GetItem(i);
    // An empty set of page kinds means the class is offered for every kind. The class must match
    // exactly here, unlike in the kind tests above.
    if (item.ObjectClass == cls && (item.PageKinds.Empty() || item.PageKinds.Contains(kind)))
      return true;
  }
  return false;
}

// Each rule can only refuse, so an object must pass them all. A shape, for instance, stays on a
// report or data page but is refused on a dialog page, and on a dot-matrix page, which takes only
// bands and the dot-matrix classes.
bool PageAccepts(TqlxComponent *page, TqlxComponent *object) {
  const TqlxPageKind kind = PageKindOf(page);
  const bool control = dynamic_cast<TqlxDialogControl *>(object);
  const bool component = dynamic_cast<TqlxDialogComponent *>(object);
  const bool dotMatrix = IsDotMatrixClass(object->ClassInfo());
  bool accepted = true;
  if (control && kind != pkDialog && kind != pkData)
    accepted = false;
  if (kind == pkDialog && !control && !component)
    accepted = false;
  if (dotMatrix && kind != pkDotMatrix)
    accepted = false;
  if (kind == pkDotMatrix && !dynamic_cast<TqlxBand *>(object) && !dotMatrix)
    accepted = false;
  const bool keeps = dynamic_cast<TqlxCustomLineView *>(object) || dynamic_cast<TqlxCustomMemoView *>(object) ||
                     dynamic_cast<TqlxShapeView *>(object) || component;
  if (!keeps && kind == pkData)
    accepted = false;
  return accepted;
}

bool IsSingleInstanceBand(TqlxComponent *object) {
  return dynamic_cast<TqlxReportTitle *>(object) || dynamic_cast<TqlxReportSummary *>(object) ||
         dynamic_cast<TqlxPageHeader *>(object) || dynamic_cast<TqlxPageFooter *>(object) ||
         dynamic_cast<TqlxColumnHeader *>(object) || dynamic_cast<TqlxColumnFooter *>(object);
}

// The object itself is skipped because it may already be among the page's objects. Descendants of
// its class count as the same kind.
bool PageHoldsKindOf(TqlxComponent *page, TqlxComponent *object) {
  const TClassInfo &cls = *object->ClassInfo();
  for (TqlxComponent *other : page->AllObjects())
    if (other != object && qlx::IsKindOf(other, cls.ClassName()))
      return true;
  return false;
}

// Points the references of the pasted objects that name one of them (by the
// name written in the text, whatever it is called now) at that object; the
// serializer resolves the others (data sets and the like) by name in the report.
void ResolvePastedReferences(TqlxXMLSerializer &serializer, const std::vector<TqlxFixupItem> &references,
                             const QHash<QString, TqlxComponent *> &pasted) {
  // Emptied first so that FixupReferences sees only the references added below.
  serializer.ClearFixups();
  for (const TqlxFixupItem &reference : references) {
    // The keys were stored in upper case by PasteText, so the lookup ignores case.
    TqlxComponent *target = pasted.value(UpperCase(reference.Value), nullptr);
    if (!target) {
      serializer.AddFixup(reference.Object, reference.Property, reference.Value);
      continue;
    }
    try {
      reference.Property->SetObject(reference.Object, target);
    } catch (const Exception &) {
      // An object of that name but of another class: the reference stays empty.
    }
  }
  serializer.FixupReferences();
}

} // namespace

// Writes the header and then one element per object, with positions relative to the top left
// corner of the selection. Objects at (40, 100) and (60, 130) are written at (0, 0) and (20, 30).
// Without a page the header alone is returned.
AnsiString TqlxClipboard::SelectionText(std::vector<TqlxPictureView *> *pictures) const {
  AnsiString text = ClipboardHeader;
  TqlxComponent *page = designer_->Page();
  if (!page)
    return text;
  const std::vector<TqlxComponent *> &selection = designer_->SelectedObjects();
  double left = 100000, top = 100000;
  for (TqlxComponent *object : selection)
    if (object != page && object != designer_->Report()) {
      // The page and the report may be in the selection but have no part in the corner.
      left = std::min(left, object->AbsLeft());
      top = std::min(top, object->AbsTop());
    }
  const std::vector<TqlxComponent *> all = page->AllObjects();
  auto write = [&](TqlxComponent *object) {
    text += ElementOf(object, page, object->AbsLeft() - left, object->AbsTop() - top);
    if (auto *picture = dynamic_cast<TqlxPictureView *>(object); picture && pictures)
      pictures->push_back(picture);
  };
  // Follows the page's order, so the order in which objects were selected does not matter.
  for (TqlxComponent *object : all) {
    if (object == page || !Contains(selection, object))
      continue;
    write(object);
    // A band selected without any of its children takes them all along. If one is selected, only
    // the selected ones are written, by the outer loop; writing them here too would double them.
    if (dynamic_cast<TqlxBand *>(object) &&
        std::none_of(object->Objects().begin(), object->Objects().end(),
                     [&](TqlxComponent *child) { return Contains(selection, child); }))
      for (TqlxComponent *child : object->Objects())
        write(child);
  }
  return text;
}

// Reads element after element: each object is made, checked against the page, given its picture,
// parent and name, and only after the loop are references resolved. The selection is emptied
// before the header is tested, so foreign text leaves just the page selected.
void TqlxClipboard::PasteText(const AnsiString &text) {
  TqlxComponent *page = designer_->Page();
  TqlxReport *report = designer_->Report();
  std::vector<TqlxComponent *> &selection = designer_->SelectedObjects();
  std::vector<TqlxComponent *> &objects = designer_->Objects();
  selection.clear();
  // The kept pictures are found by counting, which holds only for exactly the text they were
  // copied with.
  const bool copiedHere = !copiedText_.empty() && text == copiedText_;
  if (page && text.size() >= HeaderLength && text.compare(0, HeaderLength, ClipboardHeader) == 0) {
    TMemoryStream stream;
    stream.Write(text.data() + HeaderLength, Int64(text.size() - HeaderLength));
    stream.SetPosition(0);
    std::vector<TqlxBand *> pastedBands;
    // The pasted objects by the names written for them, and the references
    // they make, resolved once every one of them exists.
    QHash<QString, TqlxComponent *> pastedByName;
    std::vector<TqlxFixupItem> references;
    size_t pictures = 0;
    TqlxXMLSerializer serializer;
    serializer.SetOwner(report);
    serializer.SetKeepReferences(true);
    try {
      TqlxXMLReader reader(stream);
      for (;;) {
        reader.BeginTree();
        if (reader.NextTag() != TqlxXMLReader::TTag::Start)
          break;
        // Both are copied into strings of their own before the loop below moves the reader on.
        // That loop runs to the end of the tree, so nested elements are passed over.
        const AnsiString className(reader.TagName()), attributes(reader.TagText());
        while (reader.NextTag() != TqlxXMLReader::TTag::None) {
        }
        const TClassInfo *cls = GetClass(QString::fromStdString(className));
        // A class that may not be created ends the whole paste, while an object the page refuses
        // further down is merely skipped.
        if (!MayCreate(cls, page))
          break;
        TqlxComponent *object = serializer.ObjectFromText(report, className + " " + attributes, false);
        if (!object)
          break;
        // Taken from the serializer and cleared for each object, so that the next one does not
        // inherit them. They join the common list only after the object is accepted; those of a
        // deleted object vanish with it.
        std::vector<TqlxFixupItem> named;
        serializer.CopyFixups(named);
        serializer.ClearFixups();
        // Pictures count in the order of their elements, refused ones too.
        auto *picture = dynamic_cast<TqlxPictureView *>(object);
        const size_t pictureNumber = picture ? pictures++ : 0;
        if ((IsSingleInstanceBand(object) && PageHoldsKindOf(page, object)) || !PageAccepts(page, object)) {
          delete object;
          continue;
        }
        // A copied sub-report would take the page of the one it came from.
        if (dynamic_cast<TqlxSubreport *>(object))
          std::erase_if(named, [&](const TqlxFixupItem &reference) {
            return reference.Object == object && reference.Property->Name() == u"Page";
          });
        if (picture) {
          if (copiedHere && pictureNumber < copiedPictures_.size())
            picture->Picture()->Assign(copiedPictures_[pictureNumber].get());
          else
            picture->Picture()->SetGraphic(nullptr);
        }
        // Nesting is not written in the text, so the parent is found by position: the latest
        // pasted band whose height covers the object's top. A band at 100 of height 50 takes tops
        // from 100 up to but not including 150, and an object at 120 gets the top 20 within it.
        // Bands themselves go on the page.
        TqlxComponent *parent = page;
        if (!dynamic_cast<TqlxBand *>(object))
          for (auto it = pastedBands.rbegin(); it != pastedBands.rend(); ++it)
            if (object->Top() >= (*it)->Top() && object->Top() < (*it)->Top() + (*it)->Height()) {
              parent = *it;
              break;
            }
        const double top = object->Top() - (parent == page ? 0 : parent->Top());
        object->SetParent(parent);
        object->SetTop(top);
        // The name written for it, which the object itself may have refused as taken.
        const QString written = UpperCase(SystemToWide(XMLUnescape(qlx::EscapedXMLAttribute(attributes, "Name"))));
        // When a name occurs twice in the text, references go to the first object that had it.
        if (!written.isEmpty() && !pastedByName.contains(written))
          pastedByName.insert(written, object);
        references.insert(references.end(), named.begin(), named.end());
        const QString name = object->Name();
        // Finding the object itself under its name is no clash; only another holder forces a new
        // name. References still reach a renamed object, as they are looked up by the written
        // name.
        TqlxComponent *holder = nullptr;
        if (!name.isEmpty())
          holder = designer_->EditingPreparedPage() ? report->FindObject(name)
                                                    : dynamic_cast<TqlxComponent *>(report->FindComponent(name));
        if (name.isEmpty() || (holder && holder != object)) {
          object->SetName(QString());
          object->MakeUniqueName();
        }
        object->SetGroupIndex(0);
        objects.push_back(object);
        // Objects inside a pasted band are left out of the selection; the band stands for them.
        if (parent == page)
          selection.push_back(object);
        // Only bands already read can take in objects, so a band has to precede its children in
        // the text.
        if (auto *band = dynamic_cast<TqlxBand *>(object))
          pastedBands.push_back(band);
        object->AfterPaste();
      }
    } catch (const Exception &) {
      // Text after the last element that is no element ends the paste; what was made stays.
    }
    // Runs after an exception as well, so the objects made before it still get their references.
    ResolvePastedReferences(serializer, references, pastedByName);
  }
  if (selection.empty() && page)
    selection.push_back(page);
}

void TqlxClipboard::CopySelection() const {
  std::vector<TqlxPictureView *> pictures;
  const AnsiString text = SelectionText(&pictures);
  // The picture cache may be emptied (another report opened) before the text
  // is pasted: the pictures it names are kept with it.
  copiedText_ = text;
  // Refilled in the order in which SelectionText met the pictures, the order PasteText counts them
  // in. Each is a TPicture of its own.
  copiedPictures_.clear();
  for (TqlxPictureView *picture : pictures) {
    auto copy = std::make_shared<TPicture>();
    copy->Assign(picture->Picture());
    copiedPictures_.push_back(copy);
  }
  // Latin-1 maps every byte to one character and back. PasteObjects converts the same way, so
  // unchanged text comes back byte for byte and equals copiedText_.
  UIServices().SetClipboardText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

bool TqlxClipboard::PasteAvailable() const {
  try {
    // Compares only the first 15 characters, whereas PasteText wants the whole header. A clipboard
    // that cannot be read counts as having nothing to paste.
    return UIServices().ClipboardText().startsWith(QLatin1String(ClipboardHeader, 15));
  } catch (...) {
    return false;
  }
}

void TqlxClipboard::PasteObjects() {
  const QString text = UIServices().ClipboardText();
  PasteText(text.toLatin1().toStdString());
}
