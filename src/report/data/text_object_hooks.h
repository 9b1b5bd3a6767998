// IqlxTextObjectHooks: what text objects need of their report beyond the
// run-time hooks: the report's own text renderer, its style set and the
// script variable that holds the value of the object being printed. A report
// implements it beside IqlxReportHooks; objects find it through their
// OwnerReport, so this layer need not know the report's class. In a report
// without it, text objects use the shared renderer, apply no style items and
// set no script variable.
#pragma once

#include "platform/rtl/variant.h"

#include <QString>

class TComponent;
class TqlxDrawText;
class TqlxStyles;

class IqlxTextObjectHooks {
public:
  virtual ~IqlxTextObjectHooks() = default;

  // The report's renderer; text objects of the report measure and draw with it.
  virtual TqlxDrawText &DrawText() = 0;
  // The report's style set.
  virtual TqlxStyles &Styles() = 0;
  // Sets a variable of the report's script (created when missing).
  virtual void SetScriptVariable(const QString &name, const Variant &value) = 0;
};

// The text-object hooks of component's report (the component itself when it is
// a report); nullptr outside a report or for a report without them.
IqlxTextObjectHooks *TextObjectHooks(const TComponent *component);
