// What the memo dialog's buttons insert into the text: an expression between
// the object's delimiters and a formatting tag inside the expression the caret
// stands behind.
#pragma once

#include "designer/dialogs/text_insertion.h"

#include <QString>

// The expression between the two halves of delimiters ("[,]": "[" and "]"),
// split at the first ","; a single reference in angle brackets ("<DS."F">")
// loses its brackets, an expression with more than one keeps them. Blanks
// around the expression go; a blank expression gives nothing to insert.
QString DelimitedExpression(const QString &expression, const QString &delimiters);
// Inserts tag at the caret; a caret right behind "]" first steps inside it.
void InsertFormattingTag(TqlxTextSelection &edit, const QString &tag);
