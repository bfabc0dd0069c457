// Hover looks under a real pointer: the moves go to the palette's window as
// the window system delivers them, and the look must still be painted once
// Qt has passed the move on to the parents.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "AppTestSupport.h"
#include "WindowEvents.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "tools/UnitCanal.h"
#include "tools/UnitTools.h"
#include "ui/RowList.h"
#include "ui/Windows.h"

namespace rv {
namespace {

// The colour painted at the widget's point, as the screen would show it.
QColor PaintedAt(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  return QColor(window->grab().toImage().pixel(widget->mapTo(window, at)));
}

TEST(HoverLooks, AToolIconShowsItsHoverLookUnderThePointer) {
  FormTools->SelectTool(0);
  const ToolSlot* brush = FormTools->Slot(28);
  const ToolSlot* cursor = FormTools->Slot(0);
  ASSERT_TRUE(brush && cursor);
  QFrame* panel = FormTools->Panel(QStringLiteral("BasicTools"));
  test::MovePointer(panel, {1, 1});
  for (QPoint at : {QPoint(8, 8), QPoint(3, 12), QPoint(15, 0)}) {
    SCOPED_TRACE(at.x() * 100 + at.y());
    test::MovePointer(brush->Icon, at);
    EXPECT_EQ(brush->Frame->Pen(), HoverFramePen());
    EXPECT_EQ(brush->Frame->Fill(), HoverFrameFill());
    // The frame's outline shows around the icon.
    EXPECT_EQ(PaintedAt(brush->Frame, {0, 0}), HoverFramePen());
    EXPECT_EQ(PaintedAt(brush->Frame, {17, 9}), HoverFramePen());
  }
  // The selected tool keeps its look while hovered, the other icons lose theirs.
  test::MovePointer(cursor->Icon, {8, 8});
  EXPECT_EQ(PaintedAt(cursor->Frame, {0, 0}), SelectedFramePen());
  EXPECT_EQ(PaintedAt(brush->Frame, {0, 0}), NeutralFrameColor());
  // The bare background of the panel removes the hover look.
  test::MovePointer(brush->Icon, {8, 8});
  test::MovePointer(panel, {1, 1});
  EXPECT_EQ(PaintedAt(brush->Frame, {0, 0}), NeutralFrameColor());
}

TEST(HoverLooks, AChannelRowShowsItsHoverColourOverTheRowItsLabelAndItsRadio) {
  FormCanal->SelectChannel(0);
  const QColor grey = ui::PaletteGrey();
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  const QColor hover = ChannelHoverColor();
  // Far enough from the rows' grey to be seen.
  ASSERT_GT(std::abs(hover.value() - grey.value()), 24);
  QFrame* green = FormCanal->Row(2);
  const QPoint bare(176, 10);  // a point of the row outside its label
  struct Place {
    const char* what;
    QWidget* widget;
    QPoint at;
  };
  const Place places[] = {
      {"label", FormCanal->RowLabel(2), {20, 8}},
      {"row", green, bare},
      {"radio", FormCanal->Radio(2), {9, 9}},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.what);
    test::MovePointer(FormCanal->Row(0), {100, 10});
    EXPECT_EQ(PaintedAt(green, bare), grey);
    test::MovePointer(p.widget, p.at);
    EXPECT_EQ(PaintedAt(green, bare), hover);
    EXPECT_EQ(PaintedAt(FormCanal->Row(0), {176, 10}), highlight);  // the active row keeps its highlight
    EXPECT_EQ(PaintedAt(FormCanal->Row(1), {176, 10}), grey);
    EXPECT_EQ(FormCanal->ActiveChannel, 0);
  }
  // The column of radio buttons and the panel around the rows clear it.
  test::MovePointer(FormCanal->SelectCanalBox, {2, 2});
  EXPECT_EQ(PaintedAt(green, bare), grey);
  test::MovePointer(FormCanal->RowLabel(2), {20, 8});
  test::MovePointer(FormCanal, {2, 98});
  EXPECT_EQ(PaintedAt(green, bare), grey);
}

TEST(HoverLooks, HistoryAndMilestoneRowsShowTheirHoverColour) {
  FormHome->OpenDroppedFiles({test::WriteImage(QStringLiteral("hover.png"), test::Pattern(30, 20))});
  test::CommitChange(QStringLiteral("Negatyw"), MakePixel(1, 2, 3));
  FormMil->AddMilestone(FormImageHome->HomeImage.BackupImage, QStringLiteral("Drugi"), 30, 20);
  ASSERT_EQ(FormHistory->Count(), 2);
  ASSERT_EQ(FormMil->Count(), 2);
  ui::ListRow* first = FormHistory->Entries[0].RowBox;  // not the current row
  const QPoint bare(200, 10);
  for (QWidget* part : {static_cast<QWidget*>(first->TitleLabel()), static_cast<QWidget*>(first->Thumb()),
                        static_cast<QWidget*>(first)}) {
    SCOPED_TRACE(part->metaObject()->className());
    test::MovePointer(FormHistory->PanelHistory, {1, 1});
    EXPECT_EQ(PaintedAt(first, bare), ui::PaletteGrey());
    test::MovePointer(part, part == first ? bare : QPoint(5, 5));
    EXPECT_EQ(PaintedAt(first, bare), HoverRowColor());
  }
  ui::ListRow* mil = FormMil->Milestones[1].TitleRow;
  test::MovePointer(FormMil->PanelMil, {1, 1});
  test::MovePointer(mil->TitleLabel(), {5, 5});
  EXPECT_EQ(PaintedAt(mil, bare), HoverRowColor());
  test::MovePointer(FormMil->BoxMil->Content(), {1, 10});  // left of the rows
  EXPECT_EQ(PaintedAt(mil, bare), ui::PaletteGrey());
}

}  // namespace
}  // namespace rv
