/*
 * Runs the modal dialog that sets the quality of a JPEG or WebP save and then writes the work
 * picture. A track bar drives Label1 through JakoscChange, and that label starts at "100".
 * SetFormat only retitles the dialog and sets the bar's tooltip, so both formats share the same
 * bar and the same SaveClick. SaveClick packs the bar's position and the document file's metadata
 * into WriteOptions, writes through SaveWorkImage, and closes only on success.
 */
#include "document/UnitSaveJPG.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "app/UnitHome.h"
#include "document/DocumentSave.h"
#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "ui/TrackBar.h"
#include "ui/Windows.h"

namespace rv {

TFormSaveJPG* FormSaveJPG = nullptr;

TFormSaveJPG::TFormSaveJPG(QWidget* parent)
    : QDialog(parent), Panel1(new QFrame(this)), Label2(new QLabel(QStringLiteral("Jakość:"), Panel1)),
      Jakosc(new ui::TrackBar(0, 100, 100, Panel1)), Label1(new QLabel(QStringLiteral("100"), Panel1)),
      Save(new QPushButton(QStringLiteral("Zapisz"), this)), Cancel(new QPushButton(QStringLiteral("Anuluj"), this)) {
  // The global instance is reachable while the window builds itself.
  FormSaveJPG = this;
  setObjectName(QStringLiteral("FormSaveJPG"));
  setWindowTitle(QStringLiteral("Opcje zapisu JPG"));
  ui::MakeToolWindow(this);
  setModal(true);
  setFixedSize(300, 92);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFrameShape(QFrame::StyledPanel);
  Panel1->setGeometry(8, 8, 284, 42);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(8, 11, 52, 20);
  Jakosc->setObjectName(QStringLiteral("Jakosc"));
  Jakosc->setGeometry(62, 9, 176, 24);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(244, 11, 32, 20);
  Save->setObjectName(QStringLiteral("Save"));
  Save->setGeometry(108, 58, 88, 26);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  Cancel->setGeometry(204, 58, 88, 26);
  // Enter presses "Zapisz" (or the focused button), Escape "Anuluj".
  Save->setDefault(true);
  // Each change of the bar rewrites the number beside it.
  connect(Jakosc, &ui::TrackBar::Changed, this, &TFormSaveJPG::JakoscChange);
  connect(Save, &QPushButton::clicked, this, &TFormSaveJPG::SaveClick);
  connect(Cancel, &QPushButton::clicked, this, &TFormSaveJPG::CancelClick);
  ui::GiveFocusOnHover(this);
  ui::GiveFocusOnHover(Panel1);
  ui::CentreOnParent(this);
}

void TFormSaveJPG::showEvent(QShowEvent* event) {
  // The main window may have moved or grown since start-up.
  ui::CentreOnParent(this);
  QDialog::showEvent(event);
}

void TFormSaveJPG::SetFormat(Format format) {
  const bool webp = format == Format::Webp;
  setWindowTitle(webp ? QStringLiteral("Opcje zapisu WebP") : QStringLiteral("Opcje zapisu JPG"));
  // The JPEG branch sets an empty tooltip, which clears the WebP hint left on the reused instance
  // by an earlier WebP save.
  Jakosc->setToolTip(webp ? QStringLiteral("100: zapis bezstratny") : QString());
}

void TFormSaveJPG::JakoscChange() { Label1->setText(QString::number(Jakosc->Position())); }

void TFormSaveJPG::SaveClick() {
  const std::string path = FormHome->ChosenSaveName().toStdString();
  WriteOptions options;
  // The quality is the bar's position taken unchanged.
  options.Quality = Jakosc->Position();
  // The metadata of the document's file travels with the picture into the writer.
  options.Metadata = FormImageHome->HomeImage.FileMetadata();
  // A failed write keeps the dialog open with its settings.
  if (SaveWorkImage(this, [&](const Bitmap& picture) { WritePictureFile(picture, path, options); })) accept();
}

void TFormSaveJPG::CancelClick() { reject(); }

}  // namespace rv
