// What the editor's file dialogs share: picture previews as the file list's
// icons, file kinds told by name only, and the name completion that closes
// with its dialog.
#pragma once

#include <QFileIconProvider>

class QFileDialog;

namespace rv {

// Previews of picture files; every other file's icon and kind by its name
// alone. Reading a file to learn its kind can block for good (/proc/kmsg,
// devices, slow mounts), and the dialog asks for them on the GUI thread.
class PictureIconProvider : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override;
  QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
  QString type(const QFileInfo& info) const override;
};

// The program's own (not the system's) file dialog: previews, kinds by name,
// and the name's completion list hidden whenever the dialog goes away, so
// that it never stays over the next window.
void PrepareFileDialog(QFileDialog* dialog);

}  // namespace rv
