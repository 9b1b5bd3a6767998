// Drawing the object inspector's grid: names, expand boxes and values of the
// visible rows, placed by the model's geometry.
#pragma once

class QColor;
class QPainter;
class TqlxInspectorModel;

void PaintInspectorGrid(QPainter &painter, TqlxInspectorModel &model, const QColor &background);
