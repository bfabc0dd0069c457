/*
 * Gives the editor's own file dialogs picture previews as file icons, file kinds judged by the
 * name's extension alone, and a name completion popup that closes when the dialog hides.
 * PrepareFileDialog ties these together: it turns off the native dialog, points the dialog at one
 * shared PictureIconProvider and installs a CompletionCloser owned by the dialog. For each file,
 * the provider either decodes a small upright preview or falls back to a themed icon for the MIME
 * type matched by extension.
 */
#include "app/FileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMimeDatabase>

#include "document/PictureFiles.h"

namespace rv {

namespace {

bool IsPictureName(const QFileInfo& info) {
  // The suffix is lowercased first, so "PHOTO.JPG" counts as a picture name.
  static const QStringList kinds = {"bmp", "jpg", "jpeg", "gif", "ico", "png", "webp", "tif", "tiff"};
  return kinds.contains(info.suffix().toLower());
}

QMimeType TypeByName(const QFileInfo& info) {
  // MatchExtension decides by the file name only, so the file itself is never opened to sniff its
  // content.
  return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

// Hides the completion list of the name field when the dialog hides.
class CompletionCloser : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched == parent()) {
      for (auto* edit : static_cast<QWidget*>(watched)->findChildren<QLineEdit*>())
        if (QCompleter* c = edit->completer(); c && c->popup() && c->popup()->isVisible()) c->popup()->hide();
    }
    // Returning false lets every event, the Hide included, go on to the dialog as usual.
    return false;
  }
};

}  // namespace

QIcon PictureIconProvider::icon(const QFileInfo& info) const {
  if (info.isDir()) return QFileIconProvider::icon(Folder);
  // Only regular files: a device or a pipe with a picture's name is not read.
  if (info.isFile() && IsPictureName(info)) {
    // The limit is process-wide in Qt and is set again before every reader, so a huge declared
    // size is refused instead of allocated.
    QImageReader::setAllocationLimit(kPictureAllocationLimitMiB);
    QImageReader reader(info.filePath());
    // Upright, as the picture will open.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // JPEG decodes scaled down cheaply; other formats only when small.
    const bool jpeg = reader.format() == "jpeg";
    // Example: a 3000 x 2000 PNG has 6,000,000 pixels, more than 4,000,000, so it gets the themed
    // icon; a JPEG of the same size still gets a preview.
    if (size.isValid() && SizeAllowed(size.width(), size.height()) &&
        (jpeg || qint64(size.width()) * size.height() <= 4000000)) {
      // expandedTo keeps very thin pictures readable: 5000 x 10 scales to 96 x 0, which becomes 96
      // x 1.
      reader.setScaledSize(size.scaled(96, 96, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
      const QImage img = reader.read();
      if (!img.isNull()) return QIcon(QPixmap::fromImage(img));
    }
  }
  const QIcon themed = QIcon::fromTheme(TypeByName(info).iconName());
  // Used when the theme has no icon for the type, and whenever a preview was not made.
  return themed.isNull() ? QFileIconProvider::icon(File) : themed;
}

QString PictureIconProvider::type(const QFileInfo& info) const {
  if (info.isDir()) return QFileIconProvider::type(info);
  const QMimeType mime = TypeByName(info);
  // A type with no description is shown by its MIME name.
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void PrepareFileDialog(QFileDialog* dialog) {
  // Static, so the provider outlives every dialog that points at it; the dialog does not take
  // ownership of it.
  static PictureIconProvider provider;
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setIconProvider(&provider);
  dialog->installEventFilter(new CompletionCloser(dialog));
}

}  // namespace rv
