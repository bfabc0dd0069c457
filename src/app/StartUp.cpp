#include "app/StartUp.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTranslator>

#include <malloc.h>

#include <exception>

#include "app/UnitHome.h"
#include "app/UnitWelcome.h"
#include "document/UnitImageHome.h"
#include "document/UnitNewPicture.h"
#include "document/UnitSaveBMP.h"
#include "document/UnitSaveJPG.h"
#include "filters/FilterDialogs.h"
#include "history/UnitHistory.h"
#include "history/UnitMileStone.h"
#include "history/UnitOptionsMileStone.h"
#include "tools/UnitBrushOptions.h"
#include "tools/UnitCanal.h"
#include "tools/SelectionWindows.h"
#include "tools/UnitColor.h"
#include "tools/ShapeWindows.h"
#include "tools/UnitTools.h"
#include "ui/Windows.h"

// The resources live in the static library; their registration must be
// called from outside any namespace.
static void InitResources() { Q_INIT_RESOURCE(rastrovia); }

namespace rv {

namespace {

// The platform's style with the keys and clicks the program's windows rely
// on, whatever the desktop's choice: Alt pressed and released alone selects
// the menu bar's first menu (the arrows and Enter move on from there) and
// shows it selected, and a left click on a track bar's groove moves it by a
// page towards the click rather than jumping to the click.
class RastroviaStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A title chosen from the keyboard looks as it does with its menu open
    // (some styles draw it no differently from the others).
    if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected))
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem chosen(*item);
        chosen.state |= State_Sunken;
        QProxyStyle::drawControl(element, &chosen, painter, widget);
        return;
      }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    switch (hint) {
      case QStyle::SH_MenuBar_AltKeyNavigation: return 1;
      case QStyle::SH_Slider_PageSetButtons: return Qt::LeftButton;
      case QStyle::SH_Slider_AbsoluteSetButtons: return Qt::MiddleButton;
      default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
  }
};

std::function<void(const QString&)>& ErrorSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}

}  // namespace

QByteArray ForcedPlatform(const QByteArray& chosenPlatform, const QByteArray& waylandDisplay,
                          const QByteArray& x11Display, bool platformArgument) {
  if (!chosenPlatform.isEmpty() || platformArgument) return {};
  if (waylandDisplay.isEmpty() || x11Display.isEmpty()) return {};
  return QByteArrayLiteral("xcb");
}

void PreferX11OnWayland(int argc, char** argv) {
  bool argument = false;
  for (int i = 1; i < argc; ++i) {
    const QByteArray a(argv[i]);
    if (a == "-platform" || a == "--platform" || a.startsWith("-platform=") || a.startsWith("--platform="))
      argument = true;
  }
  const QByteArray forced = ForcedPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"),
                                           qgetenv("DISPLAY"), argument);
  if (!forced.isEmpty()) qputenv("QT_QPA_PLATFORM", forced);
}

RastroviaApplication::RastroviaApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // Pictures are large blocks that come and go with every change; keeping
  // freed memory in the heap lets the next picture reuse it instead of
  // faulting in fresh pages from the system each time.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
  ::InitResources();
  setApplicationName(QStringLiteral("Rastrovia"));
  setApplicationVersion(QStringLiteral("2.0"));
  setWindowIcon(ProgramIcon(64));
  setStyle(new RastroviaStyle);
  // Qt's own dialogs (files, fonts, standard buttons) speak the program's
  // language; without the translation package they stay in English.
  auto* qtText = new QTranslator(this);
  if (qtText->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"), QStringLiteral("_"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(qtText);
}

bool RastroviaApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowUnexpectedError(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowUnexpectedError(QStringLiteral("Nieznany błąd"));
  }
  return false;
}

void ShowUnexpectedError(const QString& text) {
  if (ErrorSink()) {
    ErrorSink()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Rastrovia 2.0"), text, QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void SetUnexpectedErrorSink(std::function<void(const QString&)> sink) { ErrorSink() = std::move(sink); }

void CreateWindows(bool show) {
  FormHome = new TFormHome;
  if (show) FormHome->showMaximized();
  FormTools = new TFormTools(FormHome);
  FormCanal = new TFormCanal(FormHome);
  FormColor = new TFormColor(FormHome);
  FormHistory = new TFormHistory(FormHome);
  FormImageHome = new TFormImageHome(FormHome);
  FormMil = new TFormMil(FormHome);
  for (QWidget* w : {static_cast<QWidget*>(FormImageHome), static_cast<QWidget*>(FormTools),
                     static_cast<QWidget*>(FormCanal), static_cast<QWidget*>(FormColor),
                     static_cast<QWidget*>(FormHistory), static_cast<QWidget*>(FormMil)})
    FormHome->AcceptDropsOn(w);
  FormOptionsMileStone = new TFormOptionsMileStone(FormHome);
  // The tool option windows, the save dialogs and the filter dialogs come
  // here, in this order, as they are added.
  CreateBrushOptionWindows(FormHome);
  CreateShapeWindows(FormHome);
  CreateSelectionWindows(FormHome);
  FormSaveBMP = new TFormSaveBMP(FormHome);
  FormSaveJPG = new TFormSaveJPG(FormHome);
  FormNewPicture = new TFormNewPicture(FormHome);
  CreateFilterDialogs(FormHome);
  FormWelcome = new TFormWelcome(FormHome);
  // It stands in the middle of the screen at start, where files are dropped first.
  FormHome->AcceptDropsOn(FormWelcome);
  CreateLateFilterDialogs(FormHome);
  // The palettes and the document window have no close box and no command
  // that would bring them back.
  for (QWidget* w : {static_cast<QWidget*>(FormTools), static_cast<QWidget*>(FormCanal),
                     static_cast<QWidget*>(FormColor), static_cast<QWidget*>(FormHistory),
                     static_cast<QWidget*>(FormMil), static_cast<QWidget*>(FormImageHome)})
    ui::RefuseCloseRequests(w);
  if (show) {
    for (QWidget* w : {static_cast<QWidget*>(FormTools), static_cast<QWidget*>(FormCanal),
                       static_cast<QWidget*>(FormColor), static_cast<QWidget*>(FormHistory),
                       static_cast<QWidget*>(FormMil)})
      w->show();
    FormWelcome->ShowWelcome();
  }
}

QStringList CommandLineFiles(const QStringList& arguments) {
  QStringList files;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    if (a.startsWith(QLatin1String("--"))) continue;
    files.append(a);
  }
  return files;
}

}  // namespace rv
