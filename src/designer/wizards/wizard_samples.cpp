// The report wizard's preview samples.
#include "designer/wizards/wizard_samples.h"

#include "report/objects/styles.h"

namespace {

// Builds the wizard's preview pictures as text objects. StyleSample and LayoutSample describe each
// text as a TSampleText with bounds, wording, style name and alignment, and Make turns these into
// TqlxMemoView objects in the same order. Make sets only the style names; ApplySampleStyle later
// looks them up in a style set, so a name used here needs a matching item there to change its
// look.
struct TSampleText {
  double left, top, width, height;
  const char *text;
  const char *style;
  TqlxHAlign hAlign = haLeft;
  TqlxVAlign vAlign = vaTop;
};

TqlxWizardSample Make(const std::vector<TSampleText> &texts) {
  TqlxWizardSample sample;
  for (const TSampleText &t : texts) {
    // Created without a parent, so the unique_ptr in the sample is the owner.
    auto memo = std::make_unique<TqlxMemoView>(nullptr);
    memo->SetBounds(t.left, t.top, t.width, t.height);
    memo->SetText(QString::fromUtf8(t.text));
    memo->SetStyle(QString::fromLatin1(t.style));
    memo->SetHAlign(t.hAlign);
    memo->SetVAlign(t.vAlign);
    sample.push_back(std::move(memo));
  }
  return sample;
}

// Paired with Addresses by index; the tabular layout reads six of each, so both arrays need at
// least six entries.
const char *const Companies[] = {"Action Club", "Action Diver Supply", "Adventure Undersea",
                                 "Blue Jack Aqua Center", "Blue Sports", "Cayman Divers World"};
const char *const Addresses[] = {"PO Box 5451-F", "Blue Spar Box #3", "PO Box 744",
                                 "23-738 Paddington Lane", "203 12th Ave. Box 746", "PO Box 541"};

} // namespace

TqlxWizardSample StyleSample() {
  std::vector<TSampleText> texts = {
      {0, 0, 439.65, 26, "Customers", "Title", haCenter, vaCenter},
      {0, 36, 253, 20, "", "Header line"},
      {0, 36, 126.97, 20, "Company", "Header"},
      {137.75, 36, 126.20, 20, "Address", "Header"},
      {0, 60.47, 264.57, 26.46, "Action Club", "Group header", haLeft, vaCenter},
  };
  for (int row = 0; row < 3; ++row) {
    // Rows start at 92, 112 and 132; the last ends at 152, just above the footer at 157.98.
    texts.push_back({0, 92.0 + 20 * row, 126.97, 20, Companies[row], "Data"});
    texts.push_back({137.75, 92.0 + 20 * row, 126.20, 20, Addresses[row], "Data"});
  }
  texts.push_back({0, 157.98, 264.47, 18, "Count: 3", "Group footer"});
  return Make(texts);
}

TqlxWizardSample LayoutSample(bool tabular) {
  std::vector<TSampleText> texts = {{0, 0, 338.11, 22.68, "Report", "Title", haCenter, vaCenter}};
  if (tabular) {
    texts.push_back({0, 26.46, 151.18, 22.68, "Company", "Header"});
    texts.push_back({151.18, 26.46, 139.84, 22.68, "Address", "Header"});
    for (int row = 0; row < 6; ++row) {
      texts.push_back({0, 49.13 + 18.90 * row, 151.18, 18.90, Companies[row], "Data"});
      texts.push_back({151.18, 49.13 + 18.90 * row, 139.84, 18.90, Addresses[row], "Data"});
    }
    return Make(texts);
  }
  const char *const phones[] = {"401-609-7623", "808-555-0269"};
  const char *const faxes[] = {"401-609-9403", "808-555-0278"};
  double top = 30;
  for (int record = 0; record < 2; ++record) {
    const char *values[] = {Companies[record], Addresses[record], phones[record], faxes[record]};
    const char *labels[] = {"Company", "Address", "Phone", "FAX"};
    for (int i = 0; i < 4; ++i) {
      texts.push_back({0, top, 64, 18.90, labels[i], "Header"});
      // The company and address values get the wider box, the two numbers the narrower one.
      texts.push_back({82.90, top, i < 2 ? 225.0 : 114.0, 18.90, values[i], "Data"});
      top += 18.90;
    }
    // Leaves one empty line between records: four lines and the gap take 94.50, so the second
    // record starts at 124.50.
    top += 18.90;
  }
  return Make(texts);
}

void ApplySampleStyle(TqlxWizardSample &sample, const TqlxStyles *style) {
  if (!style)
    return;
  // An object without a matching item is not touched, so it keeps the look an earlier call gave
  // it.
  for (auto &memo : sample)
    if (TqlxStyleItem *item = style->Find(memo->Style()))
      memo->ApplyStyleItem(item);
}
