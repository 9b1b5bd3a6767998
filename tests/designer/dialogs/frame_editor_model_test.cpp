// The frame editor's working frame: what the buttons do to which lines, the
// width taken only once its text is a number, and the caller's frame left
// alone until it takes the result.
#include "designer/dialogs/frame_editor_model.h"

#include <gtest/gtest.h>

namespace {

// Each test hands a TqlxFrame to a model, drives the model's setters and reads the edited copy
// back through Frame(). The item chosen with SetCurrentItem decides which of the four lines a
// later colour, style or width reaches, so it has to be set first. Choosing an item is not always
// neutral: fliAll by itself rewrites the other three lines from the left one.
TEST(FrameEditorModel, TheCurrentLineTakesColourStyleAndWidth) {
  struct Case {
    const char *name;
    TqlxFrameLineItem item;
    // The lines that change, left, top, right, bottom.
    bool changed[4];
  };
  const Case cases[] = {
      {"All", fliAll, {true, true, true, true}},
      {"Left", fliLeft, {true, false, false, false}},
      {"Top", fliTop, {false, true, false, false}},
      {"Right", fliRight, {false, false, true, false}},
      {"Bottom", fliBottom, {false, false, false, true}},
  };
  for (const Case &c : cases) {
    TqlxFrame frame;
    TqlxFrameEditorModel model(frame);
    model.SetCurrentItem(c.item);
    model.SetColor(clRed);
    // The comma is taken as a decimal separator here, and "0.5" with a point is accepted further
    // down. Both 2.5 and 0.5 have exact binary values, so the widths can be compared with
    // EXPECT_EQ.
    EXPECT_TRUE(model.SetWidthText("2,5"));
    model.SetStyle(fsDash);
    const TqlxFrame &edited = model.Frame();
    // The order must match Case::changed: left, top, right, bottom.
    const TqlxFrameLine *lines[4] = {edited.LeftLine(), edited.TopLine(), edited.RightLine(), edited.BottomLine()};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i]->Color(), c.changed[i] ? clRed : clBlack) << c.name << " line " << i;
      EXPECT_EQ(lines[i]->Width(), c.changed[i] ? 2.5 : 1) << c.name << " line " << i;
      EXPECT_EQ(lines[i]->Style(), c.changed[i] ? fsDash : fsSolid) << c.name << " line " << i;
    }
    // The caller's frame is untouched until it takes the result.
    EXPECT_EQ(frame.LeftLine()->Color(), clBlack) << c.name;
    EXPECT_EQ(frame.TopLine()->Width(), 1) << c.name;
  }
}

TEST(FrameEditorModel, SidesShadowAndWidthTexts) {
  TqlxFrame frame;
  frame.SetTyp({ftLeft});
  // Only the top line gets this width, so the "3" read after switching to fliTop shows that
  // WidthText follows the current item.
  frame.TopLine()->SetWidth(3);
  TqlxFrameEditorModel model(frame);
  EXPECT_EQ(model.CurrentItem(), fliLeft);
  model.SetSide(ftTop, true);
  model.SetSide(ftLeft, false);
  EXPECT_EQ(model.Frame().Typ(), TqlxFrameTypes{ftTop});
  model.SetAllSides(true);
  EXPECT_EQ(model.Frame().Typ(), (TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}));
  model.SetAllSides(false);
  EXPECT_EQ(model.Frame().Typ(), TqlxFrameTypes{});

  // A width typed half-way changes nothing and raises nothing.
  model.SetCurrentItem(fliTop);
  EXPECT_EQ(model.WidthText(), "3");
  for (const char *partial : {"", "-", "abc", "1,5x"})
    EXPECT_FALSE(model.SetWidthText(partial)) << partial;
  // Still 3 after four refused texts, "1,5x" among them, so a number at the start is not stored on
  // its own.
  EXPECT_EQ(model.Frame().TopLine()->Width(), 3);
  EXPECT_TRUE(model.SetWidthText("0.5"));
  EXPECT_EQ(model.Frame().TopLine()->Width(), 0.5);

  model.SetShadow(true);
  model.SetShadowColor(clBlue);
  EXPECT_FALSE(model.SetShadowWidthText("x"));
  EXPECT_TRUE(model.SetShadowWidthText("6"));
  EXPECT_TRUE(model.Frame().DropShadow());
  EXPECT_EQ(model.Frame().ShadowColor(), clBlue);
  EXPECT_EQ(model.ShadowWidthText(), "6");
  EXPECT_EQ(TqlxFrameEditorModel::WidthChoices().first(), "0,1");
  EXPECT_EQ(TqlxFrameEditorModel::WidthChoices().last(), "10");
}

TEST(FrameEditorModel, ChoosingAllGivesEveryLineTheLookOfTheLeftLine) {
  TqlxFrame frame;
  frame.LeftLine()->SetColor(clGreen);
  frame.LeftLine()->SetWidth(2);
  // The bottom line starts red with the default width, so the test covers a line with a look of
  // its own as well as untouched ones.
  frame.BottomLine()->SetColor(clRed);
  TqlxFrameEditorModel model(frame);
  model.SetCurrentItem(fliAll);
  // No setter runs after SetCurrentItem(fliAll): the choice alone must have copied green and 2.
  for (const TqlxFrameLine *line : {model.Frame().TopLine(), model.Frame().RightLine(), model.Frame().BottomLine()}) {
    EXPECT_EQ(line->Color(), clGreen);
    EXPECT_EQ(line->Width(), 2);
  }
}

} // namespace
