/*
 * The main window: it builds the grey central area and the menu bar, connects each menu command to
 * its handler, and brings pictures into the document (`FormImageHome->HomeImage`) by opening,
 * dropping, pasting or creating them, and saves them. The open and save file dialogs are created
 * on first use and then reused. The commands reach the other windows through their global pointers
 * only when they run, so `CreateWindows` can create `FormHome` before those windows exist. Loading
 * a picture always ends by enabling the document menus, storing the display size and restoring the
 * newest history entry.
 */
#include "app/UnitHome.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include <ctime>

#include "app/FileDialogs.h"
#include "app/UnitWelcome.h"
#include "document/DocumentSave.h"
#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "document/UnitNewPicture.h"
#include "document/UnitSaveBMP.h"
#include "document/UnitSaveJPG.h"
#include "document/io/SaveRoute.h"
#include "document/io/SelectionCopy.h"
#include "engine/BlendModes.h"
#include "engine/Random.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "history/UnitOptionsMileStone.h"
#include "tools/SelectionShapes.h"
#include "tools/UnitTools.h"
#include "ui/Clipboard.h"
#include "ui/FileDrops.h"
#include "ui/ImageControl.h"
#include "ui/Windows.h"

namespace rv {

// Set again by the constructor itself, so code run while the window builds already sees it.
TFormHome* FormHome = nullptr;

// Each pattern names exactly one extension for `FilterExtension`; jpg comes before jpeg, so a
// ".JPG" file matches the first JPEG entry.
QStringList SaveDialogFilters() {
  return {
      QStringLiteral("JPEG Image File (*.jpg)"),
      QStringLiteral("JPEG Image File (*.jpeg)"),
      QStringLiteral("Bitmaps (*.bmp)"),
      QStringLiteral("Icons (*.ico)"),
      QStringLiteral("Enhanced Metafiles (*.emf)"),
      QStringLiteral("Metafiles (*.wmf)"),
      QStringLiteral("GIF Image (*.gif)"),
      QStringLiteral("PNG Image (*.png)"),
      QStringLiteral("WebP Image (*.webp)"),
      QStringLiteral("TIFF Image (*.tif)"),
      QStringLiteral("TIFF Image (*.tiff)"),
  };
}

// The combined entry is placed ahead of the save list, so it is the first filter in the open
// dialog.
QStringList OpenDialogFilters() {
  return QStringList{QStringLiteral("All (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.png *.webp *.tif *.tiff)")} +
         SaveDialogFilters();
}

// Takes the text after the first "(*." up to the next space or ")": "PNG Image (*.png)" gives
// "png", and the combined "All (*.gif *.jpg …)" gives "gif". A filter without "(*." gives an empty
// string.
QString FilterExtension(const QString& filter) {
  const qsizetype at = filter.indexOf(QLatin1String("(*."));
  if (at < 0) return {};
  const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[ )]")), at + 3);
  return filter.mid(at + 3, end < 0 ? -1 : end - at - 3);
}

// For a picture from a file, the dialog opens in that file's folder, with the type filter chosen
// by a case-insensitive match on the suffix: "Foto.JPG" selects "JPEG Image File (*.jpg)" and
// keeps the name "Foto.JPG". "scan.xyz" matches no filter and is offered as "scan".
void ProposeSaveName(QFileDialog* dialog, const QString& fileName, bool fromFile) {
  if (!fromFile) {
    // Each save of such a picture starts with an empty name (selectFile
    // ignores an empty one), in the folder used last.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->clear();
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
      if (view->selectionModel()) view->selectionModel()->clearSelection();
    return;
  }
  const QFileInfo info(fileName);
  dialog->setDirectory(info.absolutePath());
  QString name = info.fileName();
  bool typed = false;
  // The first matching filter wins, and it also becomes the default suffix for a name typed
  // without an extension.
  for (const QString& filter : dialog->nameFilters())
    if (FilterExtension(filter).compare(info.suffix(), Qt::CaseInsensitive) == 0) {
      dialog->selectNameFilter(filter);
      dialog->setDefaultSuffix(FilterExtension(filter));
      typed = true;
      break;
    }
  // A file whose extension names no type to write gets the chosen type's.
  if (!typed) name = info.completeBaseName();
  dialog->selectFile(name);
}

TFormHome::TFormHome(QWidget* parent)
    : QMainWindow(parent) {
  // The global instance is reachable while the window builds itself.
  FormHome = this;
  setObjectName(QStringLiteral("FormHome"));
  setWindowTitle(QStringLiteral("Rastrovia 2.0"));
  // Without a primary screen the rectangle is empty, so both sizes come out as 0.
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  resize(screen.width(), height());
  SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  resize(width(), screen.height());
  // `RestoreCleanDisplay` puts the backup image back only while this flag is true.
  PointerOverPicture = false;
  setAcceptDrops(true);

  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("HomeArea"));
  ui::SetBackground(area, QColor(128, 128, 128));
  area->setMouseTracking(true);
  // Mouse moves, double clicks and context-menu requests on the area are handled in `eventFilter`
  // below.
  area->installEventFilter(this);
  setCentralWidget(area);

  // The bar is built before any command is connected, because `ConnectCommand` enables the items
  // it finds.
  menus_.BuildBar(this, menuBar());
  menuBar()->setObjectName(QStringLiteral("MainMenu1"));
  menus_.ConnectCommand(QStringLiteral("NewPicture"), [this] { NewPicture(); });
  menus_.ConnectCommand(QStringLiteral("OpenPicture"), [this] { OpenPicture(); });
  menus_.ConnectCommand(QStringLiteral("SavePicture"), [this] { SavePicture(); });
  menus_.ConnectCommand(QStringLiteral("CopyPicture"), [this] { CopyPicture(); });
  menus_.ConnectCommand(QStringLiteral("PastePicture"), [this] { PastePicture(); });
  menus_.ConnectCommand(QStringLiteral("Close"), [this] { close(); });
  // These lambdas read `FormHistory` and `FormWelcome` when they run, not when they are connected,
  // so those windows may be created after this constructor.
  menus_.ConnectCommand(QStringLiteral("ToggleUndo"), [] { FormHistory->ToggleUndo(); });
  menus_.ConnectCommand(QStringLiteral("StepBack"), [] { FormHistory->StepBack(); });
  menus_.ConnectCommand(QStringLiteral("StepForward"), [] { FormHistory->StepForward(); });
  menus_.ConnectCommand(QStringLiteral("DeleteHistoryEntry"), [] { FormHistory->DeleteHistoryEntry(); });
  menus_.ConnectCommand(QStringLiteral("ClearHistory"), [] { FormHistory->ClearHistory(); });
  menus_.ConnectCommand(QStringLiteral("AddMilestone"), [this] { AddMilestoneCommand(); });
  menus_.ConnectCommand(QStringLiteral("SelectAll"), [this] { SelectAll(); });
  menus_.ConnectCommand(QStringLiteral("InvertSelection"), [this] { InvertSelection(); });
  menus_.ConnectCommand(QStringLiteral("ShowWelcome"), [] { FormWelcome->ShowWelcome(); });
}

// Created once and then reused, so later calls get the same dialog object with its state.
QFileDialog* TFormHome::OpenPictureDialog1() {
  if (openDialog_) return openDialog_;
  openDialog_ = new QFileDialog(this);
  openDialog_->setObjectName(QStringLiteral("OpenPictureDialog1"));
  PrepareFileDialog(openDialog_);
  openDialog_->setFileMode(QFileDialog::ExistingFile);
  openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openDialog_->setNameFilters(OpenDialogFilters());
  openDialog_->setWindowTitle(QStringLiteral("Otwórz"));
  return openDialog_;
}

QFileDialog* TFormHome::SavePictureDialog1() {
  if (saveDialog_) return saveDialog_;
  saveDialog_ = new QFileDialog(this);
  saveDialog_->setObjectName(QStringLiteral("SavePictureDialog1"));
  PrepareFileDialog(saveDialog_);
  saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
  saveDialog_->setDefaultSuffix(QStringLiteral("jpg"));
  saveDialog_->setNameFilters(SaveDialogFilters());
  saveDialog_->setWindowTitle(QStringLiteral("Zapisz"));
  // The type chosen in the list gives a bare name its extension (the dialog
  // itself swaps the extension of a name typed already).
  connect(saveDialog_, &QFileDialog::filterSelected, saveDialog_, [this](const QString& filter) {
    const QString extension = FilterExtension(filter);
    if (!extension.isEmpty()) saveDialog_->setDefaultSuffix(extension);
  });
  return saveDialog_;
}

void TFormHome::SetThumbnailView(QFileDialog* dialog) {
  // The list view (not the details) with large preview icons.
  dialog->setViewMode(QFileDialog::List);
  // Only the setViewMode call applies when the dialog has no list view with this name.
  if (auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"))) {
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(96, 96));
    list->setGridSize(QSize(120, 130));
    list->setWordWrap(true);
  }
}

// A cancelled dialog or a failed load returns before the menus or the history are touched. A
// ticked inversion is cleared through `InvertSelection`, which also inverts the new mask and
// redraws.
void TFormHome::OpenPicture() {
  QFileDialog* dialog = OpenPictureDialog1();
  SetThumbnailView(dialog);
  if (ui::RunDialog(dialog) != QDialog::Accepted) return;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty()) return;
  CHomeImage& doc = FormImageHome->HomeImage;
  if (!doc.LoadFile(chosen.first())) return;
  EnableDocumentMenus();
  doc.StoreDisplaySize(*FormImageHome->ObrazDlaUsera);
  if (InvertTicked()) InvertSelection();
  FormHistory->RestoreHistoryEntry(FormHistory->Count() - 1);
}

// Files that fail to load are skipped. The history is restored once, after the last file, and only
// if at least one file loaded.
void TFormHome::OpenDroppedFiles(const QStringList& files) {
  CHomeImage& doc = FormImageHome->HomeImage;
  bool any = false;
  for (const QString& f : files) {
    if (!doc.LoadFile(f)) continue;
    any = true;
    EnableDocumentMenus();
    doc.StoreDisplaySize(*FormImageHome->ObrazDlaUsera);
  }
  if (any) FormHistory->RestoreHistoryEntry(FormHistory->Count() - 1);
}

// A drop is taken only while the main window accepts drops (`SetMainUiEnabled` switches this) and
// no modal window is open.
void TFormHome::AcceptDropsOn(QWidget* window) {
  ui::AcceptFileDrops(
      window, [this] { return acceptDrops() && !QApplication::activeModalWidget(); },
      [this](const QStringList& files) { OpenDroppedFiles(files); });
}

void TFormHome::EnableDocumentMenus() { menus_.EnableDocumentMenus(); }

void TFormHome::SetInvertTick(bool ticked) {
  // The tick is the program's own state: a checkable item would flip it
  // before the command could read it.
  invertTicked_ = ticked;
  // Each item with this command, in both menus, is made checkable on every call before its check
  // is set.
  for (QAction* a : menus_.ItemsFor(QStringLiteral("InvertSelection"))) {
    a->setCheckable(true);
    a->setChecked(ticked);
  }
}

// The tool state is reset before the picture check, so it is reset even when there is no picture.
void TFormHome::SelectAll() {
  FormTools->SetInvertMenu(false, false);
  FormTools->SelectTool(0);
  FormTools->CloseToolOptionWindows();
  FormTools->SelectionKind = 0;
  CHomeImage& doc = FormImageHome->HomeImage;
  if (!doc.HasPicture()) return;
  doc.SelectionMask.Fill(100);
  FormImageHome->ShowOnDisplay(doc.WorkImage);
}

// The tick and the display are updated first, either back to the clean picture or with the frame
// drawn on it. Only then is the mask inverted and the selection outline drawn on top.
void TFormHome::InvertSelection() {
  CHomeImage& doc = FormImageHome->HomeImage;
  if (InvertTicked()) {
    SetInvertTick(false);
    FormImageHome->ShowOnDisplay(doc.WorkImage);
  } else {
    SetInvertTick(true);
    DrawInvertFrame();
  }
  doc.SelectionMask.Invert();
  FormTools->DrawSelectionOutline();
}

// Example: for 1024×768 the band is 1024/256 = 4, so the rectangle runs from (2,2) at 1020×764 and
// the pen covers 4 pixels at each edge. For 300×200, 300/256 gives 1. For 1000×2 the band is 3 ≥
// 2, so the whole picture is filled.
void TFormHome::DrawInvertFrame() {
  ui::ImageControl* display = FormImageHome->ObrazDlaUsera;
  Bitmap& pic = display->EditPicture();
  if (pic.Empty()) return;
  // The colour comes from the document's picture: read from the display, a
  // second drawing would take the first frame's colour and erase it.
  const Bitmap& source = FormImageHome->HomeImage.WorkImage;
  const Pixel corner = source.Empty() ? pic.At(0, 0) : source.At(0, 0);
  int r = PixelRed(corner), g = PixelGreen(corner), b = PixelBlue(corner);
  ContrastingColor(r, g, b);
  const int w = pic.Width();
  const int h = pic.Height();
  // Width 0 is the thinnest line, one pixel.
  const int band = std::max(1, std::max(w, h) / 256);
  // The `QImage` wraps the display picture's own pixel memory, so painting changes that picture
  // directly; its rows must match the RGB32 layout.
  QImage view(reinterpret_cast<uchar*>(pic.Data()), w, h, static_cast<qsizetype>(pic.BytesPerLine()),
              QImage::Format_RGB32);
  QPainter painter(&view);
  const QColor colour(r, g, b);
  if (w <= band || h <= band) {
    // Nothing lies inside the frame: it covers the whole picture.
    painter.fillRect(0, 0, w, h, colour);
  } else {
    QPen pen(colour, band, Qt::DashLine);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen runs along the middle of a band this wide on each side, inside
    // the picture: the outer edges of the frame are the picture's own.
    painter.drawRect(QRectF(band / 2.0, band / 2.0, w - band, h - band));
  }
  // Painting is finished before the marked region is reported. With band 4, reach is 7, and the
  // marked region is the 7-pixel strip along all four edges.
  painter.end();
  // The pen reaches at most this far in from the edges.
  const int reach = band + 3;
  const QRect all(0, 0, w, h);
  FormImageHome->NoteSelectionMarks(QRegion(all) - QRegion(all.adjusted(reach, reach, -reach, -reach)));
}

// Returns early while the document window does not exist yet. The selection outline is redrawn
// whether or not the backup image was shown.
void TFormHome::RestoreCleanDisplay() {
  if (!FormImageHome) return;
  if (PointerOverPicture) {
    PointerOverPicture = false;
    FormImageHome->ShowOnDisplay(FormImageHome->HomeImage.BackupImage);
  }
  FormTools->DrawSelectionOutline();
}

// Runs on every mouse move over the central area, resetting the highlighting in the palettes.
void TFormHome::FormMouseMove() {
  RestoreCleanDisplay();
  FormMil->ResetMilestoneRows();
  FormTools->RefreshToolPalette();
  FormHistory->ResetHistoryRows();
}

void TFormHome::AddMilestoneCommand() {
  ui::RunDialog(FormOptionsMileStone);
  FormOptionsMileStone->NameMil->selectAll();
}

// The two titles go through `MenuTree::SetEnabled`, so its rule for unconnected items applies to
// them.
void TFormHome::SetMainUiEnabled(bool enabled) {
  centralWidget()->setEnabled(enabled);
  menuBar()->setEnabled(enabled);
  setAcceptDrops(enabled);
  MenuTree::SetEnabled(menus_.Bar(QStringLiteral("Plik1")), enabled);
  MenuTree::SetEnabled(menus_.Bar(QStringLiteral("Edycja1")), enabled);
}

// An empty chosen name stops the save. The name is stored in `saveName_` before any route runs.
// Metafile, icon, PNG and TIFF are written here. BMP, JPEG and WebP open their option dialogs
// instead, and the JPEG dialog is set to WebP or JPEG by the same route.
void TFormHome::SavePicture() {
  QFileDialog* dialog = SavePictureDialog1();
  const CHomeImage& doc = FormImageHome->HomeImage;
  ProposeSaveName(dialog, doc.FileName, doc.FromFile());
  SetThumbnailView(dialog);
  if (ui::RunDialog(dialog) != QDialog::Accepted) return;
  const QStringList chosen = dialog->selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  saveName_ = chosen.first();
  const std::string path = saveName_.toStdString();
  WriteOptions options;
  options.Metadata = doc.FileMetadata();
  switch (SaveRouteFor(path)) {
    case SaveRoute::Metafile:
    case SaveRoute::Icon:
    case SaveRoute::Png:
    case SaveRoute::Tiff:
      SaveWorkImage(this, [&](const Bitmap& picture) { WritePictureFile(picture, path, options); });
      break;
    case SaveRoute::BitmapOptions:
      ui::RunDialog(FormSaveBMP);
      break;
    case SaveRoute::JpegOptions:
    case SaveRoute::WebpOptions:
      FormSaveJPG->SetFormat(SaveRouteFor(path) == SaveRoute::WebpOptions ? TFormSaveJPG::Format::Webp
                                                                         : TFormSaveJPG::Format::Jpeg);
      ui::RunDialog(FormSaveJPG);
      break;
    case SaveRoute::Unsupported:
      ui::ShowMessage(this, QStringLiteral("Nieobsługiwany format pliku! Nie zapisano obrazka."));
      break;
  }
}

// Without a picture the command does nothing. An empty selection gets its own message. An
// exception while building or placing the copy reports the same failure as a refused clipboard.
void TFormHome::CopyPicture() {
  const CHomeImage& doc = FormImageHome->HomeImage;
  if (!doc.HasPicture()) return;
  if (!AnyPixelSelected(doc.SelectionMask)) {
    ui::ShowMessage(this, QStringLiteral("Żadne piksele nie są zaznaczone!"));
    return;
  }
  const int kind = FormTools->SelectionKind;
  bool copied = false;
  try {
    // The rectangle, ellipse and rounded selections copy the rectangle
    // between their corners.
    CopyRect corners;
    // Other selection kinds pass the default `CopyRect`. The corners are passed in the order x1,
    // x2, y1, y2.
    if (kind >= 1 && kind <= 3) {
      const QLine c = CurrentShapeCorners();
      corners = {c.x1(), c.x2(), c.y1(), c.y2()};
    }
    // Worked out on a copy: the document is never touched.
    copied = ui::PutPictureOnClipboard(PictureToCopy(doc.WorkImage, doc.SelectionMask, kind, corners));
  } catch (const std::exception&) {
    copied = false;
  }
  if (!copied) ui::ShowMessage(this, QStringLiteral("Nie mogłem skopiować obrazka"));
}

void TFormHome::PastePicture() {
  // Read first: without a picture on the clipboard the document, its
  // selection and the history stay exactly as they were.
  Bitmap pasted = ui::PictureFromClipboard();
  if (pasted.Empty()) {
    ui::ShowMessage(this, QStringLiteral("Nie mogłem załadować obrazka"));
    return;
  }
  // The whole clipboard picture is kept, without a cropped border.
  EnterUnfiledPicture(std::move(pasted), QStringLiteral("Wklej"), QStringLiteral("Nie mogłem załadować obrazka"));
}

void TFormHome::NewPicture() { FormNewPicture->NewPictureCommand(); }

// Returns false after showing `failure` when an exception interrupts the setup. When a history
// exists, the picture is recorded under `label` and that entry is deleted again. On success the
// mask is allocated, the picture is recorded as a history entry under `label`, and that newest
// entry is restored.
bool TFormHome::EnterUnfiledPicture(Bitmap picture, const QString& label, const QString& failure) {
  TFormImageHome* home = FormImageHome;
  CHomeImage& doc = home->HomeImage;
  // With an empty history no mask is freed before the new picture replaces the old one.
  if (FormHistory->Count() >= 1) doc.FreeMask();
  try {
    home->ObrazDlaUsera->SetPicture(std::move(picture));
    doc.AssignPicture(*home->ObrazDlaUsera, CHomeImage::UnfiledName());
    doc.NameUnfiledPicture();
    doc.FitDisplay(*home->ObrazDlaUsera);
    EnableDocumentMenus();
    doc.StoreDisplaySize(*home->ObrazDlaUsera);
  } catch (const std::exception&) {
    // Out of memory half way: the newest history state comes back.
    ui::ShowMessage(this, failure);
    if (FormHistory->Count() >= 1) {
      home->RecordLoadedPicture(label);
      FormHistory->DeleteHistoryEntry();
    }
    return false;
  }
  FormTools->EnableMainUi();
  FormTools->SelectTool(0);
  FormTools->CloseToolOptionWindows();
  // The old selection shape must not be outlined on the new picture.
  FormTools->SelectionKind = 0;
  RestoreCleanDisplay();
  doc.AllocateMask();
  FormTools->SetInvertMenu(false, false);
  home->RecordLoadedPicture(label);
  FormTools->CloseToolOptionWindows();
  FormTools->SelectionKind = 0;
  home->ShowOnDisplay(doc.WorkImage);
  FormHistory->RestoreHistoryEntry(FormHistory->Count() - 1);
  return true;
}

void TFormHome::closeEvent(QCloseEvent* event) {
  // The question is asked only when the history window exists and holds an unsaved edit. Answering
  // no keeps the window open.
  if (FormHistory && FormHistory->HoldsUnsavedEdit() &&
      !ui::AskYesNo(this, QStringLiteral("Obrazek nie został zapisany. Zakończyć bez zapisywania?"))) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

void TFormHome::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; files that cannot be read are skipped later, in
  // `OpenDroppedFiles`.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFormHome::dropEvent(QDropEvent* event) {
  const QStringList files = ui::DroppedFiles(event->mimeData()->urls());
  event->acceptProposedAction();
  OpenDroppedFiles(files);
}

// Only events on the central area are handled here. A double click and a context-menu request are
// consumed, while mouse moves go on to the base class.
bool TFormHome::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget()) {
    switch (event->type()) {
      case QEvent::MouseMove:
        FormMouseMove();
        break;
      case QEvent::MouseButtonDblClick:
        OpenPicture();
        return true;
      case QEvent::ContextMenu:
        // Without the document window the request is still consumed and no menu appears.
        if (FormImageHome) FormImageHome->MenuHand->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace rv
