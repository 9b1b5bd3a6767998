// IqlxReportServices: what the object tree and the serializer need of the
// report document (TqlxReport implements it beside its component class), so
// that the lower layers reach the report without knowing its class.
#pragma once

#include <QString>

class TPersistent;
class TStringList;
class TqlxXMLSerializer;

class IqlxReportServices {
public:
  virtual ~IqlxReportServices() = default;

  // The report's error list (sorted, duplicates ignored); template loads append
  // their serializer's error lines to it.
  virtual TStringList &Errors() = 0;
  // The engine option ThreadSafeMode: template reads then hold the global model lock.
  virtual bool ThreadSafeMode() const = 0;
  // The serializer of the template load running in this report, through which
  // the report's own stored lists resolve their references; nullptr outside a load.
  virtual TqlxXMLSerializer *LoadingSerializer() const = 0;
  virtual void SetLoadingSerializer(TqlxXMLSerializer *serializer) = 0;
  // The ancestor lookup of the serializer while the report is saved: the object
  // of that name in the parent template; nullptr when there is none.
  virtual TPersistent *GetAncestor(const QString &name) = 0;
};
