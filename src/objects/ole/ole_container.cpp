// The stand-in OLE container.
#include "objects/ole/ole_container.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

// Keeps an OLE container's bytes and decodes their cached picture whenever they are replaced,
// while operations that would need an OLE server throw EInvalidOperation.
const TClassInfo &TOleContainer::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TOleContainer, TPersistent>("TOleContainer").Abstract();
  return info;
}

QString TOleContainer::SetBytes(const QByteArray &bytes) {
  bytes_ = bytes;
  // Reset before the early return, so that empty bytes leave no picture of the previous object.
  presentation_ = {};
  if (bytes_.isEmpty())
    return {};
  QString error;
  presentation_ = qlx::ole::ReadPresentation(bytes_, error);
  return error;
}

void TOleContainer::InsertObjectDialog() {
  throw EInvalidOperation("Inserting OLE objects is not available on this platform");
}

void TOleContainer::DoVerb(int) { throw EInvalidOperation("Running OLE objects is not available on this platform"); }
