// The filter dialog from the keyboard and at a glance: the number fields, the
// page steps and groove clicks, "Domyślne", "Podgląd", the preview's
// proportions, Escape and the cancel image during a full run, the Tab order,
// and every dialog's layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include "app/StartUp.h"
#include "filters/FilterDialogs.h"
#include "history/UnitHistory.h"
#include "support/DialogTestSupport.h"
#include "support/FilterTestSupport.h"
#include "tools/UnitCanal.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/NumberField.h"
#include "ui/TrackBar.h"

namespace rv {
namespace {

using test::Noise;
using test::OpenDialog;
using test::OpenPicture;
using test::RunFull;
using test::SendMouse;

// Fixture shared by every test here, including the parameterised step and aspect suites, which
// derive from it so that they get the same setup and reset.
class DialogKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The windows are made once for the suite; FormHome stays set afterwards, so later suites
    // reuse them.
    if (!FormHome) CreateWindows(false);
  }
  void SetUp() override {
    // Tool colours and the selected channel carry over between tests, so each test starts from the
    // same ones.
    FormTools->ResetColors();
    FormCanal->SelectChannel(0);
  }
  void TearDown() override {
    // The next test finds every dialog as the program starts it.
    for (TFormFilter* d : FilterDialogs()) {
      d->hide();
      // Settings go back to the declaration's defaults; the combos, the Przezroczystosc bar and
      // Podglad are set apart, as the tests here change them too.
      d->ApplySettings(FilterSettings(d->Decl()));
      if (d->Tryb) d->Tryb->setCurrentIndex(0);
      if (d->TypeBox) d->TypeBox->setCurrentIndex(0);
      if (d->Przezroczystosc) d->Przezroczystosc->SetPosition(100);
      d->Podglad->setChecked(true);
    }
  }
};

// Keyboard tests need the dialog to be the active window, or key clicks and Tab moves may not
// reach its widgets.
void Activate(QWidget* w) {
  w->activateWindow();
  QApplication::setActiveWindow(w);
}

// Clicks into the field, selects what is there and types the text, then the key.
void TypeInto(ui::NumberField* f, const char* text, Qt::Key last = Qt::Key_Return) {
  QTest::mouseClick(f, Qt::LeftButton);
  // Ctrl+A selects the current text, so the typed text replaces it instead of being added to it.
  QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(f, QString::fromLatin1(text));
  QTest::keyClick(f, last);
}

// What the preview shows on the screen.
QImage Shown(const TFormFilter* d) { return d->ImageViewUser->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb Grey() { return ui::PaletteGrey().rgb(); }
QRgb Colour(Rgb c) { return qRgb(c.r, c.g, c.b); }

// Every pixel of the rectangle of the image has the colour.
bool AllOf(const QImage& img, const QRect& r, QRgb colour) {
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if ((img.pixel(x, y) & 0xFFFFFFu) != (colour & 0xFFFFFFu)) return false;
  return true;
}

TEST_F(DialogKeysTest, TypedValueSetsTheLinkedBarsAndRunsOnePreview) {
  OpenPicture(Noise(500, 300, 1));
  const int entries = FormHistory->Count();
  OpenDialog(FormContrast, [&](TFormFilter* d) {
    Activate(d);
    int runs = d->PreviewRuns();
    // CanalR, CanalG and CanalB are linked: typing 173 into the G field must move all three bars
    // and all three fields.
    TypeInto(d->ValueField("CanalG"), "173");
    for (const char* bar : {"CanalR", "CanalG", "CanalB"}) {
      EXPECT_EQ(d->Bar(bar)->Position(), 173) << bar;
      EXPECT_EQ(d->ValueField(bar)->text(), "173") << bar;
    }
    EXPECT_EQ(d->PreviewRuns(), runs + 1);
    // One named channel is enough for the reference run, as the linked bars carry the same value.
    EXPECT_EQ(d->ImageViewUser->Picture(),
              RunFull(test::Run("Contrast", {{"CanalR", 173}}), d->ImageBuf->Picture()));
    // Enter in the field set the value; it did not press OK.
    EXPECT_TRUE(d->isVisible());
    // An unchanged history count shows nothing was applied to the picture.
    EXPECT_EQ(FormHistory->Count(), entries);

    // Out of the range: clamped to it.
    TypeInto(d->ValueField("CanalR"), "300");
    // 300 is past the bar's top of 255 and is clamped, and the linked B bar follows with the
    // clamped value.
    EXPECT_EQ(d->Bar("CanalB")->Position(), 255);
    EXPECT_EQ(d->ValueField("CanalR")->text(), "255");
    TypeInto(d->ValueField("TolerancjaB"), "-20");
    EXPECT_EQ(d->Bar("TolerancjaR")->Position(), 0);
    EXPECT_EQ(d->ValueField("TolerancjaB")->text(), "0");

    // Not a number: the field shows the bar again and nothing runs.
    runs = d->PreviewRuns();
    // A lone minus sign does not parse, so the field shows the bar's current 0 again and no
    // preview runs.
    TypeInto(d->ValueField("TolerancjaG"), "-");
    EXPECT_EQ(d->ValueField("TolerancjaG")->text(), "0");
    EXPECT_EQ(d->PreviewRuns(), runs);
    // Letters are not taken at all.
    TypeInto(d->ValueField("TolerancjaG"), "4x2");
    EXPECT_EQ(d->Bar("TolerancjaG")->Position(), 42);

    // Leaving the field with Tab sets the value too.
    TypeInto(d->ValueField("TolerancjaR"), "90", Qt::Key_Tab);
    EXPECT_EQ(d->Bar("TolerancjaB")->Position(), 90);
    // Tab after the value moves focus to the next stop in the Tab order, the TolerancjaG bar.
    EXPECT_EQ(QApplication::focusWidget(), d->Bar("TolerancjaG"));

    // Up and Down in a field step the bar by one, PageUp by its page.
    ui::NumberField* t = d->PrzezroczystoscField;
    // Przezroczystosc starts at 100 from TearDown: Down gives 99, PageDown takes a page of 10 to
    // 89, and Up gives 90.
    QTest::mouseClick(t, Qt::LeftButton);
    QTest::keyClick(t, Qt::Key_Down);
    EXPECT_EQ(d->Przezroczystosc->Position(), 99);
    QTest::keyClick(t, Qt::Key_PageDown);
    EXPECT_EQ(d->Przezroczystosc->Position(), 89);
    QTest::keyClick(t, Qt::Key_Up);
    EXPECT_EQ(t->text(), "90");

    // A number typed on a bar starts in its field; Enter sets it.
    d->Przezroczystosc->setFocus();
    // A digit typed on a focused bar moves focus to its field with that digit, and the bar stays
    // at 90 until Enter sets 35.
    QTest::keyClick(d->Przezroczystosc, '3');
    EXPECT_EQ(QApplication::focusWidget(), t);
    QTest::keyClick(t, '5');
    EXPECT_EQ(d->Przezroczystosc->Position(), 90);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d->Przezroczystosc->Position(), 35);
    EXPECT_TRUE(d->isVisible());
    d->CancelFilterDialog();
  });
}

// The wide range of "Przesunięcie" on a 6000-pixel-wide picture.
TEST_F(DialogKeysTest, ShiftReachesAFarValueByPagesAndByTyping) {
  OpenPicture(Bitmap(6000, 40, MakePixel(1, 2, 3)));
  OpenDialog(FormShift, [&](TFormFilter* d) {
    Activate(d);
    // The PosX range follows the picture width, -6000 to 6000, so a page is a tenth of 12000:
    // three PageDowns from 0 give -3600.
    ui::TrackBar* x = d->Bar("PosX");
    ASSERT_EQ(x->Min(), -6000);
    ASSERT_EQ(x->Max(), 6000);
    x->setFocus();
    for (int i = 0; i < 3; ++i) QTest::keyClick(x, Qt::Key_PageDown);
    EXPECT_EQ(x->Position(), -3600);
    TypeInto(d->ValueField("PosX"), "-4500");
    EXPECT_EQ(x->Position(), -4500);
    // PosY's range follows the 40-pixel height, so -4500 is clamped to the bar's minimum of -40.
    TypeInto(d->ValueField("PosY"), "-4500");
    EXPECT_EQ(d->Bar("PosY")->Position(), -40);
    d->CancelFilterDialog();
  });
}

// One key press on one bar of the gradient dialog, with the expected range, start and end
// position.
struct StepCase {
  const char* bar;
  int min, max;  // the range, as the dialog has it on a 500 x 300 picture
  int start;
  Qt::Key key;
  int after;
};

// Parameterised over StepCase, with the fixture's setup and reset for each case.
class StepTest : public DialogKeysTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, KeyOnTheBar) {
  const StepCase c = GetParam();
  OpenPicture(Noise(500, 300, 2));
  OpenDialog(FormGradientPoint, [&](TFormFilter* d) {
    Activate(d);
    ui::TrackBar* bar = d->Bar(c.bar);
    ASSERT_EQ(bar->Min(), c.min);
    ASSERT_EQ(bar->Max(), c.max);
    // The start is set before focus and before the run count is read, so only the key press itself
    // is counted.
    bar->SetPosition(c.start);
    bar->setFocus();
    const int runs = d->PreviewRuns();
    QTest::keyClick(bar, c.key);
    EXPECT_EQ(bar->Position(), c.after);
    EXPECT_EQ(d->ValueField(c.bar)->text(), QString::number(c.after));
    // A preview runs only when the key moved the bar; at an end of its range, nothing runs.
    EXPECT_EQ(d->PreviewRuns(), runs + (c.after != c.start ? 1 : 0));
    d->CancelFilterDialog();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StepTest,
    ::testing::Values(StepCase{"Sila", 1, 200, 50, Qt::Key_Right, 51}, StepCase{"Sila", 1, 200, 50, Qt::Key_Left, 49},
                      StepCase{"Sila", 1, 200, 50, Qt::Key_Up, 51}, StepCase{"Sila", 1, 200, 50, Qt::Key_PageUp, 69},
                      StepCase{"Sila", 1, 200, 50, Qt::Key_PageDown, 31},
                      StepCase{"Sila", 1, 200, 195, Qt::Key_PageUp, 200}, StepCase{"Sila", 1, 200, 50, Qt::Key_Home, 1},
                      StepCase{"Sila", 1, 200, 50, Qt::Key_End, 200},
                      // The ranges the command took from the picture's size.
                      StepCase{"Wid", 1, 500, 250, Qt::Key_PageUp, 299},
                      StepCase{"Hei", 1, 300, 150, Qt::Key_PageDown, 121},
                      // At the end of the range nothing moves.
                      StepCase{"Hei", 1, 300, 1, Qt::Key_PageDown, 1}),
    [](const ::testing::TestParamInfo<StepCase>& i) {
      // The bar name repeats across cases, so the index keeps each test name unique.
      return std::string(i.param.bar) + "_" + std::to_string(i.index);
    });

TEST_F(DialogKeysTest, PageStepOfASmallRangeIsOne) {
  OpenPicture(Noise(200, 200, 3));
  OpenDialog(FormBlurFilter, [&](TFormFilter* d) {
    Activate(d);
    // Radius spans 1 to 10; a tenth of that, 9 / 10, truncates to 0, yet PageUp still moves the
    // bar, as the test name says, by one.
    ui::TrackBar* r = d->Bar("Radius");  // 1..10
    r->setFocus();
    QTest::keyClick(r, Qt::Key_PageUp);
    EXPECT_EQ(r->Position(), 3);
    d->CancelFilterDialog();
  });
}

TEST_F(DialogKeysTest, ClickOnTheGrooveMovesATenthTowardsIt) {
  OpenPicture(Noise(500, 300, 4));
  OpenDialog(FormContrast, [&](TFormFilter* d) {
    ui::TrackBar* bar = d->Bar("TolerancjaR");
    ASSERT_EQ(bar->Position(), 127);
    const int runs = d->PreviewRuns();
    // A click near the right end of the groove moves 127 by a tenth of 0 to 255, 25, to 152
    // instead of jumping there.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() - 3, bar->height() / 2));
    EXPECT_EQ(bar->Position(), 152);
    EXPECT_EQ(d->Bar("TolerancjaB")->Position(), 152);  // linked, as a drag moves them
    EXPECT_EQ(d->PreviewRuns(), runs + 1);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, bar->height() / 2));
    // Two clicks near the left end step back twice by 25: 152 to 127 to 102.
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(3, bar->height() / 2));
    EXPECT_EQ(bar->Position(), 102);
    d->CancelFilterDialog();
  });
}

TEST_F(DialogKeysTest, DomyslnePutsEveryControlBackAndRunsOnePreview) {
  OpenPicture(Noise(500, 300, 5));
  OpenDialog(FormContrast, [&](TFormFilter* d) {
    // Every kind of control is moved away from its default, and Podglad is unchecked, before
    // Domyslne is pressed.
    d->Box("Scal")->click();
    d->Bar("CanalG")->SetPosition(30);
    d->Bar("TolerancjaR")->SetPosition(200);
    d->Tryb->setCurrentIndex(5);
    d->TypeBox->setCurrentIndex(3);
    d->Przezroczystosc->SetPosition(40);
    // The click at x = 8 lands on the checkbox's indicator end, which toggles it.
    QTest::mouseClick(d->Podglad, Qt::LeftButton, Qt::NoModifier, QPoint(8, d->Podglad->height() / 2));
    ASSERT_FALSE(d->Podglad->isChecked());
    const int runs = d->PreviewRuns();
    QTest::mouseClick(d->Domyslne, Qt::LeftButton);
    // Resetting all controls together runs the preview once, not once per control.
    EXPECT_EQ(d->PreviewRuns(), runs + 1);
    EXPECT_TRUE(d->Box("Scal")->isChecked());
    EXPECT_TRUE(d->Box("ScalTolerant")->isChecked());
    for (const char* bar : {"CanalR", "CanalG", "CanalB", "TolerancjaR", "TolerancjaG", "TolerancjaB"}) {
      EXPECT_EQ(d->Bar(bar)->Position(), 127) << bar;
      EXPECT_EQ(d->ValueField(bar)->text(), "127") << bar;
    }
    EXPECT_EQ(d->Tryb->currentIndex(), 0);
    EXPECT_EQ(d->TypeBox->currentIndex(), 0);
    EXPECT_EQ(d->Przezroczystosc->Position(), 100);
    EXPECT_EQ(d->PrzezroczystoscField->text(), "100");
    EXPECT_TRUE(d->Podglad->isChecked());
    // After the reset the preview equals a full run with the declaration's default settings.
    EXPECT_EQ(d->ImageViewUser->Picture(), RunFull(test::Run("Contrast"), d->ImageBuf->Picture()));
    EXPECT_TRUE(d->isVisible());
    d->CancelFilterDialog();
  });
}

// Controls that the command sets from the picture come back as it sets them.
TEST_F(DialogKeysTest, DomyslneSetsThePictureRangesAsTheCommandDoes) {
  OpenPicture(Noise(500, 300, 6));
  OpenDialog(FormGradientPoint, [&](TFormFilter* d) {
    d->Bar("Wid")->SetPosition(20);
    d->Bar("Hei")->SetPosition(290);
    d->Bar("Sila")->SetPosition(180);
    QTest::mouseClick(d->Domyslne, Qt::LeftButton);
    // Wid and Hei come back to half of the picture's size, 250 of 500 and 150 of 300, with their
    // ranges still set from the picture.
    EXPECT_EQ(d->Bar("Wid")->Position(), 250);
    EXPECT_EQ(d->Bar("Wid")->Max(), 500);
    EXPECT_EQ(d->Bar("Hei")->Position(), 150);
    EXPECT_EQ(d->Bar("Hei")->Max(), 300);
    EXPECT_EQ(d->Bar("Sila")->Position(), 50);
    d->CancelFilterDialog();
  });
  OpenPicture(Bitmap(6000, 40, MakePixel(1, 2, 3)));
  OpenDialog(FormShift, [&](TFormFilter* d) {
    d->Bar("PosX")->SetPosition(-5000);
    QTest::mouseClick(d->Domyslne, Qt::LeftButton);
    // PosX goes back to 0 with its range still spanning the 6000-pixel width, and PosY's range
    // still follows the 40-pixel height.
    EXPECT_EQ(d->Bar("PosX")->Position(), 0);
    EXPECT_EQ(d->Bar("PosX")->Min(), -6000);
    EXPECT_EQ(d->Bar("PosY")->Max(), 40);
    d->CancelFilterDialog();
  });
}

// One scale both ways, centred in the square, the rest in the dialog's grey.
struct AspectCase {
  int w, h;
  // Example: 600 x 400 scales by 391 / 600, so the height is 400 * 391 / 600 = 260.67, rounded to
  // 261, and the top is (391 - 261) / 2 = 65.
  QRect shown;  // where the region is drawn in the 391-pixel square
};

class AspectTest : public DialogKeysTest, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(AspectTest, RegionKeepsItsProportions) {
  const AspectCase c = GetParam();
  // A uniform colour makes the preview one colour; its negative, 255 minus each channel, is 245,
  // 55, 225.
  const Rgb colour{10, 200, 30};
  OpenPicture(test::Uniform(c.w, c.h, colour));
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    ASSERT_EQ(d->ImageViewUser->size(), QSize(391, 391));
    EXPECT_EQ(d->ImageViewUser->PictureRect(), c.shown);
    const QImage img = Shown(d);
    EXPECT_TRUE(AllOf(img, c.shown, Colour({245, 55, 225})));
    if (c.shown.top() > 0) {
      // Gray bands above and below the region are checked only when the region does not fill the
      // height.
      EXPECT_TRUE(AllOf(img, QRect(0, 0, 391, c.shown.top()), Grey()));
      EXPECT_TRUE(AllOf(img, QRect(0, c.shown.bottom() + 1, 391, 390 - c.shown.bottom()), Grey()));
    }
    if (c.shown.left() > 0) {
      // Gray bands left and right are checked only when the region does not fill the width.
      EXPECT_TRUE(AllOf(img, QRect(0, 0, c.shown.left(), 391), Grey()));
      EXPECT_TRUE(AllOf(img, QRect(c.shown.right() + 1, 0, 390 - c.shown.right(), 391), Grey()));
    }
    d->CancelFilterDialog();
  });
}

INSTANTIATE_TEST_SUITE_P(Regions, AspectTest,
                         ::testing::Values(AspectCase{600, 400, QRect(0, 65, 391, 261)},
                                           AspectCase{300, 700, QRect(111, 0, 168, 391)},
                                           AspectCase{2000, 500, QRect(0, 73, 391, 244)},
                                           AspectCase{6000, 4000, QRect(0, 0, 391, 391)},
                                           AspectCase{3, 391, QRect(194, 0, 3, 391)}),
                         [](const ::testing::TestParamInfo<AspectCase>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

TEST_F(DialogKeysTest, DragStillPansARegionShownInProportion) {
  const Bitmap pic = Noise(2000, 500, 7);
  OpenPicture(pic);
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    const QPoint anchor = d->ImageViewUser->mapToGlobal(QPoint(100, 100));
    // The cursor is moved before each event, so the view sees a 10-pixel move to the right with
    // the button held.
    QCursor::setPos(anchor);
    SendMouse(d->ImageViewUser, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    QCursor::setPos(anchor + QPoint(10, 0));
    SendMouse(d->ImageViewUser, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    SendMouse(d->ImageViewUser, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    // The copied region starts 400 columns, half of its 800 width, left of 1060.
    EXPECT_EQ(d->OSX->Position(), 1060);
    EXPECT_EQ(d->ImageBuf->Picture(), pic.Copy(660, 0, 800, 500));
    // Panning keeps the proportional placement, the same rectangle as the 2000 x 500 aspect case.
    EXPECT_EQ(d->ImageViewUser->PictureRect(), QRect(0, 73, 391, 244));
    d->CancelFilterDialog();
  });
}

TEST_F(DialogKeysTest, PodgladShowsTheRegionUnfilteredAndLeavesTheRunAlone) {
  const Rgb colour{10, 200, 30};
  const Bitmap pic = test::Uniform(600, 400, colour);
  OpenPicture(pic);
  const QRect shown(0, 65, 391, 261);
  // The reference run is made before the dialog opens, from the untouched picture with CanalR at
  // 100.
  const Bitmap moved = RunFull(test::Run("Negativ", {{"CanalR", 100}}), pic);
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    EXPECT_TRUE(AllOf(Shown(d), shown, Colour({245, 55, 225})));
    const int runs = d->PreviewRuns();
    QTest::mouseClick(d->Podglad, Qt::LeftButton, Qt::NoModifier, QPoint(8, d->Podglad->height() / 2));
    EXPECT_FALSE(d->Podglad->isChecked());
    EXPECT_TRUE(AllOf(Shown(d), shown, Colour(colour)));
    // The preview keeps following the controls while it is not shown.
    d->Bar("CanalR")->SetPosition(100);
    EXPECT_EQ(d->PreviewRuns(), runs + 1);
    EXPECT_TRUE(AllOf(Shown(d), shown, Colour(colour)));
    QTest::keyClick(d->Podglad, Qt::Key_Space);
    EXPECT_TRUE(d->Podglad->isChecked());
    // Turning Podglad back on shows the preview already run for CanalR 100, without a new run.
    EXPECT_TRUE(AllOf(Shown(d), shown, Colour(test::RgbAt(moved, 0, 0))));
    // Podglad is turned off again before OK, so the reopened dialog can show that its state was
    // kept.
    QTest::keyClick(d->Podglad, Qt::Key_Space);
    d->OK->click();
  });
  // OK applies the full run with the settings shown, Podglad having no effect on the result.
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, moved);
  // The dialog opens again as it was left.
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    // TearDown checks Podglad again after this test, so later tests do not see it off.
    EXPECT_FALSE(d->Podglad->isChecked());
    d->CancelFilterDialog();
  });
}

// A full run stopped at row 1000 by how, from the event loop as the user's would be.
void CancelAtRow1000(TFormFilter* d, const std::function<void(TFormFilter*)>& how) {
  // Highest tracks the largest progress value seen, to check how soon the run stopped after the
  // cancel.
  int highest = 0;
  const auto conn = QObject::connect(d->Progress, &QProgressBar::valueChanged, d, [&](int v) {
    highest = std::max(highest, v);
    // The action is queued with a zero-delay timer, so it runs from the event loop while the run
    // goes on, not inside the progress signal.
    if (v == 1000) QTimer::singleShot(0, d, [d, how] { how(d); });
  });
  // The click returns only after the run has ended, by cancel or by finishing.
  d->OK->click();
  // The connection is dropped so that later progress changes in this dialog do not queue the
  // action again.
  QObject::disconnect(conn);
  EXPECT_GE(highest, 1000);
  // The run must stop within ten rows of the cancel; the 2000-row pictures mean a run that ignored
  // it would go much further.
  EXPECT_LT(highest, 1010);
  EXPECT_TRUE(d->isVisible());
  EXPECT_FALSE(d->Running());
  EXPECT_TRUE(d->OK->isEnabled());
  EXPECT_FALSE(d->Cancel1->isVisible());
}

TEST_F(DialogKeysTest, EscapeDuringAFullRunCancelsItAndEscapeAfterClosesTheDialog) {
  const Bitmap pic = Noise(300, 2000, 8);
  OpenPicture(pic);
  const int entries = FormHistory->Count();
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    Activate(d);
    CancelAtRow1000(d, [](TFormFilter* d) {
      ASSERT_TRUE(d->Running());
      // The key goes to whatever has focus during the run, or to the dialog if nothing does.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : d;
      QTest::keyClick(target, Qt::Key_Escape);
    });
    // A cancelled run leaves the work image and the history as they were.
    EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
    EXPECT_EQ(FormHistory->Count(), entries);
    // Not running: Escape is Anuluj.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
  });
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

TEST_F(DialogKeysTest, CancelImageTakesAClickWithoutAHoverFirst) {
  const Bitmap pic = Noise(300, 2000, 9);
  OpenPicture(pic);
  const int entries = FormHistory->Count();
  OpenDialog(FormNegativ, [&](TFormFilter* d) {
    CancelAtRow1000(d, [](TFormFilter* d) {
      // Cancel2 still hidden shows that nothing was hovered before the press.
      ASSERT_FALSE(d->Cancel2->isVisible());
      // The press and release are sent straight to Cancel1, with no enter or move event first.
      SendMouse(d->Cancel1, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
      SendMouse(d->Cancel1, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    });
    d->CancelFilterDialog();
  });
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

QStringList TabWalk(TFormFilter* d, QWidget* first, int steps, bool back = false) {
  Activate(d);
  // The Tab focus reason makes the first widget behave as if it had been reached by Tab.
  first->setFocus(Qt::TabFocusReason);
  QStringList names;
  for (int i = 0; i < steps; ++i) {
    QWidget* f = QApplication::focusWidget();
    // The walk ends early if focus leaves the application.
    if (!f) break;
    // The name is recorded before the key, so the list starts with the first widget and holds
    // steps names.
    names.append(f->objectName());
    QTest::keyClick(f, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
  }
  return names;
}

TEST_F(DialogKeysTest, TabWalksTheColumnDownThenTheViewAndTheButtons) {
  OpenPicture(Noise(500, 300, 10));
  OpenDialog(FormContrast, [&](TFormFilter* d) {
    // The list starts and ends with Tryb, so the forward walk shows the order wraps from Anuluj
    // back to the top.
    const QStringList order = {"Tryb",         "TypeBox",           "CanalR",           "CanalRField",
                               "CanalG",       "CanalGField",       "CanalB",           "CanalBField",
                               "Scal",         "TolerancjaR",       "TolerancjaRField", "TolerancjaG",
                               "TolerancjaGField", "TolerancjaB",   "TolerancjaBField", "ScalTolerant",
                               "Przezroczystosc", "PrzezroczystoscField", "Podglad",   "Domyslne",
                               "OK",           "Anuluj",            "Tryb"};
    EXPECT_EQ(TabWalk(d, d->Tryb, static_cast<int>(order.size())), order);
    QStringList back = order;
    // Reversed, the list still starts and ends with Tryb, which is the walk Backtab should give
    // from Tryb.
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(TabWalk(d, d->Tryb, static_cast<int>(order.size()), true), back);
    d->CancelFilterDialog();
  });
  // Radio groups are reached too: the compass of the edge dialog, one stop for the group.
  OpenDialog(FormEdges, [&](TFormFilter* d) {
    ASSERT_TRUE(d->Radio("N")->isChecked());
    const QStringList walk = TabWalk(d, d->Tryb, 12);
    // The whole compass group is one stop, reached at its checked N button, before
    // Przezroczystosc.
    EXPECT_EQ(walk.mid(0, 5), QStringList({"Tryb", "TypeBox", "Power", "PowerField", "N"}));
    EXPECT_EQ(walk.mid(5, 6), QStringList({"Przezroczystosc", "PrzezroczystoscField", "Podglad", "Domyslne", "OK",
                                           "Anuluj"}));
    d->CancelFilterDialog();
  });
}

// Every dialog: the preview fills the height left of the column, and within
// the column nothing sticks out of its panel, overlaps a neighbour or has a
// caption wider than its place.
TEST_F(DialogKeysTest, EveryDialogHasNoEmptyStripNothingCutOffOrOverlapping) {
  for (TFormFilter* d : FilterDialogs()) {
    const std::string name = d->Decl().DialogClass;
    const QWidget* column = d->ScrollBox2->widget();
    if (d->Decl().HasPreview()) {
      EXPECT_EQ(d->PanelPreview->width(), d->PanelPreview->height()) << name;
      EXPECT_GE(d->PanelPreview->height(), 401) << name;
      // The Podglad checkbox ends two pixels above the scroll box's last row, so no empty strip is
      // left below the column.
      EXPECT_EQ(d->Podglad->geometry().bottom() + 2, d->ScrollBox2->height() - 1) << name;
      // The view is 10 pixels narrower than its square panel, so a 391-pixel view sits in a panel
      // of at least 401.
      EXPECT_EQ(d->ImageViewUser->width(), d->PanelPreview->width() - 10) << name;
      EXPECT_EQ(d->ScrollBox2->x(), d->PanelPreview->width()) << name;
    }
    EXPECT_EQ(column->height(), d->ScrollBox2->height()) << name;
    // The progress bar sits directly below the column, and the dialog ends at the progress bar's
    // last row.
    EXPECT_EQ(d->Progress->y(), d->ScrollBox2->height()) << name;
    EXPECT_EQ(d->height(), d->Progress->geometry().bottom() + 1) << name;
    QList<QWidget*> parents{const_cast<QWidget*>(column)};
    // The column and each of its descendants are checked as parents of their own visible children.
    for (QWidget* w : column->findChildren<QWidget*>()) parents.append(w);
    for (QWidget* parent : parents) {
      QList<QWidget*> kids;
      for (QObject* o : parent->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(d) && !w->isWindow()) kids.append(w);
      for (int i = 0; i < kids.size(); ++i) {
        QWidget* w = kids[i];
        // A combo box's internal child widgets are not laid out by the dialog, so they are
        // skipped.
        if (qobject_cast<QComboBox*>(parent)) continue;  // the list's own parts
        EXPECT_TRUE(parent->rect().contains(w->geometry())) << name << " " << w->objectName().toStdString();
        const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        // A radio button with empty text has no caption to fit, so it is left out of the width
        // check.
        if (captioned && !(qobject_cast<QRadioButton*>(w) && static_cast<QRadioButton*>(w)->text().isEmpty())) {
          EXPECT_LE(w->sizeHint().width(), w->width()) << name << " " << w->objectName().toStdString();
        }
        // Each pair of siblings is checked once, j running past i only.
        for (int j = i + 1; j < kids.size(); ++j)
          EXPECT_FALSE(w->geometry().intersects(kids[j]->geometry()))
              << name << " " << w->objectName().toStdString() << " / " << kids[j]->objectName().toStdString();
      }
    }
  }
  // The two dialogs whose column is the tallest: the preview grows with it.
  EXPECT_GT(FormShadow->PanelPreview->height(), 401);
  EXPECT_GT(FormNoise->PanelPreview->height(), 401);
}

}  // namespace
}  // namespace rv
