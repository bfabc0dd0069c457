// The geometry commands, the resize dialog, the picture and texture overlays
// and the colour, histogram and gradient dialogs, driven through both menus on
// the offscreen platform and compared with the batch command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <sstream>

#include "app/StartUp.h"
#include "app/MenuTree.h"
#include "app/UnitHome.h"
#include "batch/BatchCommand.h"
#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "document/io/Orientation.h"
#include "filters/FilterDialogs.h"
#include "filters/UnitChangeSize.h"
#include "filters/UnitImposition.h"
#include "filters/kernels/ColourKernels.h"
#include "filters/kernels/Geometry.h"
#include "history/UnitHistory.h"
#include "support/FilterTestSupport.h"
#include "tools/UnitCanal.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/NumberField.h"
#include "ui/TrackBar.h"
#include "ui/Windows.h"

namespace rv {
namespace {

using test::Noise;

// Two overloads turn Qt text into std::string so that gtest can print it and compare it with C
// strings. A list is joined with " | ", so several captured messages read as one line in a failure
// report.
std::string Text(const QString& s) { return s.toStdString(); }
std::string Text(const QStringList& l) { return l.join(QStringLiteral(" | ")).toStdString(); }

// Bar finds an action of the menu bar and Hand an action of the Hand menu, both by object name
// through FormHome->Menus(). FormHome must already exist, which SetUpTestSuite ensures before any
// test body runs.
QAction* Bar(const char* name) { return FormHome->Menus().Bar(QString::fromLatin1(name)); }
QAction* Hand(const char* name) { return FormHome->Menus().Hand(QString::fromLatin1(name)); }

// All tests share one set of application windows that lives for the whole run. A test that changes
// a dialog's state (Prop, AutoDopasowanie, Tryb, selection kind) sets it back itself before it
// ends. The fixture only resets colours, the channel and the message and dialog hooks.
class GeometryDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The windows are made once per process, without showing the main form. Later suites reuse
    // them, so their start-up defaults are only seen as made by the first test that looks.
    if (!FormHome) CreateWindows(false);
  }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    FormTools->ResetColors();
    FormCanal->SelectChannel(0);
    // User-facing messages go to messages_ instead of a window, so a test can compare the exact
    // texts and their count.
    ui::SetMessageSink([this](const QString& m) { messages_.append(m); });
  }
  void TearDown() override {
    // The sink is cleared first because its lambda captures this, and the fixture is destroyed
    // right after TearDown. The dialog runner is cleared as well in case a failed assertion left a
    // Drive or WithResizeDialog without reaching its own reset.
    ui::SetMessageSink({});
    ui::SetDialogRunner({});
    // Every dialog is hidden, so the next test finds them closed even when its drive lambda
    // returned early on a failed ASSERT.
    for (TFormFilter* d : FilterDialogs()) d->hide();
    FormChangeSize->hide();
    FormImposition->hide();
  }

  // Builds a path inside this test's temporary directory, which is removed with the fixture. The
  // same name given twice gives the same file, so a later write overwrites an earlier one.
  std::string Path(const char* name) const { return (dir_.path() + "/" + name).toStdString(); }

  // The picture as the open command makes it the document (history entry, fit, mask).
  void Open(const Bitmap& picture) {
    // The picture goes through a real file and HomeImage.LoadFile. The document therefore gets its
    // history entry, display fit and full mask just as the open command gives them. The menus are
    // enabled afterwards, because document commands are triggered directly.
    const std::string path = Path("open.bmp");
    WritePictureFile(picture, path);
    ASSERT_TRUE(FormImageHome->HomeImage.LoadFile(QString::fromStdString(path)));
    FormHome->EnableDocumentMenus();
  }

  // rastrovia-batch on the picture with these arguments after INPUT OUTPUT.
  Bitmap Batch(const Bitmap& in, const std::vector<std::string>& extra) {
    // The input and output names are fixed, so each call overwrites the previous pair. For
    // example, Batch(pic, {"--filter", "FlipVertical"}) runs with {batch-in.bmp, batch-out.bmp,
    // --filter, FlipVertical}. A non-zero exit status fails with the captured error stream. The
    // output is then read back whatever the status was.
    const std::string input = Path("batch-in.bmp"), output = Path("batch-out.bmp");
    WritePictureFile(in, input);
    std::vector<std::string> args = {input, output};
    args.insert(args.end(), extra.begin(), extra.end());
    std::ostringstream o, e;
    EXPECT_EQ(RunBatch(args, o, e), 0) << e.str();
    return LoadPictureFile(output);
  }

  // Modal windows are replaced by drive (the open dialog answers with file,
  // or is cancelled when file is empty); returns the windows in the order shown.
  QList<QDialog*> Drive(const std::function<void()>& command, const QString& file,
                        const std::function<void(QDialog*)>& drive = {}) {
    // The runner captures shown, file and drive by reference. It must therefore be removed before
    // this function returns, which the reset after command() does.
    QList<QDialog*> shown;
    ui::SetDialogRunner([&](QDialog* d) {
      shown.append(d);
      // A file dialog is never shown. An empty file answers Rejected, as if the user cancelled.
      // Otherwise the file is selected and the answer is Accepted, so the command reads the file
      // from the dialog.
      if (auto* f = qobject_cast<QFileDialog*>(d)) {
        if (file.isEmpty()) return int(QDialog::Rejected);
        f->selectFile(file);
        return int(QDialog::Accepted);
      }
      // Any other dialog is shown without a modal loop, so its widgets react to clicks. drive then
      // decides the result, usually by clicking OK or Anuluj. If drive closes nothing, the
      // dialog's current result is returned as it stands.
      d->show();
      if (drive) drive(d);
      return d->result();
    });
    command();
    ui::SetDialogRunner({});
    return shown;
  }

  static bool TitleIs(int index, const char* label) {
    // History titles are the label followed by " - nr:" and more, so only the prefix is compared.
    // index counts from the start of Entries and must be below Count(), which callers assert
    // first.
    return FormHistory->Entries[index].Title.startsWith(QString::fromUtf8(label) + QStringLiteral(" - nr:"));
  }

  QTemporaryDir dir_;
  QStringList messages_;
};

// The two windows that are not of the common design take their places in the start-up order.
TEST_F(GeometryDialogTest, ResizeAndChoiceWindowsAreMadeInTheirPlaces) {
  // FormHome's children are listed in creation order, so their indices give the start-up order.
  // indexOf gives -1 for a window that is not a child, which is why the presence of FormChangeSize
  // is asserted before the order is compared.
  const QObjectList made = FormHome->children();
  auto at = [&](const QObject* w) { return made.indexOf(const_cast<QObject*>(w)); };
  ASSERT_GE(at(FormChangeSize), 0);
  EXPECT_LT(at(FormMozaic), at(FormChangeSize));
  EXPECT_LT(at(FormChangeSize), at(FormHue));
  EXPECT_LT(at(FormHeight), at(FormImposition));
  EXPECT_LT(at(FormImposition), at(FormFilterImPos));
  EXPECT_EQ(FormChangeSize->windowTitle(), QStringLiteral("Zmiana rozmiaru"));
  EXPECT_EQ(FormImposition->windowTitle(), QString::fromUtf8("Opcje nakładania obrazka"));
  EXPECT_EQ(FormFilterImPos->windowTitle(), QString::fromUtf8("Opcje nakładania obrazka"));
  EXPECT_EQ(FormTexture->windowTitle(), QString::fromUtf8("Opcje nakładania tekstury"));
  EXPECT_EQ(FormFilterImPos->PreviewHalfSize(), 400);
  EXPECT_EQ(FormTexture->PreviewHalfSize(), 400);
  // These are the defaults as made at start-up. The tests that change them (AutoDopasowanie, Prop)
  // set them back at their end.
  EXPECT_FALSE(FormImposition->AutoDopasowanie->isChecked());
  EXPECT_TRUE(FormChangeSize->Prop->isChecked());
  EXPECT_EQ(FormChangeSize->Width->text(), QStringLiteral("1000"));
}

// ---- Mirrors and turns ----

struct TurnCase {
  // stem names the batch filter. barItem and handItem are the object names of the two menu
  // actions. label is the history title's prefix. quarter marks a turn that swaps width and
  // height.
  const char* stem;
  const char* barItem;
  const char* handItem;
  const char* label;
  bool quarter;
};

// gtest prints a case by its stem, so failure reports and generated test names stay short.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.stem; }

// The parameter pairs a case with the menu it is triggered from: true selects the Hand item, false
// the menu-bar item.
class TurnTest : public GeometryDialogTest, public ::testing::WithParamInterface<std::tuple<TurnCase, bool>> {};

TEST_P(TurnTest, MenuItemGivesTheBatchPictureEntryMaskAndFit) {
  const auto [c, fromHand] = GetParam();
  // Wider than the 700-pixel fit, so that a turn changes the display's shape.
  const Bitmap pic = Noise(750, 301, 41);
  Open(pic);
  CHomeImage& doc = FormImageHome->HomeImage;
  // A partial selection with a shape: mirrors keep both, quarter turns drop them.
  for (int y = 0; y < pic.Height(); ++y)
    for (int x = 0; x < pic.Width(); ++x) doc.SelectionMask.Set(x, y, static_cast<std::uint8_t>((x + 3 * y) % 101));
  const SelectionMask before = doc.SelectionMask;
  // A non-zero selection kind. The mirror cases check that it survives; the quarter turns check
  // that it is reset to 0.
  FormTools->SelectionKind = 2;
  // The history count is taken after Open, so exactly one new entry is expected from the command.
  const int entries = FormHistory->Count();

  (fromHand ? Hand(c.handItem) : Bar(c.barItem))->trigger();

  // The batch run only writes files in the temporary directory, so computing the expectation after
  // the command leaves the document as the command made it.
  const Bitmap expected = Batch(pic, {"--filter", c.stem});
  // The batch picture went through a file, so it is compared by colour with SameColors. The
  // document's own copies below must match the working image exactly.
  EXPECT_TRUE(SameColors(doc.WorkImage, expected));
  EXPECT_EQ(doc.BackupImage, doc.WorkImage);
  EXPECT_EQ(doc.SnapshotImage, doc.WorkImage);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), doc.WorkImage);
  ASSERT_EQ(FormHistory->Count(), entries + 1);
  EXPECT_TRUE(TitleIs(entries, c.label)) << Text(FormHistory->Entries.last().Title);
  EXPECT_EQ(FormHistory->Entries.last().Width, expected.Width());
  EXPECT_EQ(FormHistory->Entries.last().Height, expected.Height());
  EXPECT_EQ(doc.FileName, QString::fromStdString(Path("open.bmp")));
  // The display is fitted to the new picture.
  const QSize fit = FitDisplaySize(expected.Width(), expected.Height());
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->size(), fit);
  EXPECT_EQ(QSize(doc.DisplayWidth, doc.DisplayHeight), fit);
  // A quarter turn replaces the mask with a full 301x750 mask of 100 and resets the kind to 0.
  // Mirrors and the full turn keep the mask value for value, unmirrored.
  if (c.quarter) {
    EXPECT_EQ(doc.SelectionMask, SelectionMask(301, 750, 100));
    EXPECT_EQ(FormTools->SelectionKind, 0);
  } else {
    EXPECT_EQ(doc.SelectionMask, before);
    EXPECT_EQ(FormTools->SelectionKind, 2);
  }
  // The selection kind belongs to the shared tools window, so it is set back for the tests that
  // follow.
  FormTools->SelectionKind = 0;
}

// Five cases times both menus give ten tests under the prefix Obracanie.
INSTANTIATE_TEST_SUITE_P(
    Obracanie, TurnTest,
    ::testing::Combine(
        ::testing::Values(TurnCase{"FlipHorizontal", "N1801", "HandOdbicieHoryzontalne", "Odbicie horyzontalne", false},
                          TurnCase{"FlipVertical", "Odbiciewertyklane1", "HandOdbicieWertykalne", "Odbicie wertykalne",
                                   false},
                          TurnCase{"RotateRight", "Wprawo1", "HandWPrawo", "Obrót w prawo", true},
                          TurnCase{"RotateLeft", "Wlewo1", "HandWLewo", "Obrót w lewo", true},
                          TurnCase{"RotateFull", "Penyobrt1", "HandPelnyObrot", "Pełen obrót", false}),
        ::testing::Bool()));

TEST_F(GeometryDialogTest, RightThenLeftGivesTheFirstPictureWithEverythingSelected) {
  const Bitmap pic = Noise(5, 3, 8);
  Open(pic);
  CHomeImage& doc = FormImageHome->HomeImage;
  // Only pixel (1, 1) is selected, at 60. The check below shows that two quarter turns leave a
  // full mask of 100 instead of the original partial one.
  doc.SelectionMask.Fill(0);
  doc.SelectionMask.Set(1, 1, 60);
  const int entries = FormHistory->Count();
  Bar("Wprawo1")->trigger();
  // The 5x3 picture turned right is 3 wide.
  ASSERT_EQ(doc.Width(), 3);
  // The top row is the left column read from bottom to top.
  for (int x = 0; x < 3; ++x) EXPECT_EQ(doc.WorkImage.At(x, 0) & 0xFFFFFFu, pic.At(0, 2 - x) & 0xFFFFFFu) << x;
  Hand("HandWLewo")->trigger();
  EXPECT_TRUE(SameColors(doc.WorkImage, pic));
  EXPECT_EQ(doc.SelectionMask, SelectionMask(5, 3, 100));
  // Each turn records its own entry, in the order triggered.
  ASSERT_EQ(FormHistory->Count(), entries + 2);
  EXPECT_TRUE(TitleIs(entries, "Obrót w prawo"));
  EXPECT_TRUE(TitleIs(entries + 1, "Obrót w lewo"));
}

// ---- The resize dialog ----

// Drives the resize dialog once it is shown; returns whether it was.
bool WithResizeDialog(const std::function<void(TFormChangeSize*)>& drive, QAction* item = nullptr) {
  // Without an action, the dialog is run by its class name through Menus().Run. The runner fails
  // the test if any other dialog appears, and it returns the result that drive left on the dialog.
  bool shown = false;
  ui::SetDialogRunner([&](QDialog* d) {
    EXPECT_EQ(d, FormChangeSize);
    shown = true;
    d->show();
    drive(FormChangeSize);
    return d->result();
  });
  if (item)
    item->trigger();
  else
    FormHome->Menus().Run(QStringLiteral("TFormChangeSize"));
  ui::SetDialogRunner({});
  return shown;
}

// w and h are the picture's size, so they are also the fields' starting values. prop is the state
// given to Prop before the keys are typed.
struct FieldCase {
  int w, h;
  bool prop;
  bool inWidth;      // the keys go to Width, else to Height
  const char* start;  // the field's text before the keys
  // Typed one by one; '<' is Backspace, '^' Ctrl+V, '@' Ctrl+A, '~' Delete,
  // '{' and '}' the Left and Right arrows, '[' Home and ']' End.
  const char* keys;
  const char* width;  // both fields afterwards
  const char* height;
};

// The generated name shows the size, Prop, the field and the start and key strings, which tell
// most cases apart.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.w << "x" << c.h << (c.prop ? " prop" : "") << (c.inWidth ? " Width" : " Height") << " '" << c.start
      << "' + '" << c.keys << "'";
}

class FieldTest : public GeometryDialogTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldTest, KeysAndProportions) {
  const FieldCase c = GetParam();
  // The colour is irrelevant; only the size feeds the proportion arithmetic.
  Open(Bitmap(c.w, c.h, MakePixel(10, 20, 30)));
  // The clipboard holds digits, so the paste case shows that pasting is refused even when the
  // pasted text would be a valid number.
  QApplication::clipboard()->setText(QStringLiteral("777"));
  ASSERT_TRUE(WithResizeDialog([&](TFormChangeSize* d) {
    EXPECT_EQ(d->Label1->text(), QString::fromUtf8("Aktualna szerokość: %1").arg(c.w));
    EXPECT_EQ(d->Label2->text(), QString::fromUtf8("Aktualna wysokość: %1").arg(c.h));
    EXPECT_EQ(d->Width->text(), QString::number(c.w));
    EXPECT_EQ(d->Height->text(), QString::number(c.h));
    // Prop is set before any key, so the ratio rule that applies while typing is the one the case
    // names.
    d->Prop->setChecked(c.prop);
    QLineEdit* field = c.inWidth ? d->Width : d->Height;
    field->setText(QString::fromLatin1(c.start));
    field->setFocus();
    // Each character of keys is one key click in the focused field. The codes listed in the struct
    // map to editing keys, and any other character is typed as itself.
    for (const char* k = c.keys; *k; ++k) {
      switch (*k) {
        case '<': QTest::keyClick(field, Qt::Key_Backspace); break;
        case '^': QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier); break;
        case '@': QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier); break;
        case '~': QTest::keyClick(field, Qt::Key_Delete); break;
        case '{': QTest::keyClick(field, Qt::Key_Left); break;
        case '}': QTest::keyClick(field, Qt::Key_Right); break;
        case '[': QTest::keyClick(field, Qt::Key_Home); break;
        case ']': QTest::keyClick(field, Qt::Key_End); break;
        default: QTest::keyClick(field, *k);
      }
    }
    EXPECT_EQ(d->Width->text(), QString::fromLatin1(c.width));
    EXPECT_EQ(d->Height->text(), QString::fromLatin1(c.height));
    // Button2 closes the dialog without resizing. Prop is then set back to checked, because the
    // dialog and its box are shared by every test.
    d->Button2->click();
  }));
  FormChangeSize->Prop->setChecked(true);
}

// Worked examples from these cases: 200x100 with width 50 gives a height of 50*100/200 = 25.
// Typing 99999999999 gives a height of 499999999 = 999999999*100/200, because the tenth nine no
// longer reads as a number and the height stays at its last value. "{{5" in "6000" gives 60500,
// and 60500*4000/6000 = 40333. "]<<<5" in height "4000" gives 45, and 45*6000/4000 = 67. Divisions
// truncate.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldTest,
    ::testing::Values(
        FieldCase{200, 100, true, true, "", "50", "50", "25"},
        // 500 * 333 div 1000, from the sizes themselves (not a whole-percent ratio).
        FieldCase{1000, 333, true, true, "", "500", "500", "166"},
        FieldCase{6000, 4000, true, true, "", "3000", "3000", "2000"},
        FieldCase{200, 100, true, false, "", "40", "80", "40"},
        FieldCase{200, 100, false, true, "", "50", "50", "100"},
        // Letters, signs, spaces and pasting are discarded; Backspace is not.
        FieldCase{200, 100, true, true, "", "5a-0 .", "50", "25"},
        FieldCase{200, 100, true, true, "", "^", "", "100"},
        FieldCase{200, 100, true, true, "300", "<", "30", "15"},
        // An emptied field leaves the other as it was.
        FieldCase{200, 100, true, true, "", "4<", "", "2"},
        // A number too large to read leaves the other at its last value.
        FieldCase{200, 100, true, true, "", "99999999999", "99999999999", "499999999"},
        // The editing keys: select all and type over it; Home, Delete; the arrows.
        FieldCase{6000, 4000, true, true, "6000", "@3000", "3000", "2000"},
        FieldCase{6000, 4000, true, true, "6000", "[~3", "3000", "2000"},
        FieldCase{6000, 4000, true, true, "6000", "{{5", "60500", "40333"},
        FieldCase{6000, 4000, true, false, "4000", "[}}~", "600", "400"},
        FieldCase{6000, 4000, true, false, "4000", "]<<<5", "67", "45"},
        // Moving about changes nothing: the other field keeps its value.
        FieldCase{6000, 4000, true, true, "6000", "[]{}@", "6000", "4000"}));

// Keys that change nothing in a field do not move the other field, even when
// it no longer follows from this one (1000 x 333: height 100 gives width 300,
// and width 300 would give height 99).
TEST_F(GeometryDialogTest, MovingOrSelectingInAFieldLeavesTheOtherField) {
  // 1000x333: typing height 100 gives a width of 100*1000/333 = 300. Recomputing the height from
  // that width would give 300*333/1000 = 99, so a spurious update would show.
  Open(Bitmap(1000, 333, MakePixel(1, 2, 3)));
  ASSERT_TRUE(WithResizeDialog([&](TFormChangeSize* d) {
    QTest::keyClick(d->Height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(d->Height, QStringLiteral("100"));
    ASSERT_EQ(d->Width->text(), "300");
    // None of these change the width's text: selecting, moving, copying and a plain 'x', which is
    // a letter and is discarded. The height must therefore stay 100 after each one.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Left, Qt::NoModifier},  {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},   {Qt::Key_End, Qt::NoModifier},    {Qt::Key_Home, Qt::ShiftModifier},
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_X, Qt::NoModifier}};
    for (const auto& [key, mods] : keys) {
      QTest::keyClick(d->Width, key, mods);
      EXPECT_EQ(d->Width->text(), "300") << key;
      EXPECT_EQ(d->Height->text(), "100") << key;
    }
    // A key that changes the width moves the height again.
    QTest::keyClick(d->Width, Qt::Key_End);
    QTest::keyClick(d->Width, Qt::Key_Backspace);
    // The width is now 30, and 30*333/1000 = 9.99 truncates to 9.
    EXPECT_EQ(d->Height->text(), "9");
    d->Button2->click();
  }));
}

// width and height are typed into the two fields, and message is the only text expected in the
// sink.
struct MessageCase {
  const char* width;
  const char* height;
  const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << "'" << c.width << "' x '" << c.height << "'"; }

class ResizeMessageTest : public GeometryDialogTest, public ::testing::WithParamInterface<MessageCase> {};

// Button1 with unusable values shows one message and keeps the dialog open. Button2 then closes
// it, and the document, the display and the history stay untouched.
TEST_P(ResizeMessageTest, RefusalShowsItsMessageAndChangesNothing) {
  const MessageCase c = GetParam();
  const Bitmap pic = Noise(40, 30, 3);
  Open(pic);
  const int entries = FormHistory->Count();
  ASSERT_TRUE(WithResizeDialog([&](TFormChangeSize* d) {
    d->Width->setText(QString::fromLatin1(c.width));
    d->Height->setText(QString::fromLatin1(c.height));
    d->Button1->click();
    EXPECT_TRUE(d->isVisible());
    d->Button2->click();
  }));
  // Exactly one message is expected. A second message, or none, fails the test.
  EXPECT_EQ(messages_, QStringList{QString::fromUtf8(c.message)});
  const CHomeImage& doc = FormImageHome->HomeImage;
  EXPECT_EQ(doc.WorkImage, pic);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

// An empty field gives one message. A zero size, also when written 000, gives another. A size the
// resize cannot produce, or a number beyond any integer, gives a third.
INSTANTIATE_TEST_SUITE_P(
    Messages, ResizeMessageTest,
    ::testing::Values(MessageCase{"", "30", "Brak wpisanych danych"}, MessageCase{"40", "", "Brak wpisanych danych"},
                      MessageCase{"0", "30", "Wielkości muszą być różne od zera"},
                      MessageCase{"40", "000", "Wielkości muszą być różne od zera"},
                      // Beyond what a picture may hold, and beyond any number.
                      MessageCase{"100000", "100000", "Nie mogłem zmienić rozmiaru"},
                      MessageCase{"99999999999999999999999", "30", "Nie mogłem zmienić rozmiaru"}));

TEST_F(GeometryDialogTest, ResizeFromBothMenusGivesTheBatchPicture) {
  const Bitmap pic = Noise(301, 203, 5);
  // The expectation is computed once. Each menu's pass below reopens the same picture and must
  // reach the same 150x101 result.
  const Bitmap expected = Batch(pic, {"--filter", "Resize", "--set", "Width=150", "--set", "Height=101"});
  for (QAction* item : {Bar("Zmierozmiar1"), Hand("HandZmienRozmiar")}) {
    Open(pic);
    CHomeImage& doc = FormImageHome->HomeImage;
    // The mask, selection kind and tool are set to non-default values, so the checks below can
    // prove that the resize resets them to a full mask of 100, kind 0 and tool 0.
    doc.SelectionMask.Fill(30);
    FormTools->SelectionKind = 1;
    FormTools->SelectTool(28);
    const int entries = FormHistory->Count();
    ASSERT_TRUE(WithResizeDialog(
        [](TFormChangeSize* d) {
          d->Width->setText(QString());
          // Each key is typed separately, so the height is recomputed per key. 150*203/301 =
          // 101.16 truncates to 101.
          for (char k : std::string("150")) QTest::keyClick(d->Width, k);
          // 150 * 203 div 301.
          EXPECT_EQ(d->Height->text(), QStringLiteral("101"));
          d->Height->setText(QStringLiteral("10"));
          // "10" plus '1' is 101, and 101*301/203 = 149.76 truncates to 149, not rounded up to
          // 150.
          QTest::keyClick(d->Height, '1');  // the width follows: 101 * 301 div 203
          EXPECT_EQ(d->Width->text(), QStringLiteral("149"));
          // With Prop off, typing 150 in the width leaves the height at 101, so the accepted size
          // matches the batch run's 150x101.
          d->Prop->setChecked(false);
          d->Width->setText(QStringLiteral("15"));
          QTest::keyClick(d->Width, '0');
          EXPECT_EQ(d->Height->text(), QStringLiteral("101"));
          // Button1 accepts with valid sizes, so the dialog hides and the picture is resized.
          d->Button1->click();
          EXPECT_FALSE(d->isVisible());
        },
        item));
    EXPECT_TRUE(SameColors(doc.WorkImage, expected));
    EXPECT_EQ(doc.BackupImage, doc.WorkImage);
    EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), doc.WorkImage);
    EXPECT_EQ(doc.SelectionMask, SelectionMask(150, 101, 100));
    EXPECT_EQ(FormTools->SelectionKind, 0);
    EXPECT_EQ(FormTools->ToolId, 0);
    // A 150x101 picture fits the display unscaled, so the display size equals the picture size.
    EXPECT_EQ(QSize(doc.DisplayWidth, doc.DisplayHeight), QSize(150, 101));
    ASSERT_EQ(FormHistory->Count(), entries + 1);
    EXPECT_TRUE(TitleIs(entries, "Zmiana rozmiaru"));
    EXPECT_TRUE(messages_.isEmpty()) << Text(messages_);
    // Prop is set back for the next pass and the following tests.
    FormChangeSize->Prop->setChecked(true);
  }
}

TEST_F(GeometryDialogTest, EnterInAFieldResizesAndAnulujChangesNothing) {
  const Bitmap pic = Noise(60, 40, 9);
  Open(pic);
  const int entries = FormHistory->Count();
  ASSERT_TRUE(WithResizeDialog([](TFormChangeSize* d) {
    // The release of the opening shortcut (Ctrl+H) reaches the focused field
    // but is no key typed there: 60 * 66 div 100 would give 39.
    QTest::keyRelease(d->Width, Qt::Key_H, Qt::ControlModifier);
    // The Control release also goes only to the field, and the height staying 40 shows that no
    // recalculation happened.
    QTest::keyRelease(d->Width, Qt::Key_Control);
    EXPECT_EQ(d->Height->text(), QStringLiteral("40"));
    // The width set to "1" never takes effect, because Button2 closes the dialog without resizing.
    d->Width->setText(QStringLiteral("1"));
    d->Button2->click();
    EXPECT_FALSE(d->isVisible());
  }));
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
  // Reopened, the fields show the current size again, and "Zachowaj proporcje" keeps its state.
  FormChangeSize->Prop->setChecked(false);
  ASSERT_TRUE(WithResizeDialog([](TFormChangeSize* d) {
    EXPECT_EQ(d->Width->text(), QStringLiteral("60"));
    EXPECT_FALSE(d->Prop->isChecked());
    // With Prop off, only the height changes. Return in the field accepts like Button1, giving
    // 60x20 and one new entry.
    d->Height->setText(QStringLiteral("20"));
    QTest::keyClick(d->Height, Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
  }));
  EXPECT_EQ(FormImageHome->HomeImage.Width(), 60);
  EXPECT_EQ(FormImageHome->HomeImage.Height(), 20);
  EXPECT_EQ(FormHistory->Count(), entries + 1);
  FormChangeSize->Prop->setChecked(true);
}

// ---- Picture overlay ----

struct OverlayCase {
  // fit is the choice window's AutoDopasowanie, osieX and osieY are the overlay's position, tryb
  // is the combo index, and transparency is the slider value.
  bool fit;
  int osieX, osieY;
  int tryb, transparency;
};

void PrintTo(const OverlayCase& c, std::ostream* os) {
  *os << (c.fit ? "fit " : "") << c.osieX << "," << c.osieY << " tryb " << c.tryb << " t " << c.transparency;
}

class OverlayTest : public GeometryDialogTest, public ::testing::WithParamInterface<OverlayCase> {};

// The overlay command runs in three steps: the choice window, then the file dialog, then the
// positioning dialog. The positioning dialog's preview must already equal the batch result before
// OK.
TEST_P(OverlayTest, OkGivesTheBatchPictureAndThePreviewShowsIt) {
  const OverlayCase c = GetParam();
  const Bitmap pic = Noise(301, 203, 12);
  const Bitmap ov = Noise(120, 90, 13);
  const std::string ovFile = Path("overlay.bmp");
  WritePictureFile(ov, ovFile);
  const Bitmap expected =
      Batch(pic, {"--filter", "Imposition", "--overlay", ovFile, "--set", "AutoDopasowanie=" + std::to_string(c.fit),
                  "--set", "OsieX=" + std::to_string(c.osieX), "--set", "OsieY=" + std::to_string(c.osieY), "--tryb",
                  std::to_string(c.tryb), "--przezroczystosc", std::to_string(c.transparency)});
  Open(pic);
  const int entries = FormHistory->Count();
  // The fit option lives on the choice window, which is shown first. It must be set before the
  // command is triggered.
  FormImposition->AutoDopasowanie->setChecked(c.fit);
  const QList<QDialog*> shown = Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, QString::fromStdString(ovFile),
                                      [&](QDialog* d) {
    // The choice window's OK leads to the file dialog, which Drive answers with ovFile, and then
    // to FormFilterImPos.
    if (d == FormImposition) {
      FormImposition->OK->click();
      EXPECT_FALSE(FormImposition->isVisible());
      return;
    }
    ASSERT_EQ(d, FormFilterImPos);
    TFormFilterImPos* f = FormFilterImPos;
    // With fit, the overlay is stretched to the picture's 301x203; otherwise it keeps its own
    // 120x90. Each axis then ranges from minus the overlay's size, where it lies fully off the
    // picture, to the picture's own size.
    const int ow = c.fit ? 301 : 120, oh = c.fit ? 203 : 90;
    EXPECT_EQ(f->Bar("OsieX")->Min(), -ow);
    EXPECT_EQ(f->Bar("OsieX")->Max(), 301);
    EXPECT_EQ(f->Bar("OsieY")->Min(), -oh);
    EXPECT_EQ(f->Bar("OsieY")->Position(), 0);
    // "Domyślne" lays the overlay at the corner again, with the ranges its load gave.
    f->Bar("OsieX")->SetPosition(77);
    f->Bar("OsieY")->SetPosition(-5);
    QTest::mouseClick(f->Domyslne, Qt::LeftButton);
    EXPECT_EQ(f->Bar("OsieX")->Position(), 0);
    EXPECT_EQ(f->Bar("OsieY")->Position(), 0);
    EXPECT_EQ(f->Bar("OsieX")->Min(), -ow);
    EXPECT_EQ(f->Bar("OsieY")->Min(), -oh);
    EXPECT_EQ(f->Bar("OsieY")->Max(), 203);
    // A picture under 800 pixels pans nowhere: the region is all of it.
    EXPECT_EQ(f->OSX->Position(), 400);
    EXPECT_EQ(f->OSY->Position(), 400);
    f->Tryb->setCurrentIndex(c.tryb);
    f->Przezroczystosc->SetPosition(c.transparency);
    // A first position elsewhere: moving on must not leave its pixels behind.
    f->Bar("OsieX")->SetPosition(40);
    f->Bar("OsieX")->SetPosition(c.osieX);
    f->Bar("OsieY")->SetPosition(c.osieY);
    EXPECT_EQ(f->ValueField("OsieX")->text(), QString::number(c.osieX));
    EXPECT_TRUE(SameColors(f->ImageViewUser->Picture(), expected));
    f->OK->click();
  });
  // The three shown windows are, in order, the choice window, the file dialog and the positioning
  // dialog. Any other sequence means the command took another route.
  ASSERT_EQ(shown.size(), 3);
  EXPECT_EQ(shown[0], FormImposition);
  EXPECT_TRUE(qobject_cast<QFileDialog*>(shown[1]));
  EXPECT_EQ(shown[2], FormFilterImPos);
  EXPECT_TRUE(SameColors(FormImageHome->HomeImage.WorkImage, expected));
  ASSERT_EQ(FormHistory->Count(), entries + 1);
  EXPECT_TRUE(TitleIs(entries, "Nakładanie obrazka"));
  // Tryb, transparency and the fit box belong to the shared windows, so they are set back to the
  // values the other tests assume.
  FormFilterImPos->Tryb->setCurrentIndex(0);
  FormFilterImPos->Przezroczystosc->SetPosition(100);
  FormImposition->AutoDopasowanie->setChecked(false);
}

// Case -120 moves a 120-wide overlay fully off the left edge. Case 250,150 overlaps the
// bottom-right corner partly, with a non-default tryb and transparency.
INSTANTIATE_TEST_SUITE_P(Imposition, OverlayTest,
                         ::testing::Values(OverlayCase{false, 10, 20, 0, 100}, OverlayCase{true, 0, 0, 0, 100},
                                           // Covers nothing, yet OK records the entry.
                                           OverlayCase{false, -120, 0, 0, 100},
                                           OverlayCase{false, 250, 150, 3, 70}));

TEST_F(GeometryDialogTest, OverlayPreviewOfALargePictureSitsAtItsPicturePosition) {
  const Bitmap pic = Noise(1000, 900, 14);
  const Bitmap ov = Noise(300, 200, 15);
  const std::string ovFile = Path("overlay.EMF");
  WritePictureFile(ov, ovFile);  // read back through the metafile loader
  // The batch run has no tryb or transparency arguments, so it uses their defaults. The dialog
  // matches those only because OverlayTest sets them back.
  const Bitmap expected =
      Batch(pic, {"--filter", "Imposition", "--overlay", ovFile, "--set", "OsieX=250", "--set", "OsieY=380"});
  // The 1000x900 picture exceeds 800 pixels on both axes, so the preview shows an 800x800 region
  // and not the whole picture.
  Open(pic);
  Drive([] { Hand("HandNakladanieObrazka")->trigger(); }, QString::fromStdString(ovFile), [&](QDialog* d) {
    if (d == FormImposition) {
      FormImposition->OK->click();
      return;
    }
    TFormFilterImPos* f = FormFilterImPos;
    // The range is checked against the overlay as read back from the file, not against the 300x200
    // picture that was written.
    EXPECT_EQ(f->Bar("OsieX")->Min(), -LoadPictureFile(ovFile).Width());
    f->Bar("OsieX")->SetPosition(250);
    f->Bar("OsieY")->SetPosition(380);
    // Centre (500, 450): the region starts at (100, 50).
    EXPECT_TRUE(SameColors(f->ImageViewUser->Picture(), expected.Copy(100, 50, 800, 800)));
    // The region's centre moves to x = 600, so the region starts at 600-400 = 200. The
    // transparency is changed and set back to 100, leaving the settings as the batch run used
    // them.
    f->OSX->SetPosition(600);
    f->Przezroczystosc->SetPosition(99);
    f->Przezroczystosc->SetPosition(100);
    EXPECT_TRUE(SameColors(f->ImageViewUser->Picture(), expected.Copy(200, 50, 800, 800)));
    f->OK->click();
  });
  EXPECT_TRUE(SameColors(FormImageHome->HomeImage.WorkImage, expected));
}

// The picture choice lists WebP and TIFF; a sideways TIFF overlay and a
// sideways WebP texture come upright, as their files open.
TEST_F(GeometryDialogTest, OverlayAndTextureTakeWebpAndTiffUpright) {
  // The first name filter of the open-picture dialog is the one listing all readable kinds. Each
  // pattern must appear in it.
  const QString all = FormHome->OpenPictureDialog1()->nameFilters().first();
  for (const char* pattern : {"*.webp", "*.tif", "*.tiff"}) EXPECT_TRUE(all.contains(QLatin1String(pattern))) << pattern;
  const Bitmap stored = Noise(120, 90, 31);
  // This is the picture as a reader that honours orientation tag value 6 would show it. Its axes
  // are swapped, so it is 90 wide and 120 tall.
  const Bitmap upright = OrientPicture(stored, 6);
  for (const char* name : {"side.tif", "side.webp"}) {
    WritePictureFile(stored, Path(name));  // the WebP at quality 100: lossless
    // The external command writes orientation tag 6 into each file without changing its pixels. It
    // must be on the path and exit with status 0.
    ASSERT_EQ(std::system(("exiftool -q -q -overwrite_original -n -Orientation=6 '" + Path(name) + "'").c_str()), 0);
  }
  const Bitmap pic = Noise(301, 203, 32);
  Open(pic);
  // The TIFF overlay must come into the choice window's ImPos upright. The position ranges follow
  // its turned size, -90 on x and -120 on y, and Anuluj closes the dialog without changing
  // anything.
  const QList<QDialog*> shown =
      Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, QString::fromStdString(Path("side.tif")), [&](QDialog* d) {
        if (d == FormImposition) {
          FormImposition->OK->click();
          return;
        }
        EXPECT_TRUE(SameColors(FormImposition->ImPos->Picture(), upright));
        EXPECT_EQ(FormFilterImPos->Bar("OsieX")->Min(), -90);
        EXPECT_EQ(FormFilterImPos->Bar("OsieY")->Min(), -120);
        FormFilterImPos->Anuluj->click();
      });
  EXPECT_EQ(shown.size(), 3);
  // The texture route shows no choice window. The only dialog passed to drive is FormTexture,
  // whose source picture is the upright WebP stretched to the picture's 301x203.
  Drive([] { Bar("Nakadanietekstury1")->trigger(); }, QString::fromStdString(Path("side.webp")), [&](QDialog*) {
    EXPECT_TRUE(SameColors(FormImposition->ImPos->Picture(), ResampleBilinear(upright, 301, 203)));
    FormTexture->Anuluj->click();
  });
  EXPECT_TRUE(messages_.isEmpty()) << Text(messages_);
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
}

TEST_F(GeometryDialogTest, OverlayChoiceCancelledOrFailedOpensNoDialog) {
  const Bitmap pic = Noise(50, 40, 16);
  Open(pic);
  const int entries = FormHistory->Count();
  // Anuluj of the choice window.
  QList<QDialog*> shown = Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, QStringLiteral("x"),
                                [](QDialog*) { FormImposition->Anuluj->click(); });
  EXPECT_EQ(shown, QList<QDialog*>{FormImposition});
  // No file chosen: nothing happens, no message.
  shown = Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, QString(), [](QDialog* d) {
    if (d == FormImposition) {
      FormImposition->OK->click();
      EXPECT_TRUE(FormImposition->isVisible());
      FormImposition->Anuluj->click();
    }
  });
  EXPECT_EQ(shown.size(), 2);
  EXPECT_TRUE(messages_.isEmpty());
  // A file that is no picture.
  const QString junk = dir_.path() + "/junk.bmp";
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  shown = Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, junk, [](QDialog* d) {
    if (d == FormImposition) {
      FormImposition->OK->click();
      FormImposition->Anuluj->click();
    }
  });
  EXPECT_FALSE(shown.contains(FormFilterImPos));
  EXPECT_EQ(messages_, QStringList{QString::fromUtf8("Nie mogłem wczytać obrazka")});
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

// A cancelled full run keeps the overlay dialog open; Anuluj then closes it.
TEST_F(GeometryDialogTest, OverlayDialogsCancelAndAnulujChangeNothing) {
  const Bitmap pic = Noise(50, 40, 17);
  const std::string ovFile = Path("overlay.bmp");
  WritePictureFile(Noise(20, 20, 18), ovFile);
  Open(pic);
  const int entries = FormHistory->Count();
  // When the progress bar reaches 5, Cancel2Click is queued through a zero-delay timer. It then
  // runs the next time the run yields to the event loop, not inside the signal. The connection is
  // removed after the run, so later runs go to the end. A cancelled run must leave the dialog open
  // and the document unchanged.
  auto cancelThenAnuluj = [&](TFormFilter* f) {
    const auto conn = QObject::connect(f->Progress, &QProgressBar::valueChanged, f, [f](int v) {
      if (v == 5) QTimer::singleShot(0, f, [f] { f->Cancel2Click(); });
    });
    f->OK->click();
    QObject::disconnect(conn);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
    f->Anuluj->click();
  };
  // On the overlay route, the choice window only needs OK. The cancelled run is made in
  // FormFilterImPos, the next dialog shown.
  Drive([] { Bar("Nakadanieobrazka1")->trigger(); }, QString::fromStdString(ovFile), [&](QDialog* d) {
    if (d == FormImposition)
      FormImposition->OK->click();
    else
      cancelThenAnuluj(FormFilterImPos);
  });
  EXPECT_FALSE(FormFilterImPos->isVisible());
  // The texture route has no choice window, so drive receives FormTexture directly. The same small
  // picture file serves as the texture.
  Drive([] { Hand("HandNakladanieTekstury")->trigger(); }, QString::fromStdString(ovFile),
        [&](QDialog*) { cancelThenAnuluj(FormTexture); });
  EXPECT_FALSE(FormTexture->isVisible());
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

// ---- Texture ----

struct TextureCase {
  // power and mono go to the Power bar and the mon box, tryb and typeBox are combo indices, and
  // fromHand chooses the Hand menu's item over the menu bar's.
  int power;
  bool mono;
  int tryb, typeBox;
  bool fromHand;
};

void PrintTo(const TextureCase& c, std::ostream* os) {
  *os << "Power " << c.power << (c.mono ? " mon" : "") << " tryb " << c.tryb << " typebox " << c.typeBox;
}

class TextureTest : public GeometryDialogTest, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(TextureTest, OkGivesTheBatchPicture) {
  const TextureCase c = GetParam();
  const Bitmap pic = Noise(301, 203, 19);
  const Bitmap tex = Noise(150, 100, 20);
  const std::string texFile = Path("texture.bmp");
  WritePictureFile(tex, texFile);
  const Bitmap expected =
      Batch(pic, {"--filter", "Texture", "--overlay", texFile, "--set", "Power=" + std::to_string(c.power), "--set",
                  "mon=" + std::to_string(c.mono), "--tryb", std::to_string(c.tryb), "--typebox",
                  std::to_string(c.typeBox)});
  Open(pic);
  const int entries = FormHistory->Count();
  const QList<QDialog*> shown =
      Drive([&] { (c.fromHand ? Hand("HandNakladanieTekstury") : Bar("Nakadanietekstury1"))->trigger(); },
            QString::fromStdString(texFile), [&](QDialog* d) {
              ASSERT_EQ(d, FormTexture);
              TFormTexture* t = FormTexture;
              // Measured once, on the texture stretched over the picture.
              const Rgb mean = MeasureTextureMean(ResampleBilinear(tex, 301, 203));
              EXPECT_EQ(t->TextureMean.r, mean.r);
              EXPECT_EQ(t->TextureMean.g, mean.g);
              EXPECT_EQ(t->TextureMean.b, mean.b);
              EXPECT_EQ(FormImposition->ImPos->PictureWidth(), 301);
              t->Bar("Power")->SetPosition(c.power);
              // The box is clicked only when its state differs, so its click handling runs and the
              // case ends with the state it names.
              if (t->Box("mon")->isChecked() != c.mono) t->Box("mon")->click();
              t->Tryb->setCurrentIndex(c.tryb);
              t->TypeBox->setCurrentIndex(c.typeBox);
              EXPECT_TRUE(SameColors(t->ImageViewUser->Picture(), expected));
              t->OK->click();
            });
  // The two shown windows are the file dialog and FormTexture. The texture route has no choice
  // window.
  ASSERT_EQ(shown.size(), 2);
  EXPECT_TRUE(SameColors(FormImageHome->HomeImage.WorkImage, expected));
  ASSERT_EQ(FormHistory->Count(), entries + 1);
  EXPECT_TRUE(TitleIs(entries, "Nakładanie tekstury"));
  // The shared dialog goes back to its declared defaults, and both combos to index 0, for the
  // cases and tests that follow.
  FormTexture->ApplySettings(FilterSettings(FormTexture->Decl()));
  FormTexture->Tryb->setCurrentIndex(0);
  FormTexture->TypeBox->setCurrentIndex(0);
}

// The cases cover the default power, the upper and zero power, the mono box and non-zero tryb and
// typebox indices, reached from both menus.
INSTANTIATE_TEST_SUITE_P(Texture, TextureTest,
                         ::testing::Values(TextureCase{100, false, 0, 0, false}, TextureCase{230, true, 0, 0, true},
                                           TextureCase{60, false, 3, 14, false}, TextureCase{0, true, 0, 5, true}));

TEST_F(GeometryDialogTest, TextureCancelledOrFailedOpensNoDialog) {
  const Bitmap pic = Noise(50, 40, 21);
  Open(pic);
  const int entries = FormHistory->Count();
  // A rejected file dialog is the only window shown, and it gives no message.
  QList<QDialog*> shown = Drive([] { Bar("Nakadanietekstury1")->trigger(); }, QString());
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(messages_.isEmpty());
  const QString junk = dir_.path() + "/junk.wmf";  // the metafile loader's spelling
  QFile f(junk);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a metafile at all");
  f.close();
  // An unreadable texture file still shows only the file dialog. It gives exactly one message, and
  // the document and history stay unchanged.
  shown = Drive([] { Hand("HandNakladanieTekstury")->trigger(); }, junk);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_EQ(messages_, QStringList{QString::fromUtf8("Nie wybrano odpowiednio tekstury")});
  EXPECT_EQ(FormImageHome->HomeImage.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);
}

// The texture is measured with the event loop running once per row; no
// command of the menus may start meanwhile.
TEST_F(GeometryDialogTest, TextureMeasureKeepsTheMenusWaiting) {
  Open(Noise(40, 30, 24));
  const std::string texFile = Path("texture.bmp");
  WritePictureFile(Noise(40, 30, 25), texFile);
  int checks = 0;
  bool enabledDuring = true;
  // The zero-delay timer is queued before the command, so it first fires when the measurement lets
  // the event loop run. At that moment it records whether the texture item counts as enabled.
  QTimer::singleShot(0, [&] {
    ++checks;
    enabledDuring = FormHome->Menus().EffectivelyEnabled(Bar("Nakadanietekstury1"));
  });
  Drive([] { Bar("Nakadanietekstury1")->trigger(); }, QString::fromStdString(texFile), [&](QDialog*) {
    // By the time the dialog is shown, the timer has fired exactly once, so the check above ran
    // during the measurement.
    EXPECT_EQ(checks, 1);
    FormTexture->Anuluj->click();
  });
  EXPECT_FALSE(enabledDuring);
  // After the dialog is closed, the item is enabled again.
  EXPECT_TRUE(FormHome->Menus().EffectivelyEnabled(Bar("Nakadanietekstury1")));
}

// ---- The colour, histogram, gradient and alignment dialogs ----

struct PlainCase {
  // stem matches the dialog's Decl().Stem and names the batch filter.
  const char* stem;
  const char* menu;     // the menu bar's caption
  const char* caption;  // the dialog's
  const char* label;    // the history entry's
  int half;             // PreviewHalfSize
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.stem; }

class PlainDialogTest : public GeometryDialogTest, public ::testing::WithParamInterface<PlainCase> {};

// From one menu Anuluj, from the other a cancelled run and then OK, which
// gives the batch command's picture under the dialog's label.
TEST_P(PlainDialogTest, BothMenusAnulujCancelAndOk) {
  // The dialog is found among FilterDialogs by its declared stem. A stem with no dialog fails the
  // test before anything is triggered.
  const PlainCase c = GetParam();
  const std::string stem = c.stem;
  TFormFilter* dialog = nullptr;
  for (TFormFilter* f : FilterDialogs())
    if (stem == f->Decl().Stem) dialog = f;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog->windowTitle()), c.caption);
  EXPECT_EQ(dialog->PreviewHalfSize(), c.half);
  const Bitmap pic = Noise(211, 157, 22);
  Open(pic);
  const CHomeImage& doc = FormImageHome->HomeImage;
  const int entries = FormHistory->Count();
  // Each dialog class has exactly two actions, one per menu. Their order is not fixed, so the
  // menu-bar caption may match either of them.
  const QList<QAction*> items = FormHome->Menus().ItemsFor(QString::fromLatin1(dialog->Decl().DialogClass));
  ASSERT_EQ(items.size(), 2);
  EXPECT_TRUE(Text(MenuTree::Caption(items[0])) == c.menu || Text(MenuTree::Caption(items[1])) == c.menu);

  // From the second item, Anuluj leaves the only shown window closed, the picture as opened and no
  // new history entry.
  QList<QDialog*> shown = Drive([&] { items[1]->trigger(); }, QString(), [&](QDialog*) { dialog->Anuluj->click(); });
  EXPECT_EQ(shown, QList<QDialog*>{dialog});
  EXPECT_EQ(doc.WorkImage, pic);
  EXPECT_EQ(FormHistory->Count(), entries);

  shown = Drive([&] { items[0]->trigger(); }, QString(), [&](QDialog*) {
    // The same queued cancel as in the overlay test. After the cancelled run, the second OK runs
    // to the end with the dialog's current settings, which are its defaults.
    const auto conn = QObject::connect(dialog->Progress, &QProgressBar::valueChanged, dialog, [dialog](int v) {
      if (v == 5) QTimer::singleShot(0, dialog, [dialog] { dialog->Cancel2Click(); });
    });
    dialog->OK->click();
    QObject::disconnect(conn);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(doc.WorkImage, pic);
    EXPECT_EQ(FormHistory->Count(), entries);
    dialog->OK->click();
  });
  EXPECT_EQ(shown, QList<QDialog*>{dialog});
  EXPECT_FALSE(dialog->isVisible());
  // The batch run without --set uses the declared defaults, so it must match the dialog's OK
  // result.
  const Bitmap expected = Batch(pic, {"--filter", stem});
  EXPECT_TRUE(SameColors(doc.WorkImage, expected));
  ASSERT_EQ(FormHistory->Count(), entries + 1);
  EXPECT_TRUE(TitleIs(entries, c.label)) << Text(FormHistory->Entries.last().Title);
}

// Hue previews with a half-size of 200; Selective, Width and Height with 300; all others with 400.
INSTANTIATE_TEST_SUITE_P(
    Families, PlainDialogTest,
    ::testing::Values(
        PlainCase{"BalanceColor", "Balans kolorów...", "Balans kolorów", "Balans kolorów", 400},
        PlainCase{"Saturation", "Nasycenie...", "Opcje nasycenia", "Nasycenie", 400},
        PlainCase{"GrayFilter", "Skala szarości...", "Opcje szarości", "Skala szarości", 400},
        PlainCase{"Sepia", "Sepia...", "Opcje sepii", "Sepia", 400},
        PlainCase{"Hue", "Barwa...", "Opcje barwy", "Zmiana barwy", 200},
        PlainCase{"Selective", "Kolor selektywny...", "Kolor selektywny", "Kolor selektywny", 300},
        PlainCase{"Shadow", "Korekcja cieni / świateł...", "Opcje cienia / światła", "Korekcja cieni/świateł", 400},
        PlainCase{"Layer", "Nałóż warstwę...", "Opcje warstwy", "Nałóż warstwę", 400},
        PlainCase{"Extension", "Rozciąganie histogramu...", "Opcje rozciągania histogramu", "Rozciąganie histogramu",
                  400},
        // The equalisation records the stretching's label.
        PlainCase{"Aligment", "Wyrównanie histogramu...", "Opcje wyrównania histogramu", "Rozciąganie histogramu",
                  400},
        PlainCase{"GradientWidth", "Gradient poziomy...", "Opcje poziomego gradientu", "Gradient poziomy", 400},
        PlainCase{"GradientPoint", "Gradient promienisty...", "Opcje promienistego gradientu", "Gradient promienisty",
                  400},
        PlainCase{"Width", "Wyrównanie wertykalne...", "Opcje wyrównania wertykalnego", "Wyrównanie wertykalne", 300},
        PlainCase{"Height", "Wyrównanie horyzontalne...", "Opcje wyrównania horyzontalnego", "Wyrównanie horyzontalne",
                  300}));

// AutoFram is clicked twice, ending in its starting state. Only TFormHeight's preview runs, once
// per click; TFormWidth's does not run at all.
TEST_F(GeometryDialogTest, OnlyTheHorizontalAlignmentPreviewsOnItsCropBox) {
  Open(Noise(100, 80, 23));
  for (const char* cls : {"TFormWidth", "TFormHeight"}) {
    TFormFilter* d = nullptr;
    for (TFormFilter* f : FilterDialogs())
      if (std::string(f->Decl().DialogClass) == cls) d = f;
    ASSERT_NE(d, nullptr);
    // The dialog is opened through Menus().Run by its class name, without a file, and closed with
    // Anuluj after counting its preview runs.
    Drive([&] { FormHome->Menus().Run(QString::fromLatin1(cls)); }, QString(), [&](QDialog*) {
      const int runs = d->PreviewRuns();
      d->Box("AutoFram")->click();
      d->Box("AutoFram")->click();
      EXPECT_EQ(d->PreviewRuns() - runs, std::string(cls) == "TFormHeight" ? 2 : 0) << cls;
      d->Anuluj->click();
    });
  }
}

}  // namespace
}  // namespace rv
