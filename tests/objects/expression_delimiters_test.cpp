// Expression delimiters of the text objects through writing and reading: a
// user who clears them turns expressions off, and a new object's "[,]" must
// not come back in their place and expand the text again.
#include "objects/rich/rich_view.h"
#include "report/components/xml_serializer.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct TDelimitersCase {
  const char *what;
  std::function<TqlxComponent *(TqlxReport &)> create;
  std::function<QString(TqlxComponent *)> get;
  std::function<void(TqlxComponent *, const QString &)> set;
};

template <class T> TDelimitersCase Case(const char *what) {
  return {what, [](TqlxReport &report) -> TqlxComponent * { return new T(&report); },
          [](TqlxComponent *object) { return static_cast<T *>(object)->ExpressionDelimiters(); },
          [](TqlxComponent *object, const QString &value) { static_cast<T *>(object)->SetExpressionDelimiters(value); }};
}

TEST(ExpressionDelimiters, EveryValueIncludingNoneSurvivesWritingAndReading) {
  const TDelimitersCase cases[] = {Case<TqlxMemoView>("text"), Case<TqlxDMPMemoView>("dot-matrix text"),
                                   Case<TqlxRichView>("rich text")};
  for (const TDelimitersCase &c : cases)
    for (const char *value : {"", "<%,%>", "[,]"}) {
      TqlxReport report;
      TqlxComponent *written = c.create(report);
      c.set(written, value);
      TqlxXMLSerializer serializer;
      const AnsiString attributes = serializer.PropsToXML(written);
      TqlxComponent *read = c.create(report);
      serializer.XMLToProps(attributes, read);
      EXPECT_EQ(c.get(read), QString(value)) << c.what << ": " << attributes;
    }
}

} // namespace
