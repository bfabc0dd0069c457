// Photographs in the editor: upright, their metadata kept through a save while
// the document holds a state of their file, WebP and TIFF wherever pictures
// go, the save dialog's start and type rule, "Nowy..." and drops on every
// window. exiftool and ImageMagick judge the files.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <fstream>

#include "AppTestSupport.h"
#include "app/UnitHome.h"
#include "app/UnitWelcome.h"
#include "document/PictureFiles.h"
#include "document/SaveTestSupport.h"
#include "document/UnitImageHome.h"
#include "document/UnitNewPicture.h"
#include "document/UnitSaveBMP.h"
#include "document/UnitSaveJPG.h"
#include "document/io/Orientation.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "support/PhotoTestSupport.h"
#include "tools/UnitCanal.h"
#include "tools/UnitColor.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/RowList.h"
#include "ui/Shape.h"
#include "ui/TrackBar.h"
#include "ui/Windows.h"

namespace rv {
namespace {

namespace fs = std::filesystem;
using test::ExifTool;

CHomeImage& Doc() { return FormImageHome->HomeImage; }
QAction* Bar(const char* name) { return FormHome->Menus().Bar(QString::fromLatin1(name)); }
QAction* Hand(const char* name) { return FormHome->Menus().Hand(QString::fromLatin1(name)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A camera's JPEG: 64 x 48 stored sideways (orientation 6), with a thumbnail,
// an RGB profile and XMP.
std::string CameraJpeg(const test::TempFolder& dir, const std::string& name = "camera.jpg") {
  const std::string src = Q(dir.Path("camera-src.png")).toStdString();
  test::Pattern(64, 48, 5).save(Q(src));
  const std::string f = dir.Path(name);
  EXPECT_EQ(test::Sh("convert '" + src + "' -quality 95 '" + f + "'"), 0);
  EXPECT_EQ(test::Sh("convert -size 16x12 xc:red '" + dir.Path("thumb.jpg") + "'"), 0);
  test::WriteFile(dir.Path("profile.icc"), test::RgbProfile("Camera RGB"));
  EXPECT_EQ(test::Sh("exiftool -q -overwrite_original -n -Make=Canon '-DateTimeOriginal=2021:05:06 07:08:09' "
                     "-Orientation=6 -ExifImageWidth=64 -ExifImageHeight=48 '-ThumbnailImage<=" +
                     dir.Path("thumb.jpg") + "' '-ICC_Profile<=" + dir.Path("profile.icc") +
                     "' '-XMP-dc:Title=Zdjęcie z gór' -XMP-tiff:Orientation=6 '" + f + "'"),
            0);
  return f;
}

// "Zapisz..." answered with the name; an option window, when one opens, is
// saved with its current values.
QStringList SaveAs(const std::string& path) {
  QStringList windows;
  ui::SetDialogRunner([&](QDialog* d) {
    windows.append(d->objectName());
    if (auto* f = qobject_cast<QFileDialog*>(d)) {
      f->selectFile(Q(path));
      return int(QDialog::Accepted);
    }
    d->setResult(QDialog::Rejected);
    d->findChild<QPushButton*>(QStringLiteral("Save"))->click();
    return d->result();
  });
  FormHome->SavePicture();
  ui::SetDialogRunner({});
  return windows;
}

// "Nowy..." through the command with the window driven by drive (OK by default).
QList<QDialog*> NewPictureWith(const std::function<void()>& command,
                               const std::function<void(TFormNewPicture*)>& drive = {}) {
  QList<QDialog*> shown;
  ui::SetDialogRunner([&](QDialog* d) {
    shown.append(d);
    d->setResult(QDialog::Rejected);
    d->show();
    if (drive)
      drive(static_cast<TFormNewPicture*>(d));
    else
      FormNewPicture->OK->click();
    d->hide();
    return d->result();
  });
  command();
  ui::SetDialogRunner({});
  return shown;
}

// Types a size into a field as a user does: everything selected, then the digits.
void TypeInto(QSpinBox* box, const QString& digits) {
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClicks(box, digits);
}

void PressKey(int key, Qt::KeyboardModifiers modifiers) {
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  QTest::keyClick(FormHome, key, modifiers);
}

// ---- Metadata through the editor --------------------------------------------

TEST(PhotoInTheEditor, SidewaysPhotographOpensUprightAndSavesKeepItsMetadata) {
  test::TempFolder dir;
  const std::string camera = CameraJpeg(dir);
  FormHome->OpenDroppedFiles({Q(camera)});
  ASSERT_EQ(Doc().Width(), 48);
  ASSERT_EQ(Doc().Height(), 64);
  EXPECT_LE(test::LargestDifference(Doc().WorkImage, test::MagickPicture(camera, "-auto-orient")), 2);
  // Touched up, turned and saved: JPEG through its quality window, PNG at once.
  test::CommitChange(QStringLiteral("Negatyw"), MakePixel(10, 20, 30));
  Bar("Wprawo1")->trigger();
  ASSERT_EQ(Doc().Width(), 64);
  EXPECT_EQ(SaveAs(dir.Path("out.jpg")), QStringList({"SavePictureDialog1", "FormSaveJPG"}));
  EXPECT_EQ(SaveAs(dir.Path("out.PNG")), QStringList({"SavePictureDialog1"}));
  for (const char* name : {"out.jpg", "out.PNG"}) {
    const std::string f = dir.Path(name);
    EXPECT_EQ(ExifTool(f, "Make"), "Canon") << name;
    EXPECT_EQ(ExifTool(f, "DateTimeOriginal"), "2021:05:06 07:08:09") << name;
    EXPECT_EQ(ExifTool(f, "EXIF:Orientation"), "1") << name;
    EXPECT_EQ(ExifTool(f, "ExifImageWidth"), "64") << name;
    EXPECT_EQ(ExifTool(f, "ExifImageHeight"), "48") << name;
    EXPECT_EQ(ExifTool(f, "ThumbnailImage"), "") << name;
    EXPECT_EQ(ExifTool(f, "ProfileDescription"), "Camera RGB") << name;
    EXPECT_EQ(ExifTool(f, "XMP-dc:Title"), "Zdjęcie z gór") << name;
    EXPECT_EQ(ExifTool(f, "XMP-tiff:Orientation"), "1") << name;
    // Opened again it stands as it was saved.
    EXPECT_EQ(LoadPictureFile(f).Width(), 64) << name;
  }
  EXPECT_NE(test::Output("identify -verbose '" + dir.Path("out.jpg") + "'").find("exif:Make: Canon"),
            std::string::npos);
  // WebP and TIFF files carry nothing of it.
  SaveAs(dir.Path("out.webp"));
  SaveAs(dir.Path("out.tif"));
  EXPECT_EQ(ExifTool(dir.Path("out.webp"), "Make"), "");
  EXPECT_EQ(ExifTool(dir.Path("out.tif"), "Make"), "");
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
}

TEST(PhotoInTheEditor, MetadataGoesWithTheStatesOfItsFileOnly) {
  test::TempFolder dir;
  const std::string camera = CameraJpeg(dir);
  auto make = [&](const char* name) {
    SaveAs(dir.Path(name));
    return ExifTool(dir.Path(name), "Make");
  };
  FormHome->OpenDroppedFiles({Q(camera)});
  // Another file, without metadata: nothing.
  FormHome->OpenDroppedFiles({test::WriteImage("plain.png", test::Pattern(30, 20))});
  EXPECT_EQ(make("plain.jpg"), "");
  // Back at the photograph's state: its metadata again.
  FormHistory->RestoreHistoryEntry(0);
  ASSERT_EQ(Doc().FileName, Q(camera));
  EXPECT_EQ(make("back.png"), "Canon");
  // The same photograph copied as a file and pasted: a picture from the
  // clipboard, upright, carrying nothing.
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(Q(camera))});
  QGuiApplication::clipboard()->setMimeData(data);
  FormHome->PastePicture();
  ASSERT_EQ(Doc().FileName, QStringLiteral("Nowy obrazek"));
  EXPECT_EQ(Doc().Width(), 48);
  EXPECT_EQ(make("pasted.jpg"), "");
  // A new picture carries nothing.
  FormHistory->RestoreHistoryEntry(0);
  EXPECT_EQ(make("again.jpg"), "Canon");
  NewPictureWith([] { FormHome->NewPicture(); });
  ASSERT_EQ(Doc().FileName, QStringLiteral("Nowy obrazek"));
  EXPECT_EQ(make("new.png"), "");
  // The file opened again after it changed: what it holds now.
  ASSERT_EQ(test::Sh("exiftool -q -overwrite_original -Make=Nikon '" + camera + "'"), 0);
  FormHome->OpenDroppedFiles({Q(camera)});
  EXPECT_EQ(make("changed.jpg"), "Nikon");
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
}

// ---- The save dialog ------------------------------------------------------------

struct DialogStart {
  QString Folder, Name, Filter, Suffix;
};

DialogStart SaveDialogStart() {
  DialogStart start;
  ui::SetDialogRunner([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    start.Folder = f->directory().absolutePath();
    start.Name = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
    start.Filter = f->selectedNameFilter();
    start.Suffix = f->defaultSuffix();
    return int(QDialog::Rejected);
  });
  FormHome->SavePicture();
  ui::SetDialogRunner({});
  return start;
}

TEST(SaveDialogStart, InTheFolderOfThePicturesFileWithItsNameAndType) {
  test::TempFolder dir;
  struct Case {
    const char* File;
    const char* Name;    // proposed
    const char* Filter;  // chosen in the list
  };
  const Case cases[] = {
      {"photo.jpg", "photo.jpg", "JPEG Image File (*.jpg)"},
      {"Scan.TIFF", "Scan.TIFF", "TIFF Image (*.tiff)"},
      {"web.webp", "web.webp", "WebP Image (*.webp)"},
      {"icon.ico", "icon.ico", "Icons (*.ico)"},
      // Read by its content; its extension names no type to write.
      {"camera.jfif", "camera", "Icons (*.ico)"},
      {"drawing.png", "drawing.png", "PNG Image (*.png)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string folder = dir.Path(std::string("f").append(std::to_string(n++)));
    fs::create_directories(folder);
    const std::string file = folder + "/" + c.File;
    const std::string ext = fs::path(file).extension().string();
    // Written as its type (a .jfif is a JPEG).
    WritePictureFile(test::ToBitmap(test::Pattern(40, 30)), ext == ".jfif" ? file + ".jpg" : file);
    if (ext == ".jfif") fs::rename(file + ".jpg", file);
    FormHome->OpenDroppedFiles({Q(file)});
    ASSERT_EQ(Doc().FileName, Q(file));
    const DialogStart start = SaveDialogStart();
    EXPECT_EQ(start.Folder, Q(folder)) << c.File;
    EXPECT_EQ(start.Name, QString::fromLatin1(c.Name)) << c.File;
    EXPECT_EQ(start.Filter, QString::fromLatin1(c.Filter)) << c.File;
    EXPECT_EQ(start.Suffix, FilterExtension(start.Filter)) << c.File;
  }
  // Saved under another name, the picture keeps its file: the next save
  // proposes that file again.
  SaveAs(dir.Path("elsewhere.png"));
  EXPECT_EQ(SaveDialogStart().Name, QStringLiteral("drawing.png"));
  // A picture from no file starts with an empty name.
  NewPictureWith([] { FormHome->NewPicture(); });
  EXPECT_EQ(SaveDialogStart().Name, QString());
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
}

// The user in the save dialog: a name typed, a type chosen in the list with
// the keys, Enter. Returns the windows run after the dialog.
QStringList TypeAndChoose(const std::string& folder, const QString& typed, const QString& type,
                          const QString& typedAfter = {}) {
  QStringList after;
  QString caption;
  ui::SetDialogRunner([&](QDialog* d) {
    auto* f = qobject_cast<QFileDialog*>(d);
    if (!f) {
      after.append(d->objectName() + QLatin1Char(':') + d->windowTitle());
      d->setResult(QDialog::Rejected);
      d->findChild<QPushButton*>(QStringLiteral("Save"))->click();
      return d->result();
    }
    f->setDirectory(Q(folder));
    f->show();
    auto* edit = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* types = f->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    // Down the list from its top to the type.
    QTest::keyClick(types, Qt::Key_Home);
    while (types->currentText() != type && types->currentIndex() + 1 < types->count())
      QTest::keyClick(types, Qt::Key_Down);
    EXPECT_EQ(types->currentText(), type);
    if (!typedAfter.isEmpty()) {
      EXPECT_EQ(edit->text(), typedAfter);
    }
    QTest::keyClick(edit, Qt::Key_Return);
    return f->result();
  });
  FormHome->SavePicture();
  ui::SetDialogRunner({});
  return after;
}

TEST(SaveDialogTypes, TheChosenTypeGivesABareNameItsExtension) {
  FormHome->OpenDroppedFiles({test::WriteImage("types.png", test::Pattern(40, 30))});
  struct Case {
    const char* Type;
    const char* Written;
    const char* Window;  // "" for none
    std::string Magic;
  };
  const Case cases[] = {
      {"PNG Image (*.png)", "out.png", "", "\x89PNG"},
      {"TIFF Image (*.tif)", "out.tif", "", "II*"},
      {"TIFF Image (*.tiff)", "out.tiff", "", "II*"},
      {"WebP Image (*.webp)", "out.webp", "FormSaveJPG:Opcje zapisu WebP", "RIFF"},
      {"JPEG Image File (*.jpeg)", "out.jpeg", "FormSaveJPG:Opcje zapisu JPG", "\xFF\xD8\xFF"},
      {"Bitmaps (*.bmp)", "out.bmp", "FormSaveBMP:Opcje zapisu BMP / GIF", "BM"},
      {"GIF Image (*.gif)", "out.gif", "FormSaveBMP:Opcje zapisu BMP / GIF", "GIF8"},
  };
  for (const Case& c : cases) {
    test::TempFolder dir;
    const QStringList windows = TypeAndChoose(dir.Path(""), QStringLiteral("out"), QString::fromLatin1(c.Type));
    EXPECT_EQ(windows, *c.Window ? QStringList{QString::fromUtf8(c.Window)} : QStringList{}) << c.Type;
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Dir())) ++files;
    EXPECT_EQ(files, 1u) << c.Type;
    EXPECT_EQ(test::Slurp(dir.Path(c.Written)).substr(0, c.Magic.size()), c.Magic) << c.Type;
  }
  // A name typed with an extension takes the type chosen after it.
  test::TempFolder dir;
  TypeAndChoose(dir.Path(""), QStringLiteral("holiday.jpg"), QStringLiteral("PNG Image (*.png)"),
                QStringLiteral("holiday.png"));
  EXPECT_EQ(test::Slurp(dir.Path("holiday.png")).substr(0, 4), "\x89PNG");
  EXPECT_FALSE(fs::exists(dir.Path("holiday.jpg")));
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
}

TEST(SaveWebp, TheQualityWindowNamesWebpAndAtOneHundredKeepsEveryPixel) {
  test::TempFolder dir;
  const Bitmap picture = test::ToBitmap(test::Pattern(90, 70, 3));
  FormHome->OpenDroppedFiles({test::WriteImage("webp-src.png", test::Pattern(90, 70, 3))});
  QString caption;
  auto saveAt = [&](const std::string& path, int quality) {
    ui::SetDialogRunner([&](QDialog* d) {
      if (auto* f = qobject_cast<QFileDialog*>(d)) {
        f->selectFile(Q(path));
        return int(QDialog::Accepted);
      }
      caption = d->windowTitle();
      FormSaveJPG->Jakosc->SetPosition(quality);
      FormSaveJPG->Save->click();
      return d->result();
    });
    FormHome->SavePicture();
    ui::SetDialogRunner({});
  };
  saveAt(dir.Path("lossless.WEBP"), 100);
  EXPECT_EQ(caption, QStringLiteral("Opcje zapisu WebP"));
  EXPECT_TRUE(SameColors(LoadPictureFile(dir.Path("lossless.WEBP")), picture));
  EXPECT_EQ(test::LargestDifference(test::MagickPicture(dir.Path("lossless.WEBP")), picture), 0);
  saveAt(dir.Path("lossy.webp"), 40);
  EXPECT_GT(test::LargestDifference(LoadPictureFile(dir.Path("lossy.webp")), picture), 0);
  // The same window names JPEG for a JPEG.
  saveAt(dir.Path("photo.jpg"), 90);
  EXPECT_EQ(caption, QStringLiteral("Opcje zapisu JPG"));
  // TIFF is written at once, lossless, in any letter case.
  EXPECT_EQ(SaveAs(dir.Path("scan.TiF")), QStringList({"SavePictureDialog1"}));
  EXPECT_TRUE(SameColors(LoadPictureFile(dir.Path("scan.TiF")), picture));
  EXPECT_EQ(test::LargestDifference(test::MagickPicture(dir.Path("scan.TiF")), picture), 0);
  FormSaveJPG->Jakosc->SetPosition(100);
}

// ---- A new picture ---------------------------------------------------------------

TEST(NewPicture, CtrlShiftNMakesAPictureInTheSecondaryColourAsTheFirstPicture) {
  FormTools->SetToolColor(ToolColor::Secondary, MakePacked(10, 200, 30));
  EXPECT_EQ(FormNewPicture->windowTitle(), QStringLiteral("Nowy obrazek"));
  EXPECT_EQ(Bar("Nowy1")->text().section(QLatin1Char('\t'), 0, 0), QStringLiteral("&Nowy..."));
  EXPECT_EQ(FormHome->Menus().WorkingShortcut(Bar("Nowy1")), QKeySequence(QStringLiteral("Ctrl+Shift+N")));
  const QList<QDialog*> shown = NewPictureWith([] { PressKey(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); },
                                               [](TFormNewPicture* d) {
    EXPECT_EQ(d->Szerokosc->value(), 800);
    EXPECT_EQ(d->Wysokosc->value(), 600);
    EXPECT_EQ(d->Label1->text(), QStringLiteral("Szerokość:"));
    EXPECT_EQ(d->Label2->text(), QStringLiteral("Wysokość:"));
    EXPECT_EQ(d->Anuluj->text(), QStringLiteral("Anuluj"));
    QTest::keyClick(d->Szerokosc, Qt::Key_Return);
  });
  ASSERT_EQ(shown, QList<QDialog*>{FormNewPicture});
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
  EXPECT_TRUE(SameColors(Doc().WorkImage, Bitmap(800, 600, MakePixel(10, 200, 30))));
  EXPECT_EQ(Doc().BackupImage, Doc().WorkImage);
  EXPECT_EQ(Doc().SnapshotImage, Doc().WorkImage);
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->Picture(), Doc().WorkImage);
  EXPECT_EQ(Doc().FileName, QStringLiteral("Nowy obrazek"));
  EXPECT_EQ(FormImageHome->windowTitle(), QStringLiteral("Nowy obrazek"));
  EXPECT_TRUE(FormImageHome->isVisible());
  EXPECT_EQ(FormImageHome->ObrazDlaUsera->size(), QSize(700, 522));
  ASSERT_EQ(FormHistory->Count(), 1);
  EXPECT_EQ(FormHistory->Entries[0].RowBox->Text(), QStringLiteral("Otwórz - nr: 0"));
  EXPECT_EQ(FormMil->Count(), 1);
  EXPECT_EQ(Doc().SelectionMask, SelectionMask(800, 600, 100));
  EXPECT_TRUE(FormHome->Menus().EffectivelyEnabled(Bar("Zapisz1")));
  EXPECT_FALSE(FormHistory->HoldsUnsavedEdit());
}

TEST(NewPicture, FromThePopUpMenuWithTheLastValuesAndAnulujChangesNothing) {
  FormHome->OpenDroppedFiles({test::WriteImage("before.png", test::Pattern(50, 40))});
  FormTools->SelectTool(28);
  FormTools->SelectionKind = 1;
  NewPictureWith([] { Hand("HandNowy")->trigger(); }, [](TFormNewPicture* d) {
    TypeInto(d->Szerokosc, QStringLiteral("321"));
    TypeInto(d->Wysokosc, QStringLiteral("123"));
    d->OK->click();
  });
  EXPECT_EQ(Doc().Width(), 321);
  EXPECT_EQ(Doc().Height(), 123);
  EXPECT_EQ(Doc().WorkImage.At(7, 7) & 0xFFFFFFu, 0xFFFFFFu) << "white, the secondary colour at start";
  ASSERT_EQ(FormHistory->Count(), 2);
  EXPECT_EQ(FormHistory->Entries[1].RowBox->Text(), QStringLiteral("Otwórz - nr: 1"));
  EXPECT_EQ(FormHistory->CurrentHistoryIndex(), 1);
  EXPECT_EQ(FormMil->Count(), 1);
  EXPECT_EQ(FormTools->ToolId, 0);
  EXPECT_EQ(FormTools->SelectionKind, 0);
  // Opened again: the last values; Anuluj leaves everything as it was.
  const Bitmap now = Doc().WorkImage;
  NewPictureWith([] { FormHome->NewPicture(); }, [](TFormNewPicture* d) {
    EXPECT_EQ(d->Szerokosc->value(), 321);
    EXPECT_EQ(d->Wysokosc->value(), 123);
    TypeInto(d->Szerokosc, QStringLiteral("500"));
    d->Anuluj->click();
  });
  EXPECT_EQ(Doc().WorkImage, now);
  EXPECT_EQ(FormHistory->Count(), 2);
  // Stepping back brings the file's picture and name again.
  FormHistory->StepBack();
  EXPECT_EQ(Doc().Width(), 50);
  EXPECT_TRUE(Doc().FileName.endsWith(QStringLiteral("before.png")));
}

TEST(NewPicture, TheFieldsTakeOneToThirtyThousandAndRefusalsKeepTheWindowOpen) {
  FormHome->OpenDroppedFiles({test::WriteImage("kept.png", test::Pattern(50, 40))});
  const Bitmap picture = Doc().WorkImage;
  QStringList messages;
  QList<int> results;
  auto tryOk = [&](TFormNewPicture* d, const QString& w, const QString& h) {
    test::ClearMessages();
    TypeInto(d->Szerokosc, w);
    TypeInto(d->Wysokosc, h);
    d->OK->click();
    messages.append(test::Messages().join(QLatin1Char('|')));
    results.append(d->result());
  };
  NewPictureWith([] { FormHome->NewPicture(); }, [&](TFormNewPicture* d) {
    // Digits only, at most 30000: the sixth digit and letters do not go in.
    TypeInto(d->Szerokosc, QStringLiteral("4x00001"));
    EXPECT_EQ(d->Szerokosc->cleanText(), QStringLiteral("4000"));
    tryOk(d, QString(), QStringLiteral("10"));
    tryOk(d, QStringLiteral("0"), QStringLiteral("10"));
    tryOk(d, QStringLiteral("30000"), QStringLiteral("30000"));
    // 30000 x 4474 is just beyond the largest picture that opens.
    tryOk(d, QStringLiteral("30000"), QStringLiteral("4474"));
    EXPECT_TRUE(d->isVisible());
  });
  const QString tooLarge = QStringLiteral("Obrazek jest za duży! Może mieć najwyżej 134\u00A0217\u00A0728 pikseli.");
  EXPECT_EQ(messages, QStringList({"Brak wpisanych danych", "Wielkości muszą być różne od zera", tooLarge, tooLarge}));
  EXPECT_EQ(results, QList<int>({0, 0, 0, 0}));
  EXPECT_EQ(Doc().WorkImage, picture);
  EXPECT_EQ(FormHistory->Count(), 1);
}

TEST(NewPicture, RunningOutOfMemoryIsSaidAndChangesNothing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
  FormHome->OpenDroppedFiles({test::WriteImage("kept.png", test::Pattern(50, 40))});
  const Bitmap picture = Doc().WorkImage;
  // Room for what runs already and 200 MiB more: a 30000 x 4473 picture (512 MiB) does not fit.
  std::ifstream status("/proc/self/status");
  std::string line;
  long long vmKiB = 0;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0) vmKiB = std::stoll(line.substr(7));
  ASSERT_GT(vmKiB, 0);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
  rlimit low = old;
  low.rlim_cur = static_cast<rlim_t>(vmKiB + 200 * 1024) * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_AS, &low), 0);
  QStringList messages;
  int result = -1;
  NewPictureWith([] { FormHome->NewPicture(); }, [&](TFormNewPicture* d) {
    TypeInto(d->Szerokosc, QStringLiteral("30000"));
    TypeInto(d->Wysokosc, QStringLiteral("4473"));
    d->OK->click();
    messages = test::Messages();
    result = d->result();
  });
  ::setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(messages, QStringList{NewPictureMemoryMessage()});
  EXPECT_EQ(messages.value(0), QStringLiteral("Za mało pamięci! Nie mogłem utworzyć obrazka."));
  EXPECT_NE(result, int(QDialog::Accepted));
  EXPECT_EQ(Doc().WorkImage, picture);
  EXPECT_EQ(FormHistory->Count(), 1);
}

// ---- Drops on every window -------------------------------------------------------

// A drop as the platform delivers it: the drag enters at a widget under the
// pointer, Qt hands it up to the window that takes drops, the drop follows.
bool DropOn(QWidget* under, const QStringList& files) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
  mime.setUrls(urls);
  const QPoint at = under->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(under, &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(under, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(under, &drop);
  return drop.isAccepted();
}

TEST(FileDrops, OnThePalettesTheDocumentWindowAndTheWelcomeScreenFilesOpenAsOnTheMainWindow) {
  test::TempFolder dir;
  const Bitmap stored = test::ToBitmap(test::Pattern(60, 40, 7));
  // WebP and TIFF too, sideways ones upright.
  QStringList files;
  for (const char* name : {"a.png", "b.webp", "c.tif", "d.TIFF", "e.jpg", "f.bmp", "g.png"}) {
    WritePictureFile(stored, dir.Path(name));
    files.append(Q(dir.Path(name)));
  }
  ASSERT_EQ(test::Sh("exiftool -q -q -overwrite_original -n -Orientation=6 '" + dir.Path("c.tif") + "' '" +
                     dir.Path("b.webp") + "'"),
            0);
  const std::pair<const char*, QWidget*> targets[] = {
      {"tools", FormTools->KolorDodatkowy}, {"channels", FormCanal->RRadio},  {"colour", FormColor->BarR},
      {"history", FormHistory->BoxHistory}, {"milestones", FormMil->BoxMil}, {"document", FormImageHome->ObrazDlaUsera},
      {"welcome screen", FormWelcome}};
  for (int i = 0; i < 7; ++i) {
    const auto& [name, under] = targets[i];
    ASSERT_TRUE(DropOn(under, {files[i]})) << name;
    ASSERT_EQ(FormHistory->Count(), i + 1) << name;
    EXPECT_EQ(FormHistory->Entries[i].RowBox->Text(), QStringLiteral("Otwórz - nr: %1").arg(i)) << name;
    EXPECT_EQ(Doc().FileName, files[i]) << name;
    const Bitmap upright = i == 1 || i == 2 ? OrientPicture(stored, 6) : stored;
    // The JPEG only near its colours (a sharp pattern, subsampled).
    EXPECT_LE(test::LargestDifference(Doc().WorkImage, upright), files[i].endsWith(QStringLiteral(".jpg")) ? 80 : 0)
        << name;
  }
  EXPECT_TRUE(test::Messages().isEmpty()) << test::Messages();
  // Several files at once on the document window: one entry each, the last shown.
  ASSERT_TRUE(DropOn(FormImageHome->ObrazDlaUsera, {files[0], files[5]}));
  EXPECT_EQ(FormHistory->Count(), 9);
  EXPECT_EQ(FormHistory->CurrentHistoryIndex(), 8);
  EXPECT_EQ(Doc().FileName, files[5]);
  // A damaged file says so, as a drop on the main window does.
  const auto bytes = test::ReadFile(dir.Path("b.webp"));
  test::WriteFile(dir.Path("cut.webp"), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  EXPECT_TRUE(DropOn(FormColor, {Q(dir.Path("cut.webp"))}));
  EXPECT_EQ(test::Messages(), QStringList{QStringLiteral("Nie mogłem otworzyć pliku!")});
  EXPECT_EQ(FormHistory->Count(), 9);
  // Text is no file; while the main window refuses drops (a shape window is
  // open) every window refuses them.
  QMimeData text;
  text.setText(QStringLiteral("hello"));
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(FormHistory->BoxHistory, &enter);
  EXPECT_FALSE(enter.isAccepted());
  FormTools->DisableMainUi();
  for (QWidget* w : {static_cast<QWidget*>(FormColor), static_cast<QWidget*>(FormImageHome->ObrazDlaUsera),
                     static_cast<QWidget*>(FormHistory->BoxHistory)})
    EXPECT_FALSE(DropOn(w, {files[0]})) << w->objectName();
  FormTools->EnableMainUi();
  EXPECT_EQ(FormHistory->Count(), 9);
}

}  // namespace
}  // namespace rv
