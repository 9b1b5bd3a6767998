// Finding the report hooks of a component.
#include "report/data/report_hooks.h"

#include "report/data/owner_report_interface.h"

IqlxReportHooks *ReportHooks(const TComponent *component) { return OwnerReportInterface<IqlxReportHooks>(component); }
