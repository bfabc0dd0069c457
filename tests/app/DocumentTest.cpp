// The image document and the open commands: loading, the fit rule, failed
// files, drag and drop, the selection commands.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>

#include "AppTestSupport.h"
#include <QContextMenuEvent>
#include <QMenu>

#include <cstdlib>
#include <ctime>

#include "app/StartUp.h"
#include "engine/Random.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "tools/UnitCanal.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/RowList.h"
#include "ui/Windows.h"

namespace rv {
namespace {

// The image document held by the image window; every test below reads it.
CHomeImage& Doc() { return FormImageHome->HomeImage; }

// True only when the selection mask has the document's size and every cell equals value, so a mask
// of the wrong size fails even if its cells agree. Tests expect 100 after Select All and 0 after
// an open while inverted.
bool MaskIs(int value) {
  const SelectionMask& m = Doc().SelectionMask;
  if (m.Width() != Doc().Width() || m.Height() != Doc().Height()) return false;
  for (int y = 0; y < m.Height(); ++y)
    for (int x = 0; x < m.Width(); ++x)
      if (m.At(x, y) != value) return false;
  return true;
}

TEST(FitRule, SevenHundredPixels) {
  struct Case {
    int W, H, DW, DH;
  };
  // Pictures with both sides at most 700 keep their size, for example 300x200 and 1x1. Larger ones
  // get 700 on the longer side and the other side listed in the table, for example 700x1400 to
  // 350x700.
  const Case cases[] = {{700, 700, 700, 700}, {701, 701, 700, 693}, {1024, 768, 700, 522},
                        {768, 1024, 522, 700}, {700, 1400, 350, 700}, {300, 200, 300, 200},
                        {1, 1, 1, 1},           {6000, 4000, 700, 440}};
  // Streaming W x H into the failure names the case that broke.
  for (const Case& c : cases) EXPECT_EQ(FitDisplaySize(c.W, c.H), QSize(c.DW, c.DH)) << c.W << "x" << c.H;
}

// A 1024x768 drop makes both the display widget and the scroll box's viewport the fitted 700x522,
// with the display at the origin.
TEST(FitRule, OpeningFitsTheDisplayAndTheWindowWrapsIt) {
  FormHome->OpenDroppedFiles({test::WriteImage("wide.png", test::Pattern(1024, 768))});
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->size(), QSize(700, 522));
  EXPECT_EQ(Doc().DisplayWidth, 700);
  EXPECT_EQ(Doc().DisplayHeight, 522);
  // The display keeps the full-size picture; it is only shown smaller.
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->PictureWidth(), 1024);
  EXPECT_EQ(FormImageHome->ScrollBox()->viewport()->size(), QSize(700, 522));
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->pos(), QPoint(0, 0));
}

TEST(Document, MetafileExtensionRuleIsCaseSensitive) {
  // The .wmf and .emf endings count in lower case, upper case and with only the first letter
  // capital, but not in other mixes such as "wMf". Only the last ending of the name counts:
  // "x.emf.png" and "dir.wmf/x" are refused.
  const std::pair<const char*, bool> cases[] = {
      {"a.wmf", true},  {"a.WMF", true},   {"a.emf", true},    {"a.EMF", true},   {"a.Emf", true},
      {"a.Wmf", true},  {"a.wMf", false},  {"photo.JPG", false}, {"photo.jpg", false}, {"x.emf.png", false},
      {"noext", false}, {"dir.wmf/x", false}};
  for (const auto& [name, meta] : cases) EXPECT_EQ(UsesMetafileLoader(QString::fromUtf8(name)), meta) << name;
}

TEST(Document, CentringInTheScrollBox) {
  // The origin is half the spare space, truncated, and never below zero. (425 - 300) / 2 gives 62,
  // (406 - 200) / 2 gives 103; a display 301 wide in a 300-wide box gets x 0, and its y is (200 -
  // 100) / 2 = 50.
  EXPECT_EQ(CentredDisplayOrigin(QSize(425, 406), QSize(300, 200)), QPoint(62, 103));
  EXPECT_EQ(CentredDisplayOrigin(QSize(300, 200), QSize(301, 100)), QPoint(0, 50));
  EXPECT_EQ(CentredDisplayOrigin(QSize(100, 100), QSize(700, 700)), QPoint(0, 0));
}

TEST(Document, FirstOpenByTheDialogRecordsEverything) {
  const QString path = test::WriteImage("first.png", test::Pattern(300, 200));
  EXPECT_FALSE(FormImageHome->isVisible());
  // Channel 2 is chosen first so the test can see the open reset the active channel to 0.
  FormCanal->SelectChannel(2);
  test::OpenWithDialog(path);
  EXPECT_TRUE(FormImageHome->isVisible());
  EXPECT_EQ(FormImageHome->windowTitle(), path);
  EXPECT_EQ(Doc().FileName, path);
  EXPECT_EQ(Doc().WorkImage, test::ToBitmap(test::Pattern(300, 200)));
  EXPECT_EQ(Doc().BackupImage, Doc().WorkImage);
  EXPECT_EQ(Doc().SnapshotImage, Doc().WorkImage);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), Doc().BackupImage);
  EXPECT_TRUE(MaskIs(100));
  ASSERT_EQ(FormHistory->Count(), 1);
  EXPECT_EQ(FormHistory->Entries[0].RowBox->Text(), QStringLiteral("Otwórz - nr: 0"));
  ASSERT_EQ(FormMil->Count(), 1);
  EXPECT_EQ(FormMil->Milestones[0].Name, QStringLiteral("Startowy obraz"));
  EXPECT_EQ(FormCanal->ActiveChannel, 0);
  EXPECT_TRUE(test::Messages().isEmpty());
}

TEST(Document, CancellingTheOpenDialogChangesNothing) {
  int runs = 0;
  // The runner counts its calls and rejects, standing in for a cancelled dialog.
  ui::SetDialogRunner([&runs](QDialog*) {
    ++runs;
    return int(QDialog::Rejected);
  });
  FormHome->OpenPicture();
  // Cleared right after the call so that later tests get the real dialogs back.
  ui::SetDialogRunner({});
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(FormHistory->Count(), 0);
  EXPECT_FALSE(FormImageHome->isVisible());
  EXPECT_FALSE(FormHome->Menus().Bar(QStringLiteral("Zapisz1"))->isEnabled());
}

TEST(Document, OpenDialogListsPicturesAsThumbnails) {
  QFileDialog* d = FormHome->OpenPictureDialog1();
  EXPECT_EQ(d->nameFilters().first(),
            QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png *.webp *.tif *.tiff)"));
  EXPECT_EQ(d->nameFilters().mid(1), SaveDialogFilters());
  // One "All" filter followed by the eleven filters of the save dialog.
  EXPECT_EQ(d->nameFilters().size(), 12);
  EXPECT_EQ(d->nameFilters().mid(8),
            QStringList({"PNG Image (*.png)", "WebP Image (*.webp)", "TIFF Image (*.tif)", "TIFF Image (*.tiff)"}));
  // Switches the dialog's inner list to icon mode, while the dialog's own view mode stays List.
  FormHome->SetThumbnailView(d);
  auto* list = d->findChild<QListView*>(QStringLiteral("listView"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->viewMode(), QListView::IconMode);
  EXPECT_EQ(d->viewMode(), QFileDialog::List);
  // The icon provider shows a preview of a picture file.
  const QString path = test::WriteImage("thumb.png", test::Solid(64, 32, Qt::red));
  const QIcon icon = d->iconProvider()->icon(QFileInfo(path));
  const QImage preview = icon.pixmap(96, 96).toImage();
  ASSERT_FALSE(preview.isNull());
  // The centre pixel of a solid red file's preview must be red, which shows the icon is drawn from
  // the picture itself.
  EXPECT_EQ(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)), QColor(Qt::red));
  // WebP and TIFF files have previews too; a sideways photograph's stands upright.
  for (const char* name : {"thumb.webp", "thumb.tif"}) {
    const QString file = test::WriteImage(QString::fromLatin1(name), test::Solid(64, 32, Qt::blue));
    const QImage p = d->iconProvider()->icon(QFileInfo(file)).pixmap(96, 96).toImage();
    ASSERT_FALSE(p.isNull()) << name;
    EXPECT_EQ(QColor(p.pixel(p.width() / 2, p.height() / 2)), QColor(Qt::blue)) << name;
  }
  const QString side = test::WriteImage("side.jpg", test::Solid(64, 32, Qt::green));
  // Marks the 64x32 JPEG as sideways through its Orientation tag. exiftool must be installed, or
  // the test stops here.
  ASSERT_EQ(std::system(("exiftool -q -overwrite_original -n -Orientation=6 '" + side.toStdString() + "'").c_str()), 0);
  const QList<QSize> sizes = d->iconProvider()->icon(QFileInfo(side)).availableSizes();
  ASSERT_FALSE(sizes.isEmpty());
  // An upright preview of a picture 64 wide and 32 high comes out taller than wide.
  EXPECT_LT(sizes.first().width(), sizes.first().height());
}

TEST(Document, DoubleClickOnTheEmptyAreaOpens) {
  int runs = 0;
  ui::SetDialogRunner([&runs](QDialog*) {
    ++runs;
    return int(QDialog::Rejected);
  });
  // A left double click on the main window's empty central widget must run the open dialog exactly
  // once; the rejecting runner keeps anything from opening.
  QWidget* area = FormHome->centralWidget();
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(50, 50), area->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(area, &dbl);
  ui::SetDialogRunner({});
  EXPECT_EQ(runs, 1);
}

// Files the loader cannot read, each tried while a picture is open.
QStringList UnreadableFiles() {
  // Encodes a 64x64 pattern to PNG in memory; half of it becomes the truncated file.
  const QByteArray png = [] {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    test::Pattern(64, 64).save(&buf, "PNG");
    return b;
  }();
  // A bitmap header that claims 100000 x 100000 pixels at 32 bits.
  QByteArray huge(54, '\0');
  // Writes v as four little-endian bytes starting at offset at.
  auto put32 = [&huge](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) huge[at + i] = char((v >> (8 * i)) & 0xFF);
  };
  huge[0] = 'B';
  huge[1] = 'M';
  put32(2, 54 + 16);
  put32(10, 54);
  put32(14, 40);
  put32(18, 100000);
  put32(22, 100000);
  huge[26] = 1;
  huge[28] = 32;
  // Only 16 bytes of pixel data follow, far fewer than the claimed size needs.
  huge.append(QByteArray(16, '\x7f'));
  // WebP and TIFF cut in half, as an interrupted download leaves them.
  auto encoded = [](const char* format) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    test::Pattern(64, 64).save(&buf, format);
    return b;
  };
  const QByteArray webp = encoded("WEBP"), tiff = encoded("TIFF");
  // Creates a directory named folder.png, a path with a picture ending that is not a file.
  QDir(test::TempPath(QString())).mkpath(QStringLiteral("folder.png"));
  // The list covers a truncated PNG, random bytes, an empty file, a directory, an oversized
  // bitmap, a missing file, a metafile of filler, WebP and TIFF cut in half (one under an
  // upper-case ending), and a TIFF name with a short header followed by filler.
  return {test::WriteBytes("truncated.png", png.left(png.size() / 2)),
          test::WriteBytes("garbage.jpg", QByteArray(5000, '\x5a')),
          test::WriteBytes("empty.bmp", QByteArray()),
          test::TempPath(QStringLiteral("folder.png")),
          test::WriteBytes("huge.bmp", huge),
          test::TempPath(QStringLiteral("missing.gif")),
          test::WriteBytes("drawing.wmf", QByteArray(300, '\x01')),
          test::WriteBytes("cut.webp", webp.left(webp.size() / 2)),
          test::WriteBytes("cut.TIF", tiff.left(tiff.size() / 2)),
          test::WriteBytes("garbage.tiff", QByteArray("II*\0", 4) + QByteArray(400, '\x33'))};
}

// Builds a state that a wrong reset would show: two history entries with entry 0 current, one
// changed mask cell and selection kind 1. Every unreadable file must then give exactly one "Nie
// mogłem otworzyć pliku!" and leave the picture, backup, display, mask, name, title, history,
// milestones and selection kind as they were.
TEST(Document, UnreadableFileLeavesTheDocumentAsItWas) {
  FormHome->OpenDroppedFiles({test::WriteImage("a.png", test::Pattern(120, 80, 1))});
  test::CommitChange(QStringLiteral("Zmiana"), MakePixel(9, 9, 9));
  FormHistory->StepBack();  // the document shows entry 0, not the newest
  // Cell (3, 4) at 42 makes the mask differ from a fresh full selection.
  Doc().SelectionMask.Set(3, 4, 42);
  FormTools->SelectionKind = 1;
  const Bitmap picture = Doc().WorkImage;
  const SelectionMask mask = Doc().SelectionMask;
  const QString name = Doc().FileName;
  for (const QString& bad : UnreadableFiles()) {
    // Cleared each round so each file is checked for its own single message.
    test::ClearMessages();
    test::OpenWithDialog(bad);
    EXPECT_EQ(test::Messages(), QStringList{QStringLiteral("Nie mogłem otworzyć pliku!")}) << bad.toStdString();
    EXPECT_EQ(Doc().WorkImage, picture) << bad.toStdString();
    EXPECT_EQ(Doc().BackupImage, picture);
    EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), picture);
    EXPECT_EQ(Doc().SelectionMask, mask);
    EXPECT_EQ(Doc().FileName, name);
    EXPECT_EQ(FormImageHome->windowTitle(), name);
    EXPECT_EQ(FormHistory->Count(), 2);
    EXPECT_EQ(FormHistory->CurrentHistoryIndex(), 0);
    EXPECT_EQ(FormMil->Count(), 1);
    EXPECT_EQ(FormTools->SelectionKind, 1);
  }
}

// When the very first open fails, there is no picture, the window stays hidden, history and
// milestones stay empty, and the picture menus stay disabled.
TEST(Document, UnreadableFirstFileLeavesNoPicture) {
  test::OpenWithDialog(test::WriteBytes("bad.gif", QByteArray("GIF89a")));
  EXPECT_EQ(test::Messages(), QStringList{QStringLiteral("Nie mogłem otworzyć pliku!")});
  EXPECT_FALSE(Doc().HasPicture());
  EXPECT_FALSE(FormImageHome->isVisible());
  EXPECT_EQ(FormHistory->Count(), 0);
  EXPECT_EQ(FormMil->Count(), 0);
  // With no picture the picture menus stay disabled.
  EXPECT_FALSE(FormHome->Menus().EffectivelyEnabled(FormHome->Menus().Bar(QStringLiteral("Cofnij1"))));
}

// A transparent 8x8 picture with one opaque red pixel, opened as PNG and as ICO. Masking with
// 0xFFFFFF compares only the colour bytes, so (0, 0) must read white and (1, 1) red.
TEST(Document, TransparentAreasBecomeWhite) {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  img.setPixel(1, 1, qRgba(255, 0, 0, 255));
  for (const char* name : {"clear.png", "clear.ico"}) {
    FormHome->OpenDroppedFiles({test::WriteImage(QString::fromUtf8(name), img)});
    ASSERT_TRUE(Doc().HasPicture()) << name;
    EXPECT_EQ(Doc().WorkImage.At(0, 0) & 0xFFFFFFu, 0xFFFFFFu) << name;
    EXPECT_EQ(Doc().WorkImage.At(1, 1) & 0xFFFFFFu, 0xFF0000u) << name;
  }
}

// Three files in one drop give three entries "Otwórz - nr: 0" to "nr: 2", with the newest current.
// The document shows the last file, 50 wide, and the milestone count stays 1.
TEST(Document, ThreeDroppedFilesMakeThreeEntries) {
  const QStringList files = {test::WriteImage("d1.png", test::Pattern(30, 20, 1)),
                             test::WriteImage("d2.bmp", test::Pattern(40, 20, 2)),
                             test::WriteImage("d3.jpg", test::Solid(50, 20, Qt::white))};
  // The events only point to the data, so it is deleted after both have been sent.
  auto* mime = new QMimeData;
  QList<QUrl> urls;
  for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
  mime->setUrls(urls);
  // The platform delivers a drop to the window the drag entered.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FormHome, &enter);
  // The drop is sent only after the enter event was accepted, as the platform does.
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FormHome, &drop);
  delete mime;
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
  ASSERT_EQ(FormHistory->Count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(FormHistory->Entries[i].RowBox->Text(), QStringLiteral("Otwórz - nr: %1").arg(i));
  EXPECT_EQ(FormHistory->CurrentHistoryIndex(), 2);
  EXPECT_EQ(Doc().FileName, files[2]);
  EXPECT_EQ(Doc().Width(), 50);
  EXPECT_EQ(FormMil->Count(), 1);
}

TEST(Document, CommandLineFilesOpenLikeDroppedOnes) {
  // The program name and the --quit-when-idle option are dropped, and a name with a space stays
  // one entry.
  EXPECT_EQ(CommandLineFiles({"rastrovia", "a.png", "--quit-when-idle", "b c.jpg"}), QStringList({"a.png", "b c.jpg"}));
  EXPECT_TRUE(CommandLineFiles({"rastrovia"}).isEmpty());
}

// Select All after a partial mask, a set-up invert item, tool 5 and selection kind 2. It must fill
// the mask with 100, go back to tool 0 and kind 0, untick invert and disable its menu item.
TEST(Selection, SelectAllResetsMaskToolAndInvertItem) {
  FormHome->OpenDroppedFiles({test::WriteImage("s.png", test::Pattern(20, 10))});
  Doc().SelectionMask.Fill(30);
  FormTools->SetInvertMenu(true, true);
  FormTools->SelectTool(5);
  FormTools->SelectionKind = 2;
  FormHome->Menus().Bar(QStringLiteral("Zaznaczwszystko1"))->trigger();
  EXPECT_TRUE(MaskIs(100));
  EXPECT_EQ(FormTools->ToolId, 0);
  EXPECT_EQ(FormTools->SelectionKind, 0);
  EXPECT_FALSE(FormHome->InvertTicked());
  EXPECT_FALSE(FormHome->Menus().Bar(QStringLiteral("Zaznaczodwrotno1"))->isEnabled());
}

// Invert turns each cell into 100 minus its value: 30 becomes 70 and the untouched 100 becomes 0.
// The tick shows on both the menu bar item and the hand menu item. Triggering the hand item undoes
// it, bringing back 30 and a display equal to the work image.
TEST(Selection, InvertTogglesTickMaskAndFrame) {
  FormHome->OpenDroppedFiles({test::WriteImage("inv.png", test::Solid(300, 100, Qt::black))});
  Doc().SelectionMask.Set(0, 0, 30);
  FormTools->SetInvertMenu(false, true);
  FormHome->Menus().Bar(QStringLiteral("Zaznaczodwrotno1"))->trigger();
  EXPECT_TRUE(FormHome->InvertTicked());
  EXPECT_TRUE(FormHome->Menus().Hand(QStringLiteral("HandZaznaczOdwrotnosc"))->isChecked());
  EXPECT_EQ(Doc().SelectionMask.At(0, 0), 70);
  EXPECT_EQ(Doc().SelectionMask.At(5, 5), 0);
  EXPECT_NE(FormImageHome->ObrazDlaUsera->Picture(), Doc().WorkImage);  // the frame is drawn
  FormHome->Menus().Hand(QStringLiteral("HandZaznaczOdwrotnosc"))->trigger();
  EXPECT_FALSE(FormHome->InvertTicked());
  EXPECT_EQ(Doc().SelectionMask.At(0, 0), 30);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), Doc().WorkImage);
}

// Pixels the frame changed lie in the border band of the given width, and
// each of the four sides is drawn along its length (dashed), also where it
// does not meet the other sides. The frame comes with "Zaznacz odwrotność"
// chosen by its key.
void ExpectFrame(int w, int h, int band) {
  SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
  FormHome->OpenDroppedFiles({test::WriteImage(QStringLiteral("frame%1x%2.png").arg(w).arg(h), test::Solid(w, h, Qt::black))});
  FormTools->SetInvertMenu(false, true);
  // The window is made active so that its window shortcut gets the key click.
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  QTest::keyClick(FormHome, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
  ASSERT_TRUE(FormHome->InvertTicked());
  const Bitmap& shown = FormImageHome->ObrazDlaUsera->Picture();
  // Frame pixels of each side, counted away from the two sides across it.
  int sides[4] = {0, 0, 0, 0};
  // For example, 5x1280 with band 5 is false. The sides then have no pixels of their own, so a
  // pixel counts for every side it touches.
  const bool across = w > 2 * band && h > 2 * band;  // a side has pixels of its own
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Pixel p = shown.At(x, y) & 0xFFFFFFu;
      if (p == 0) continue;
      ASSERT_EQ(p, 0xFFFFFFu) << x << "," << y;  // white: the contrast of black
      const bool left = x < band, right = x >= w - band, top = y < band, bottom = y >= h - band;
      ASSERT_TRUE(left || right || top || bottom) << x << "," << y;
      const bool inColumn = !across || (!top && !bottom);
      const bool inRow = !across || (!left && !right);
      if (left && inColumn) ++sides[0];
      if (right && inColumn) ++sides[1];
      if (top && inRow) ++sides[2];
      if (bottom && inRow) ++sides[3];
    }
  }
  // Dashes cover at least a third of each side.
  const int column = across ? (h - 2 * band) * band : h * std::min(w, band);
  const int row = across ? (w - 2 * band) * band : w * std::min(h, band);
  const char* names[] = {"left", "right", "top", "bottom"};
  for (int i = 0; i < 4; ++i) EXPECT_GE(sides[i] * 3, i < 2 ? column : row) << names[i];
  // Its key again takes the frame away.
  QTest::keyClick(FormHome, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), Doc().WorkImage);
}

TEST(Selection, InvertFrameWidthFollowsThePictureSize) {
  ExpectFrame(255, 255, 1);   // 255 / 256 = 0: the thinnest line
  ExpectFrame(1024, 512, 4);  // 4 pixels wide, inset by 2
}

// Covers sizes smaller than two bands, odd sizes and very thin pictures, where the sides overlap.
TEST(Selection, InvertFrameHasFourSidesOnEverySize) {
  ExpectFrame(1, 1, 1);
  ExpectFrame(2, 3, 1);
  ExpectFrame(511, 300, 1);
  ExpectFrame(300, 511, 1);
  ExpectFrame(768, 40, 3);   // an odd width
  ExpectFrame(5, 1280, 5);   // a side thinner than two bands
  ExpectFrame(1024, 3, 4);
}

// Opening another file while invert is ticked unticks it and leaves nothing selected (every cell
// 0), unlike a first open, which selects everything.
TEST(Selection, OpeningWhileInvertedEndsWithNothingSelected) {
  FormHome->OpenDroppedFiles({test::WriteImage("i1.png", test::Pattern(20, 10))});
  FormTools->SetInvertMenu(false, true);
  FormHome->InvertSelection();
  ASSERT_TRUE(FormHome->InvertTicked());
  test::OpenWithDialog(test::WriteImage("i2.png", test::Pattern(30, 10)));
  EXPECT_FALSE(FormHome->InvertTicked());
  EXPECT_TRUE(MaskIs(0));
}

// Choosing tool 28 and then clicking slot 0 selects everything again, goes back to tool 0 and
// unticks invert.
TEST(Selection, KursorSelectsEverything) {
  FormHome->OpenDroppedFiles({test::WriteImage("k.png", test::Pattern(20, 10))});
  Doc().SelectionMask.Fill(0);
  FormTools->SetInvertMenu(true, true);
  FormTools->SelectTool(28);
  FormTools->Slot(0)->Click();
  EXPECT_TRUE(MaskIs(100));
  EXPECT_EQ(FormTools->ToolId, 0);
  EXPECT_FALSE(FormHome->InvertTicked());
}

// FormMouseMove puts back the clean backup only when PointerOverPicture was true, and then clears
// the flag. With the flag false, the marks made by filling the display stay.
TEST(Selection, RestoreCleanDisplayErasesMarksOnlyAfterThePointerWasOver) {
  FormHome->OpenDroppedFiles({test::WriteImage("c.png", test::Pattern(20, 10))});
  FormImageHome->ObrazDlaUsera->EditPicture().Fill(MakePixel(1, 1, 1));
  FormHome->PointerOverPicture = false;
  FormHome->FormMouseMove();
  EXPECT_NE(FormImageHome->ObrazDlaUsera->Picture(), Doc().BackupImage);
  FormHome->PointerOverPicture = true;
  FormHome->FormMouseMove();
  EXPECT_FALSE(FormHome->PointerOverPicture);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), Doc().BackupImage);
}

TEST(StartUp, RightClickOnTheEmptyAreaOpensMenuHand) {
  QWidget* area = FormHome->centralWidget();
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 40), area->mapToGlobal(QPoint(40, 40)));
  QApplication::sendEvent(area, &menu);
  EXPECT_TRUE(FormImageHome->MenuHand->isVisible());
  // Hidden again so that later tests start without an open menu.
  FormImageHome->MenuHand->hide();
}

TEST(StartUp, TheGeneratorIsSeededFromTheClock) {
  // Nothing draws before the first test runs; the state is the seed.
  const auto now = static_cast<std::int64_t>(std::time(nullptr));
  // Allows 120 seconds between seeding at start-up and this check.
  EXPECT_LE(std::llabs(static_cast<std::int64_t>(RandomState()) - now), 120);
}

// The object's event handler throws. The sink must get the exception's text while sendEvent
// returns normally; the sink is cleared afterwards.
TEST(StartUp, AnErrorReachingTheEventLoopIsShownAndTheProgramGoesOn) {
  struct Thrower : QObject {
    bool event(QEvent*) override { throw std::runtime_error("zepsuło się"); }
  } thrower;
  QStringList errors;
  SetUnexpectedErrorSink([&errors](const QString& t) { errors.append(t); });
  QEvent e(QEvent::User);
  QApplication::sendEvent(&thrower, &e);
  SetUnexpectedErrorSink({});
  EXPECT_EQ(errors, QStringList{QStringLiteral("zepsuło się")});
}

}  // namespace
}  // namespace rv
