// TqlxXMLElementSource: the elements of one XML tree in document order, as
// start and end events, read from an existing TqlxXMLItem tree or straight from
// a TqlxXMLReader without building one.
#pragma once

#include "platform/rtl/types.h"

#include <string_view>
#include <vector>

class TqlxXMLItem;
class TqlxXMLReader;

class TqlxXMLElementSource {
public:
  enum TEvent { kStart, kEnd, kDone };

  virtual ~TqlxXMLElementSource() = default;
  // kStart: Name and Text describe the element until the next call. kEnd closes
  // the innermost started element; kDone follows the tree's last kEnd.
  virtual TEvent Next() = 0;
  std::string_view Name() const { return name_; }
  // The raw attribute text, values escaped, without an ld="0" mark.
  std::string_view Text() const { return text_; }

protected:
  std::string_view name_;
  std::string_view text_;
};

class TqlxXMLItemSource : public TqlxXMLElementSource {
public:
  explicit TqlxXMLItemSource(const TqlxXMLItem *root) : root_(root) {}
  TEvent Next() override;

private:
  struct Open {
    const TqlxXMLItem *item;
    int next;
  };
  const TqlxXMLItem *root_;
  bool started_ = false;
  std::vector<Open> open_;
};

// Reads as a full document load would: an ld="0" mark is dropped and the
// element read whole; data ending before any element gives one empty element,
// as the document's root then stays.
class TqlxXMLReaderSource : public TqlxXMLElementSource {
public:
  // Begins the tree at the reader's position.
  explicit TqlxXMLReaderSource(TqlxXMLReader &reader);
  TEvent Next() override;

private:
  TqlxXMLReader &reader_;
  bool started_ = false;
  bool emptyRoot_ = false;
  AnsiString unmarked_;
};
