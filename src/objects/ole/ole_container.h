// TOleContainer: what stands in for an OLE container. Embedded objects
// cannot be inserted, edited or activated on this platform; the container
// keeps the bytes a container saved (its storage format) unchanged, so that
// templates save them back byte for byte, and shows the object's cached
// presentation when the bytes hold one. The server's operations raise
// EInvalidOperation "... is not available on this platform".
#pragma once

#include "objects/ole/ole_presentation.h"
#include "platform/rtl/classes.h"

#include <QByteArray>

class TOleContainer : public TPersistent {
  QLX_CLASS_INFO(TOleContainer)
public:
  TOleContainer() = default;

  bool HasObject() const { return !bytes_.isEmpty(); }
  const QByteArray &Bytes() const { return bytes_; }
  // Takes the bytes and reads their presentation; returns the reason it could
  // not be read (empty when it could, or when there are no bytes).
  QString SetBytes(const QByteArray &bytes);
  void Clear() { SetBytes(QByteArray()); }
  const qlx::ole::TOlePresentation &Presentation() const { return presentation_; }

  // The server's operations.
  [[noreturn]] void InsertObjectDialog();
  [[noreturn]] void DoVerb(int verb);

private:
  QByteArray bytes_;
  qlx::ole::TOlePresentation presentation_;
};
