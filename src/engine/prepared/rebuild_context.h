// What rebuilding pages learns and keeps from page to page (preview_pages.h):
// each thread that rebuilds pages has its own.
#pragma once

#include "engine/prepared/preview_pages.h"
#include "platform/rtl/streams.h"
#include "report/components/xml_serializer.h"
#include "report/text/draw_text.h"

#include <functional>
#include <string_view>
#include <unordered_map>

struct TqlxPreviewPages::TRebuildContext {
  // Looked up by the alias as the element names it, without a copy, once for
  // every object of every page: aliases are a few bytes ("m12"), which FNV-1a
  // hashes inline in fewer steps than the library's general string hash.
  struct TAliasHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view alias) const {
      std::size_t hash = 14695981039346656037ull;
      for (const char c : alias)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      return hash;
    }
  };
  std::unordered_map<AnsiString, TRebuildSource, TAliasHash, std::equal_to<>> sources;
  std::unordered_map<const TqlxReportPage *, AnsiString> sourcePageCopies;
  // One reader for every page rebuilt, so that what it learns of each class's
  // attributes (their routes and last values) serves all the pages.
  TqlxXMLSerializer reader;
  // The same for the page objects, read from their source page's copy.
  TMemoryStream pageCopy;
  TqlxXMLSerializer pageReader{&pageCopy};
  // The text renderer of the thread that rebuilds pages ahead of an export.
  TqlxDrawText renderer;
};
