// The report wizard's preview samples: the text objects its layout and style
// steps draw, and a style set applied to them by their style names.
#pragma once

#include "report/objects/memo_view.h"

#include <memory>
#include <vector>

class TqlxStyles;

using TqlxWizardSample = std::vector<std::unique_ptr<TqlxMemoView>>;

// A titled list of customers with a group header and footer, styled by name.
TqlxWizardSample StyleSample();
// Six rows under column titles (tabular), or two records of label/value pairs.
TqlxWizardSample LayoutSample(bool tabular);
// Each object takes the set's item of its style name (the item missing: as it is).
void ApplySampleStyle(TqlxWizardSample &sample, const TqlxStyles *style);
