// Painting the owner-drawn parts of property editors: the value cell and the
// entries of the drop-down list, with the sample (a colour swatch) the editor
// asks for beside the text.
#pragma once

class QColor;
class QPainter;
class QRect;
class TqlxPropertyEditor;

// The value text after room for the sample, and the value's sample.
void PaintPropertyValue(QPainter &painter, const TqlxPropertyEditor &editor, const QRect &cell);
// Entry index of the editor's Values on the list's background, with its sample.
void PaintPropertyListItem(QPainter &painter, const TqlxPropertyEditor &editor, int index, const QRect &item,
                           const QColor &background);
