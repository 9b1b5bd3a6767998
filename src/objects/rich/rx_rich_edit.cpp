// Metadata of the rich edit control.
#include "objects/rich/rx_rich_edit.h"

#include "platform/rtl/property_metadata.h"

const TClassInfo &TRxRichEdit::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRxRichEdit, TPersistent>("TRxRichEdit").Abstract();
  return info;
}
