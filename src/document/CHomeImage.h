// The image document: the working, committed and snapshot pictures, the file
// name, the selection mask and the fitted display size.
#pragma once

#include <QHash>
#include <QSize>
#include <QString>

#include <cstdint>

#include "document/io/Metadata.h"
#include "engine/Bitmap.h"

namespace rv {

namespace ui {
class ImageControl;
}

// Display size of a w x h picture by the 700-pixel rule (whole percent).
QSize FitDisplaySize(int w, int h);
// True when LoadFile sends the name to the metafile loader: exactly one of
// the six extension spellings .wmf .WMF .emf .EMF .Emf .Wmf.
bool UsesMetafileLoader(const QString& fileName);

class CHomeImage {
 public:
  Bitmap WorkImage;
  Bitmap BackupImage;
  Bitmap SnapshotImage;
  QString FileName;
  rv::SelectionMask SelectionMask;
  int DisplayWidth = 0;
  int DisplayHeight = 0;

  int Width() const { return WorkImage.Width(); }
  int Height() const { return WorkImage.Height(); }
  bool HasPicture() const { return !WorkImage.Empty(); }

  // Makes the file the document. A file that cannot be read shows "Nie
  // mogłem otworzyć pliku!" and changes nothing; returns whether it loaded.
  bool LoadFile(const QString& fileName);

  // Decode a file onto a white 32-bit bitmap and give it to the target; throw
  // on any failure without touching the target. metadata (when given)
  // receives the file's EXIF, ICC profile and XMP.
  static void LoadPictureInto(const QString& fileName, ui::ImageControl& target,
                              PictureMetadata* metadata = nullptr);
  static void LoadMetafileInto(const QString& fileName, ui::ImageControl& target);

  void AssignPicture(const ui::ImageControl& source, const QString& fileName);
  void AssignPicture(const Bitmap& picture, const QString& fileName);
  // The name half of AssignPicture, for callers that have put the picture
  // into the three bitmaps themselves.
  void NamePicture(const QString& fileName);
  void FitDisplay(ui::ImageControl& display);
  void AllocateMask();
  void FreeMask();
  void StoreDisplaySize(const ui::ImageControl& display);

  // The EXIF, ICC profile and XMP of the file the document's picture came
  // from, while the document holds a state of that file (by its name, as the
  // history tells pictures apart); nullptr for pasted and new pictures and
  // files without any.
  const PictureMetadata* FileMetadata() const;
  // A picture that comes from no file (pasted, new) is named "Nowy obrazek".
  static QString UnfiledName() { return QStringLiteral("Nowy obrazek"); }
  void NameUnfiledPicture();
  // The picture is (a state of) a file's: a name, and not "Nowy obrazek".
  bool FromFile() const { return !FileName.isEmpty() && FileName != UnfiledName(); }

 private:
  // Every file opened in this run that had metadata, by name: stepping back
  // to an earlier file's state brings its metadata back with it.
  QHash<QString, PictureMetadata> fileMetadata_;
};

}  // namespace rv
