// The pictures of the model's cursors, drawn as 16 x 16 XPM: "#" black
// outline, "o" white fill, "." transparent.
#include "report/data/model_cursors.h"

#include "platform/forms/screen_cursors.h"

namespace {

// Gives the report model three cursors of its own. Each picture is an array of XPM lines with
// static storage, so the pointers RegisterModelCursors hands to the cursor table stay valid for
// the whole run. The first string gives width, height, colours and characters per pixel: "16 16 3
// 1" calls for three colour lines and then 16 rows of 16 characters.
const char *const kHandCursor[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    ".....##.........",
    "....#oo#........",
    "....#oo#........",
    "....#oo#........",
    "....#oo###......",
    "....#oo#oo###...",
    ".##.#oo#oo#oo##.",
    "#oo##oo#oo#oo#o#",
    "#ooo#oooooooooo#",
    ".#oo#oooooooooo#",
    "..#ooooooooooo#.",
    "..#ooooooooooo#.",
    "...#ooooooooo#..",
    "...#oooooooo#...",
    "....#ooooooo#...",
    "....#########...",
};

const char *const kZoomCursor[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "....#####.......",
    "..##ooooo##.....",
    ".#ooooooooo#....",
    ".#ooooooooo#....",
    "#ooooooooooo#...",
    "#ooooooooooo#...",
    "#ooooooooooo#...",
    "#ooooooooooo#...",
    "#ooooooooooo#...",
    ".#ooooooooo#....",
    ".#ooooooooo##...",
    "..##ooooo####...",
    "....#####..###..",
    "............###.",
    ".............###",
    "..............##",
};

const char *const kFormatCursor[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "o c #FFFFFF",
    "......###.......",
    ".....#ooo#......",
    ".....#ooo#......",
    ".....#ooo#......",
    ".....#ooo#......",
    ".....#ooo#......",
    "....#######.....",
    "....#ooooo#.....",
    "....#######.....",
    "...#########....",
    "...#########....",
    "...#########....",
    "...#########....",
    "....#######.....",
    ".....#####......",
    "......###.......",
};

} // namespace

// The two numbers after a picture are its hot spot, column first, counted from zero at the top
// left, and must move with the drawing. The lens spans columns and rows 0 to 12, hence 6, 6; the
// brush ends in columns 6 to 8 of row 15, hence 7, 15.
void RegisterModelCursors() {
  SetScreenCursor(crHand, {kHandCursor, 5, 0});    // the fingertip
  SetScreenCursor(crZoom, {kZoomCursor, 6, 6});    // the middle of the lens
  SetScreenCursor(crFormat, {kFormatCursor, 7, 15}); // the tip of the bristles
}
