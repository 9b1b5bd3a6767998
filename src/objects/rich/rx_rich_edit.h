// TRxRichEdit: the rich edit control of a rich text object as scripts see
// it; it holds the object's formatted text.
#pragma once

#include "platform/richtext/rich_text.h"
#include "platform/rtl/classes.h"

class TRxRichEdit : public TPersistent {
  QLX_CLASS_INFO(TRxRichEdit)
public:
  TRxRichEdit() = default;

  qlx::richtext::TRichText &Text() { return text_; }
  const qlx::richtext::TRichText &Text() const { return text_; }

private:
  qlx::richtext::TRichText text_;
};
