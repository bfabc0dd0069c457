// Close requests from the window manager (its close button, Alt+F4) on every
// window of the editor, and the keys of the shape, text and framing windows:
// nothing may leave the main window or the palettes disabled, a figure
// half-placed or a dialog's run half-done.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "AppTestSupport.h"
#include "WindowEvents.h"
#include "app/UnitHome.h"
#include "app/UnitWelcome.h"
#include "document/UnitImageHome.h"
#include "document/UnitSaveBMP.h"
#include "document/UnitSaveJPG.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "tools/SelectionWindows.h"
#include "tools/UnitEllipseSel.h"
#include "tools/UnitRectangleSel.h"
#include "tools/UnitTextHorzSel.h"
#include "tools/UnitBrushOptions.h"
#include "tools/UnitCanal.h"
#include "tools/UnitColor.h"
#include "tools/UnitElipsy.h"
#include "tools/UnitFraming.h"
#include "tools/UnitLine.h"
#include "tools/UnitLineBezier.h"
#include "tools/UnitMask.h"
#include "tools/UnitRectangle.h"
#include "tools/UnitRectangleRound.h"
#include "tools/UnitTextHorz.h"
#include "tools/UnitTextVert.h"
#include "tools/UnitTools.h"
#include "tools/UnitWand.h"
#include "ui/ImageControl.h"
#include "ui/Shape.h"
#include "ui/TrackBar.h"

namespace rv {
namespace {

CHomeImage& Doc() { return FormImageHome->HomeImage; }

Bitmap OpenPattern(int w = 60, int h = 40) {
  FormHome->OpenDroppedFiles({test::WriteImage(QStringLiteral("close.png"), test::Pattern(w, h))});
  EXPECT_TRUE(Doc().HasPicture());
  return Doc().WorkImage;
}

bool MainUiEnabled() {
  return FormHome->isEnabled() && FormHome->centralWidget()->isEnabled() && FormHome->menuBar()->isEnabled() &&
         FormHome->Menus().Bar(QStringLiteral("Plik1"))->isEnabled() &&
         FormHome->Menus().Bar(QStringLiteral("Edycja1"))->isEnabled() && FormTools->isEnabled() &&
         FormHistory->isEnabled() && FormMil->isEnabled() && FormCanal->isEnabled();
}

// The picture went back to what it was: document, display, no new entry.
void ExpectPictureKept(const Bitmap& before, int entries) {
  EXPECT_EQ(Doc().WorkImage, before);
  EXPECT_EQ(Doc().BackupImage, before);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), before);
  EXPECT_EQ(FormHistory->Count(), entries);
}

void ClickIcon(int toolId) {
  const ToolSlot* slot = FormTools->Slot(toolId);
  ASSERT_TRUE(slot && slot->Click);
  QTest::mouseClick(slot->Icon, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
}

// Press, drag and release as the document window's routing hands them on.
void PlaceFigure(int toolId, QPoint a, QPoint b) {
  PointerTarget* t = FindPointerTarget(toolId);
  ASSERT_TRUE(t);
  PointerEvent e;
  e.Button = Qt::LeftButton;
  e.Held = Qt::LeftButton;
  e.Picture = e.Display = a;
  t->Press(e);
  e.Picture = e.Display = b;
  t->Drag(e);
  t->Release(e);
}

struct FigureWindow {
  int toolId;
  TFormShapeOptions* (*window)();
  const char* label;
};

const FigureWindow kFigureWindows[] = {
    {5, []() -> TFormShapeOptions* { return FormRectangle; }, "Prostokąt"},
    {6, []() -> TFormShapeOptions* { return FormElipsy; }, "Elipsa"},
    {7, []() -> TFormShapeOptions* { return FormRectangleRound; }, "Prostokąt zaokrąglony"},
    {8, []() -> TFormShapeOptions* { return FormFraming; }, "Kadrowanie"},
    {10, []() -> TFormShapeOptions* { return FormLine; }, "Linia prosta"},
    {11, []() -> TFormShapeOptions* { return FormLineBezier; }, "Linia Beziera"},
    {12, []() -> TFormShapeOptions* { return FormTextHorz; }, "Tekst poziomy"},
    {13, []() -> TFormShapeOptions* { return FormTextVert; }, "Tekst pionowy"},
};

// Opens the tool's window with a figure placed that changes the picture (the
// framing window draws its frame on the display only).
TFormShapeOptions* OpenWithFigure(const FigureWindow& row) {
  ClickIcon(row.toolId);
  TFormShapeOptions* w = row.window();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(MainUiEnabled());
  if (auto* figure = qobject_cast<TFormFigure*>(w); figure && figure->Text) {
    figure->Text->setText(QStringLiteral("Ab"));
    PlaceFigure(row.toolId, {5, 5}, {5, 5});
  } else {
    PlaceFigure(row.toolId, {10, 8}, {50, 30});
  }
  return w;
}

TEST(CloseRequest, OnAShapeTextOrFramingWindowActsAsAnuluj) {
  const Bitmap before = OpenPattern();
  for (const FigureWindow& row : kFigureWindows) {
    SCOPED_TRACE(row.label);
    const int entries = FormHistory->Count();
    TFormShapeOptions* w = OpenWithFigure(row);
    if (row.toolId != 8) {
      EXPECT_NE(Doc().WorkImage, before);  // the figure is rendered
    }
    EXPECT_NE(FormImageHome->ObrazDlaUsera->Picture(), before);
    EXPECT_TRUE(test::RequestClose(w));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(MainUiEnabled());
    EXPECT_EQ(FormTools->ToolId, 0);
    ExpectPictureKept(before, entries);
    // The window opens and ends normally afterwards.
    OpenWithFigure(row);
    w->OK->click();
    EXPECT_TRUE(MainUiEnabled());
    ASSERT_EQ(FormHistory->Count(), entries + 1);
    EXPECT_TRUE(FormHistory->Entries.back().Title.startsWith(QString::fromUtf8(row.label)));
    FormHistory->RestoreHistoryEntry(0);  // the picture as opened
  }
}

// Enter is OK and Escape "Anuluj", whichever control of the window has the
// focus, and also in the document window where the figure is placed.
TEST(ShapeWindowKeys, EnterIsOKAndEscapeIsAnuluj) {
  const Bitmap before = OpenPattern();
  for (const FigureWindow& row : kFigureWindows) {
    SCOPED_TRACE(row.label);
    QList<QWidget*> places;
    {
      TFormShapeOptions* w = row.window();
      for (QWidget* c : w->findChildren<QWidget*>())
        if (c->isVisibleTo(w) && c->focusPolicy() != Qt::NoFocus && !qobject_cast<QPushButton*>(c)) places.append(c);
      places.append(w);  // the window itself (the framing window has only its buttons)
      places.append(FormImageHome);
    }
    for (QWidget* place : places) {
      SCOPED_TRACE(place->objectName().toStdString() + " " + place->metaObject()->className());
      int entries = FormHistory->Count();
      TFormShapeOptions* w = OpenWithFigure(row);
      test::PressKey(place, Qt::Key_Escape);
      EXPECT_FALSE(w->isVisible());
      EXPECT_TRUE(MainUiEnabled());
      ExpectPictureKept(before, entries);

      OpenWithFigure(row);
      test::PressKey(place, Qt::Key_Return);
      EXPECT_FALSE(w->isVisible());
      EXPECT_TRUE(MainUiEnabled());
      ASSERT_EQ(FormHistory->Count(), entries + 1);
      EXPECT_TRUE(FormHistory->Entries.back().Title.startsWith(QString::fromUtf8(row.label)));
      FormHistory->RestoreHistoryEntry(0);  // the picture as opened
      ASSERT_EQ(Doc().WorkImage, before);
    }
  }
}

TEST(ShapeWindowKeys, EnterOnAFocusedButtonPressesThatButton) {
  const Bitmap before = OpenPattern();
  const int entries = FormHistory->Count();
  TFormShapeOptions* w = OpenWithFigure(kFigureWindows[0]);
  test::PressKey(w->Anuluj, Qt::Key_Return);
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(MainUiEnabled());
  ExpectPictureKept(before, entries);
  OpenWithFigure(kFigureWindows[0]);
  test::PressKey(w->OK, Qt::Key_Enter);  // the keypad's Enter
  EXPECT_EQ(FormHistory->Count(), entries + 1);
  EXPECT_TRUE(MainUiEnabled());
}

// The brush, mask, wand and selection windows only hide; their tool stays.
TEST(CloseRequest, OnAnyOtherOptionWindowOnlyHidesIt) {
  OpenPattern();
  struct Row {
    int toolId;
    QWidget* (*window)();
  };
  const Row rows[] = {
      {28, []() -> QWidget* { return FormBrush; }},         {16, []() -> QWidget* { return FormSpray; }},
      {29, []() -> QWidget* { return FormBucket; }},        {1, []() -> QWidget* { return FormRectangleSel; }},
      {2, []() -> QWidget* { return FormEllipseSel; }},     {3, []() -> QWidget* { return FormWand; }},
      {36, []() -> QWidget* { return FormMask; }},          {14, []() -> QWidget* { return FormTextHorzSel; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.toolId);
    ClickIcon(row.toolId);
    QWidget* w = row.window();
    ASSERT_TRUE(w->isVisible());
    const int entries = FormHistory->Count();
    const Bitmap work = Doc().WorkImage;
    EXPECT_TRUE(test::RequestClose(w));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(FormTools->ToolId, row.toolId);
    EXPECT_TRUE(MainUiEnabled());
    EXPECT_EQ(FormHistory->Count(), entries);
    EXPECT_EQ(Doc().WorkImage, work);
  }
}

// They have no close box and no command would bring them back.
TEST(CloseRequest, ThePalettesAndTheDocumentWindowStayOpen) {
  OpenPattern();
  for (QWidget* w : {static_cast<QWidget*>(FormTools), static_cast<QWidget*>(FormCanal),
                     static_cast<QWidget*>(FormColor), static_cast<QWidget*>(FormHistory),
                     static_cast<QWidget*>(FormMil), static_cast<QWidget*>(FormImageHome)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    ASSERT_TRUE(w->isVisible());
    EXPECT_FALSE(test::RequestClose(w));
    EXPECT_TRUE(w->isVisible());
  }
  EXPECT_TRUE(MainUiEnabled());
  // The end of the program (the main window closed) closes them all: Qt ends
  // the event loop only once every window agreed to close.
  QEvent quit(QEvent::Quit);
  QApplication::sendEvent(qApp, &quit);
  EXPECT_TRUE(quit.isAccepted());
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

// Every dialog: its close request is its "Anuluj".
TEST(CloseRequest, OnEveryDialogLeavesTheProgramAsBefore) {
  const Bitmap before = OpenPattern(80, 60);
  const QString bmp = test::TempPath(QStringLiteral("closed.bmp"));
  const QString jpg = test::TempPath(QStringLiteral("closed.jpg"));
  const auto close = [](QWidget* modal) { EXPECT_TRUE(test::RequestClose(modal)) << modal->windowTitle(); };
  const auto answer = [](const QString& path) {
    return [path](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      // The name typed into the dialog's field, then Enter.
      dialog->setDirectory(QFileInfo(path).absolutePath());
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_TRUE(name);
      test::Focus(name);
      name->clear();
      QTest::keyClicks(name, QFileInfo(path).fileName());
      QTest::keyClick(name, Qt::Key_Return);
    };
  };
  struct Row {
    const char* what;
    std::function<void()> open;
    std::vector<std::function<void(QWidget*)>> steps;
  };
  const auto item = [](const char* name) {
    return [name] { FormHome->Menus().Bar(QString::fromLatin1(name))->trigger(); };
  };
  const Row rows[] = {
      {"Kontrast...", item("Kontrast1"), {close}},
      {"Zmień rozmiar...", item("Zmierozmiar1"), {close}},
      {"Nakładanie obrazka...", item("Nakadanieobrazka1"), {close}},
      {"Nakładanie tekstury... (file dialog)", item("Nakadanietekstury1"), {close}},
      {"Dodaj do kamieni milowych", item("Dodajdokamienimilowych1"), {close}},
      {"Otwórz...", item("Otwrz1"), {close}},
      {"Zapisz...", item("Zapisz1"), {close}},
      {"Opcje zapisu BMP / GIF", item("Zapisz1"), {answer(bmp), close}},
      {"Opcje zapisu JPG", item("Zapisz1"), {answer(jpg), close}},
      {"colour dialog", [] { QTest::mouseClick(FormTools->KolorGlowny, Qt::LeftButton); }, {close}},
  };
  const QColor primary = FormTools->KolorGlowny->Fill();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int entries = FormHistory->Count();
    const int milestones = FormMil->Count();
    {
      test::ModalSteps steps(row.steps);
      row.open();
      EXPECT_TRUE(steps.AllRan());
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(MainUiEnabled());
    ExpectPictureKept(before, entries);
    EXPECT_EQ(FormMil->Count(), milestones);
    EXPECT_EQ(FormTools->KolorGlowny->Fill(), primary);
  }
  EXPECT_FALSE(QFileInfo::exists(bmp));
  EXPECT_FALSE(QFileInfo::exists(jpg));
  // The welcome screen is not modal: a close hides it.
  FormWelcome->ShowWelcome();
  EXPECT_TRUE(test::RequestClose(FormWelcome));
  EXPECT_FALSE(FormWelcome->isVisible());
  EXPECT_TRUE(MainUiEnabled());
}

}  // namespace
}  // namespace rv
