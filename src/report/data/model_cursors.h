// The report model's own cursors: a hand, a magnifier and a format brush.
#pragma once

// Puts the three into the screen's cursor table as crHand, crZoom and crFormat.
void RegisterModelCursors();
