// IqlxReportRunTime: what the report document asks of its run-time machinery
// (the script with its expression evaluation), which lives in a higher layer
// and is handed to the report by its creator.
#pragma once

#include "platform/rtl/variant.h"

#include <QString>

class TqlxComponent;

class IqlxReportRunTime {
public:
  virtual ~IqlxReportRunTime() = default;
  // Evaluates an expression of the report's script; errors raise.
  virtual Variant Calc(const QString &expression) = 0;
  // Makes object the value of the script variable "Self".
  virtual void SetSelfObject(TqlxComponent *object) = 0;
  // Sets a variable of the script, creating it when missing.
  virtual void SetVariable(const QString &name, const Variant &value) = 0;
};
