// What rebuilding pages learns and keeps from page to page (preview_pages.h):
// each thread that rebuilds pages has its own.
#pragma once

#include "engine/prepared/preview_pages.h"
#include "report/components/xml_serializer.h"
#include "report/text/draw_text.h"

#include <unordered_map>

struct TqlxPreviewPages::TRebuildContext {
  std::unordered_map<AnsiString, TRebuildSource> sources;
  std::unordered_map<const TqlxReportPage *, AnsiString> sourcePageCopies;
  // One reader for every page rebuilt, so that what it learns of each class's
  // attributes (their routes and last values) serves all the pages.
  TqlxXMLSerializer reader;
  // The text renderer of the thread that rebuilds pages ahead of an export.
  TqlxDrawText renderer;
};
