// The alignment palette: every command lines the selection up with its first
// object (or spaces it, or centres it in its band); objects protected against
// moving or sizing stay as they are. One command is one change.
#pragma once

class TqlxDesignerController;

enum TqlxAlignCommand {
  acAlignLefts, acAlignHCenters, acAlignRights, acAlignTops, acAlignVCenters, acAlignBottoms,
  acSpaceHorizontally, acSpaceVertically, acCenterHInBand, acCenterVInBand, acSameWidth, acSameHeight
};

// How many selected objects the command needs.
int AlignCommandNeeds(TqlxAlignCommand command);
// Whether the command can act: a page shows and enough objects are selected.
bool AlignCommandEnabled(TqlxDesignerController &designer, TqlxAlignCommand command);
// False (and nothing changed) when the command cannot act.
bool RunAlignCommand(TqlxDesignerController &designer, TqlxAlignCommand command);
