#include "document/CHomeImage.h"

#include <exception>

#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/Windows.h"

namespace rv {

QSize FitDisplaySize(int w, int h) {
  if (w >= h && w > 700) return {700, (70000 / w) * h / 100};
  if (w < h && h > 700) return {(70000 / h) * w / 100, 700};
  return {w, h};
}

bool UsesMetafileLoader(const QString& fileName) {
  const int dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QString ext = fileName.mid(dot);
  for (const char* e : {".wmf", ".WMF", ".emf", ".EMF", ".Emf", ".Wmf"})
    if (ext == QLatin1String(e)) return true;
  return false;
}

void CHomeImage::LoadPictureInto(const QString& fileName, ui::ImageControl& target, PictureMetadata* metadata) {
  target.SetPicture(LoadPictureFile(fileName.toStdString(), metadata));
}

void CHomeImage::LoadMetafileInto(const QString& fileName, ui::ImageControl& target) {
  // The general loader renders metafiles onto white as well.
  target.SetPicture(LoadPictureFile(fileName.toStdString()));
}

bool CHomeImage::LoadFile(const QString& fileName) {
  TFormImageHome* home = FormImageHome;
  // Decode first: a file that cannot be read leaves the document, its
  // selection and the history exactly as they were.
  Bitmap decoded;
  PictureMetadata metadata;
  try {
    ui::ImageControl probe;
    if (UsesMetafileLoader(fileName))
      LoadMetafileInto(fileName, probe);
    else
      LoadPictureInto(fileName, probe, &metadata);
    decoded = std::move(probe.EditPicture());
  } catch (const std::exception&) {
    ui::ShowMessage(home, QStringLiteral("Nie mogłem otworzyć pliku!"));
    return false;
  }
  if (FormHistory->Count() > 0) FreeMask();
  // The file as it is now: a file opened again may have been changed since.
  if (metadata.Empty())
    fileMetadata_.remove(fileName);
  else
    fileMetadata_.insert(fileName, std::move(metadata));
  home->ObrazDlaUsera->SetPicture(std::move(decoded));
  AssignPicture(*home->ObrazDlaUsera, fileName);
  FitDisplay(*home->ObrazDlaUsera);
  home->RecordLoadedPicture(QStringLiteral("Otwórz"));
  FormTools->ZoomPercent = 0;
  FormTools->SelectTool(0);
  FormTools->CloseToolOptionWindows();
  FormTools->SelectionKind = 0;
  return true;
}

void CHomeImage::AssignPicture(const ui::ImageControl& source, const QString& fileName) {
  AssignPicture(source.Picture(), fileName);
}

void CHomeImage::AssignPicture(const Bitmap& picture, const QString& fileName) {
  // Pictures that are equal already are left alone: a large photograph is
  // expensive to copy and most assignments repeat what is there.
  for (Bitmap* b : {&WorkImage, &BackupImage, &SnapshotImage})
    if (!(*b == picture)) *b = picture;
  NamePicture(fileName);
}

void CHomeImage::NamePicture(const QString& fileName) {
  FileName = fileName;
  if (FormImageHome) FormImageHome->setWindowTitle(fileName);
}

const PictureMetadata* CHomeImage::FileMetadata() const {
  const auto it = fileMetadata_.constFind(FileName);
  return it == fileMetadata_.constEnd() ? nullptr : &*it;
}

void CHomeImage::NameUnfiledPicture() {
  // A file opened under this very name lends it nothing.
  fileMetadata_.remove(UnfiledName());
  NamePicture(UnfiledName());
}

void CHomeImage::FitDisplay(ui::ImageControl& display) {
  const QSize s = FitDisplaySize(Width(), Height());
  display.resize(s);
  if (FormImageHome) FormImageHome->FitToDisplay();
}

void CHomeImage::AllocateMask() { SelectionMask = rv::SelectionMask(Width(), Height(), 100); }

void CHomeImage::FreeMask() { SelectionMask = rv::SelectionMask(); }

void CHomeImage::StoreDisplaySize(const ui::ImageControl& display) {
  DisplayWidth = display.width();
  DisplayHeight = display.height();
}

}  // namespace rv
