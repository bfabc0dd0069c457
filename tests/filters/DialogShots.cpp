// Opens filter dialogs through their menu commands on a picture and saves a
// picture of each as it is shown, to look at by eye.
// Usage: rv_dialog_shots PICTURE OUTDIR [--screen] [--overlay FILE] [DialogClass...]
// --screen takes the whole screen with ImageMagick's import (under X) instead
// of the dialog's own rendering. --overlay is the picture the overlay and
// texture dialogs lay over PICTURE (without it they are left out). Without
// classes every filter dialog is shown, and the resize dialog TFormChangeSize.
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPixmap>
#include <QProcess>
#include <QThread>

#include <cstdio>

#include "app/StartUp.h"
#include "app/UnitHome.h"
#include "app/UnitWelcome.h"
#include "document/PictureFiles.h"
#include "document/UnitImageHome.h"
#include "filters/FilterDialogs.h"
#include "filters/UnitChangeSize.h"
#include "filters/UnitFilterDialog.h"
#include "filters/UnitImposition.h"
#include "ui/Windows.h"

int main(int argc, char** argv) {
  rv::RastroviaApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: rv_dialog_shots PICTURE OUTDIR [--screen] [--overlay FILE] [DialogClass...]\n");
    return 2;
  }
  rv::CreateWindows(true);
  rv::FormWelcome->hide();
  const QString outDir = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(outDir);
  bool screen = false;
  QString overlay;
  QStringList wanted;
  for (int i = 3; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--screen"))
      screen = true;
    else if (a == QLatin1String("--overlay") && i + 1 < argc)
      overlay = QString::fromLocal8Bit(argv[++i]);
    else
      wanted << a;
  }
  rv::CHomeImage& doc = rv::FormImageHome->HomeImage;
  const rv::Bitmap picture = rv::LoadPictureFile(argv[1]);
  doc.AssignPicture(picture, QString::fromLocal8Bit(argv[1]));
  doc.AllocateMask();
  rv::FormImageHome->ShowOnDisplay(picture);
  rv::FormHome->EnableDocumentMenus();

  QString file;
  // Every modal window the command shows: the file dialog takes the overlay,
  // the picture choice its OK, the dialog itself is shown, taken and cancelled.
  rv::ui::SetDialogRunner([&](QDialog* shown) {
    if (auto* choose = qobject_cast<QFileDialog*>(shown)) {
      choose->selectFile(overlay);
      return int(QDialog::Accepted);
    }
    if (shown == rv::FormImposition) {
      rv::FormImposition->OKClick();
      return rv::FormImposition->result();
    }
    // As the modal run does: above the stay-on-top palettes.
    shown->setWindowFlag(Qt::WindowStaysOnTopHint);
    shown->show();
    shown->raise();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < (screen ? 600 : 100)) {
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    if (screen) {
      // The screen under the window and its frame, a little around it.
      const QRect r = shown->frameGeometry().adjusted(-4, -4, 4, 4);
      QProcess::execute(QStringLiteral("import"),
                        {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                         QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()), file});
    }
    else
      shown->grab().save(file);
    if (auto* d = qobject_cast<rv::TFormFilter*>(shown))
      d->CancelFilterDialog();
    else
      shown->reject();
    return 0;
  });

  QStringList classes;
  for (rv::TFormFilter* d : rv::FilterDialogs()) classes << QString::fromLatin1(d->Decl().DialogClass);
  classes.insert(classes.indexOf(QStringLiteral("TFormHue")), QStringLiteral("TFormChangeSize"));
  for (const QString& cls : classes) {
    if (!wanted.isEmpty() && !wanted.contains(cls)) continue;
    const rv::FilterDecl* decl = rv::FindDialogDecl(cls.toLatin1().constData());
    if (decl && decl->NeedsOverlay() && overlay.isEmpty()) continue;
    file = outDir + QLatin1Char('/') + cls + QStringLiteral(".png");
    // The overlay filters are reached through the item that loads their picture.
    const QString command = decl && *decl->OpeningWindow ? QString::fromLatin1(decl->OpeningWindow) : cls;
    if (rv::FormHome->Menus().Run(command)) std::printf("%s\n", qPrintable(file));
  }
  return 0;
}
