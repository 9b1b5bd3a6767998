// TqlxXMLDocument: the report model's XML document (templates, prepared reports,
// variables, style sheets, string tables) with partial loading and swapping of
// subtrees out of memory.
//
// Deferred elements keep only their name and attribute text in memory; their
// children live in one of three places, and each element remembers which:
// - the load source: the stream a partial load read from, handed over to the
//   document and only ever read (elements marked ld="0" stay there);
// - the swap file: a temporary file the document creates on the first
//   SwapOutItem and deletes again; swapped-out elements are appended to it;
// - the element itself, holding its subtree as XML text, when the document
//   swaps in memory: a small fraction of what the subtree's elements take.
// Writing a document over the file it was partially loaded from is safe only
// through SaveToFile (write to a sibling, then rename): opening that file for
// writing first would destroy the deferred elements.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "report/xml/xml_element_source.h"
#include "report/xml/xml_item.h"
#include "report/xml/xml_writer.h"

#include <QString>
#include <functional>
#include <memory>

class TqlxXMLDocument : private TqlxXMLDeferredSource {
public:
  TqlxXMLDocument();
  ~TqlxXMLDocument() override;
  TqlxXMLDocument(const TqlxXMLDocument &) = delete;
  TqlxXMLDocument &operator=(const TqlxXMLDocument &) = delete;

  TqlxXMLItem *Root() const { return root_.get(); }
  bool AutoIndent() const { return autoIndent_; }
  void SetAutoIndent(bool value) { autoIndent_ = value; }
  // Folder of the swap file; empty or not an existing folder means the system
  // temporary folder.
  const QString &TempDir() const { return tempDir_; }
  void SetTempDir(const QString &folder) { tempDir_ = folder; }
  // Whether SwapOutItem keeps subtrees as XML text in their elements instead
  // of writing them to the swap file (off by default).
  bool SwapInMemory() const { return swapInMemory_; }
  void SetSwapInMemory(bool value) { swapInMemory_ = value; }
  // The last load's header was version 1.0 without a standalone attribute.
  bool OldVersion() const { return oldVersion_; }

  // Clears the root's children and releases the swap streams.
  void Clear();
  // Reads the header and the first element into the root, the whole subtree;
  // the caller keeps the stream, which is left just after the last byte read.
  // Malformed data raises TqlxInvalidXMLException; the root may then be partly filled.
  void LoadFromStream(TStream &stream);
  // As above, taking the stream. With allowPartial, elements marked ld="0" are
  // deferred and the document keeps the stream as their load source until the
  // next load, Clear or destruction; otherwise, or when loading fails, the
  // stream is freed at once.
  void LoadFromStream(std::unique_ptr<TStream> stream, bool allowPartial);
  // The header, then the root tree; deferred elements are written complete.
  // Raises EInvalidOperation for a stream the document reads deferred elements from.
  void SaveToStream(TStream &stream);
  // Opens the file for reading and loads it partially; the file stays open as
  // the load source.
  void LoadFromFile(const QString &fileName);
  // Writes a sibling temporary file and renames it over fileName, so the target
  // (even the document's own load source) stays intact until the write succeeded.
  void SaveToFile(const QString &fileName);

  // Creates the swap file unless there is one. Raises EFCreateError when it cannot.
  void OpenSwapFile();
  // Deletes the swap file and frees the load source; deferred elements can no
  // longer be read back after this.
  void CloseSwapFile();
  // For a Loaded, Unloadable element: appends it with its subtree to the swap
  // file (or keeps that as its text, see SwapInMemory) and clears its
  // children. Does nothing for other elements.
  void SwapOutItem(TqlxXMLItem *element);
  // For a deferred element: reads its children back (its own Name and Text in
  // memory are kept) and makes it Loaded; it stays Unloadable. Does nothing for
  // other elements or when the element's stream is gone. A damaged stored copy
  // raises TqlxInvalidXMLException and leaves the element deferred.
  void ReloadItem(TqlxXMLItem *element);
  // For a deferred element: hands read its stored subtree as element events
  // (the element's own start first), read without building the subtree. False,
  // calling nothing, for any other element or when its stream is gone.
  bool ReadStoredCopy(const TqlxXMLItem &element, const std::function<void(TqlxXMLElementSource &)> &read);
  // Whether ReadStoredCopy reads element's copy from memory the element owns,
  // touching no stream of the document: threads may then read copies of
  // different elements at once.
  static bool StoredCopyInMemory(const TqlxXMLItem &element) {
    return element.Deferred() && element.swapPlace_ == TqlxXMLItem::TSwapPlace::Memory;
  }

private:
  bool ReadDeferred(TqlxXMLItem &element) override;
  void Load(TStream &stream, bool full);
  TStream *StreamOf(const TqlxXMLItem &element) const;
  // The stream the element's stored subtree is read from: its kept copy (in
  // kept) or StreamOf; nullptr when that is gone.
  TStream *StoredCopyStream(const TqlxXMLItem &element, std::unique_ptr<TMemoryStream> &kept) const;

  std::unique_ptr<TqlxXMLItem> root_;
  bool autoIndent_ = false;
  QString tempDir_;
  bool oldVersion_ = false;
  bool swapInMemory_ = false;
  std::unique_ptr<TStream> loadSource_;
  std::unique_ptr<TFileStream> swapFile_;
  QString swapFileName_;
};
