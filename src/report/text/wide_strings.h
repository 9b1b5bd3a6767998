// TqlxWideStrings, the list of wide (UTF-16) text lines used for memo texts, wrapped
// lines and UI strings, with its text, file and template-stream forms.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/types.h"

#include <QString>
#include <QVarLengthArray>
#include <string_view>
#include <variant>
#include <vector>

class TStream;
class TStrings;

// Persistent, so that report classes publish it (Memo) as an owned sub-object.
class TqlxWideStrings : public TPersistent {
  QLX_CLASS_INFO(TqlxWideStrings)
public:
  TqlxWideStrings() = default;

  // From a wide or an 8-bit string list by the typed rules below; other sources
  // assign themselves or raise the platform's assignment error.
  void Assign(TPersistent *source) override;
  // Declares "Strings" (read only) and "UTF8" (DefineWideStringsProperties).
  void DefineProperties(TFiler &filer) override;

  // To another wide list: it assigns from this one. To an 8-bit list: cleared, then
  // every line narrowed with the system code page and added with its object and
  // tag, inside one update bracket.
  void AssignTo(TqlxWideStrings &destination) const;
  void AssignTo(TStrings &destination) const;
  // From a wide list: Clear, then AddStrings. From an 8-bit list: Clear, then every
  // line widened with the system code page and added with its object and tag.
  void Assign(const TqlxWideStrings &source);
  void Assign(const TStrings &source);

  // The text; empty outside 0..Count-1.
  QString Get(int index) const;
  int GetCount() const { return int(items_.size()); }
  // The object; nullptr outside the range.
  TObject *GetObject(int index) const;
  // Every line followed by CR LF.
  QString GetTextStr() const;
  // The same without the CR LF after the last line.
  QString TextWithoutLastBreak() const;
  // The text as templates and prepared pages keep it: StoredLinesText (GetTextStr).
  QString StoredText() const;
  // Same as Insert.
  void Put(int index, const QString &s) { Insert(index, s); }
  // Ignored outside the range.
  void PutObject(int index, TObject *object);
  // Clears, then splits at CR, LF, CR LF and U+2028; a NUL character ends the text;
  // a break at the very end adds no empty line.
  void SetTextStr(const QString &text);
  // SetTextStr of text decoded from UTF-8, each line decoded by itself.
  void SetTextUtf8(std::string_view text);
  // SetTextStr of UTF-16 text held outside the list.
  void SetTextUtf16(std::u16string_view text);
  // SetTextUtf16 of a text known to hold no line break and no NUL: its one line,
  // or none for an empty text.
  void SetUnbrokenText(std::u16string_view text);
  int Add(const QString &s);
  int AddObject(const QString &s, TObject *object);
  void AddStrings(const TqlxWideStrings &source);
  void Clear() {
    // One by one: clearing the array at once runs its reallocation every time.
    while (!items_.isEmpty())
      items_.removeLast();
    joinedKnown_ = false;
  }
  // Raises EListError "List index out of bounds (<index>)" outside the range.
  void Delete(int index);
  // First line exactly equal (case-sensitive); -1 when none.
  int IndexOf(const QString &s) const;
  // Below Count: replaces the text of that line (its object stays); at Count:
  // appends; elsewhere raises EListError "Wide String Out of Bounds".
  void Insert(int index, const QString &s);
  void LoadFromFile(const QString &fileName);
  // The rest of the stream: UTF-16LE after an FF FE mark, otherwise 8-bit text in
  // the system code page.
  void LoadFromStream(TStream &stream);
  // Written to a temporary file and renamed over the target.
  void SaveToFile(const QString &fileName) const;
  // GetTextStr as UTF-16LE without a byte-order mark.
  void SaveToStream(TStream &stream) const;

  // The integer carried in a line's slot (paragraph flags, indexes); 0 outside the
  // range; setting outside the range is ignored.
  int GetTag(int index) const;
  void PutTag(int index, int tag);
  int AddTagged(const QString &s, int tag);

  // Property-style names of the same members.
  int Count() const { return GetCount(); }
  QString Strings(int index) const { return Get(index); }
  void SetStrings(int index, const QString &s) { Put(index, s); }
  TObject *Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject *object) { PutObject(index, object); }
  QString Text() const { return GetTextStr(); }
  void SetText(const QString &text) { SetTextStr(text); }

  // Template stream properties. Both exist only for a non-empty list.
  // "UTF8" (read and written): one UTF-8 byte string per line.
  bool HasStreamData() const { return !items_.empty(); }
  std::vector<AnsiString> WriteUTF8Property() const;
  void ReadUTF8Property(const std::vector<AnsiString> &lines);
  // "Strings" (read only, older templates): 8-bit values in the system code page
  // or wide values.
  using StreamedString = std::variant<AnsiString, QString>;
  void ReadStringsProperty(const std::vector<StreamedString> &lines);

protected:
  // To a wide or an 8-bit string list by the typed rules above; otherwise the
  // platform's assignment error.
  void AssignTo(TPersistent *dest) override;

private:
  struct Item {
    QString text;
    TObject *object = nullptr;
    int tag = 0;
  };
  void AppendItems(const QVarLengthArray<Item, 1> &items);

  // Most texts have one line, which is then kept without a separate allocation.
  QVarLengthArray<Item, 1> items_;
  // GetTextStr's text while the lines stay as they are: text objects ask for
  // it several times per printed row, and set it back as it was.
  mutable QString joined_;
  mutable bool joinedKnown_ = false;
};

// Sets list's text from the rest of stream read as UTF-16LE without a byte-order
// mark (an odd last byte is ignored).
void LoadUTF16Text(TqlxWideStrings &list, TStream &stream);

// The text of lines, each followed by CR LF, as a stored attribute value: without
// the last CR LF, except when the last of several lines is empty, which reading
// the text back as lines would otherwise drop.
QString StoredLinesText(QString text);
