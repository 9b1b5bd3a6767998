// Shared set-up of the text layout tests: a renderer measuring with fixed
// advances, a 12-point font (100 measuring pixels, 50 per character, 16 device
// pixels at 96 dpi) and the options a case needs.
#pragma once

#include "platform/graphics/graphics_objects.h"
#include "report/text/draw_text.h"
#include "report/text/fixed_text_metrics.h"
#include "support/qt_print.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Readable texts in failure messages of the layout tests.

struct TLayoutCase {
  bool wordWrap = true;
  bool tags = false;
  int rotation = 0;
  bool wysiwyg = true;
  bool clipped = false;
  bool wordBreak = false;
  bool rtl = false;
  double lineSpacing = 0;
  double charSpacing = 0;
  double paragraphGap = 0;
  TRect layoutRect = Rect(0, 0, 80, 100);
  TRect drawRect = Rect(0, 0, 80, 100);
  double horzScale = 1;
  double vertScale = 1;
  double printerScale = 1;
};

class TLayoutFixture {
public:
  TLayoutFixture() {
    auto fixed = std::make_unique<TFixedTextMetrics>();
    metrics = fixed.get();
    renderer = std::make_unique<TqlxDrawText>(std::move(fixed));
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(12);
    font.SetColor(clBlack);
  }

  // Lays text out (lines separated by "\n") with the case's settings.
  void Layout(const QString &text, const TLayoutCase &c = {}) {
    renderer->SetFont(font);
    renderer->SetLayoutOptions(c.wordWrap, c.tags, c.rotation, c.wysiwyg, c.clipped, c.wordBreak, c.rtl);
    renderer->SetSpacing(c.lineSpacing, c.charSpacing, c.paragraphGap);
    renderer->SetGeometry(c.layoutRect, c.drawRect, c.horzScale, c.vertScale, c.printerScale);
    TqlxWideStrings lines;
    for (const QString &line : text.split('\n'))
      lines.Add(line);
    if (text.isNull())
      lines.Clear();
    renderer->LayoutText(lines);
  }

  QStringList Lines() const {
    QStringList result;
    for (int i = 0; i < renderer->Lines().Count(); ++i)
      result << renderer->Lines().Get(i);
    return result;
  }

  std::vector<int> Flags() const {
    std::vector<int> result;
    for (int i = 0; i < renderer->Lines().Count(); ++i)
      result.push_back(renderer->Lines().GetTag(i));
    return result;
  }

  TFont font;
  TFixedTextMetrics *metrics = nullptr;
  std::unique_ptr<TqlxDrawText> renderer;
};
