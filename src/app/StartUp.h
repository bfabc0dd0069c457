// Start-up: the application object and the creation of every window, once,
// in a fixed order.
#pragma once

#include <QApplication>
#include <QStringList>

#include <functional>

namespace rv {

// The platform to force before the application starts: "xcb" where both a
// Wayland and an X11 display are offered and the user chose none (neither
// QT_QPA_PLATFORM nor -platform), since the palettes need to place
// themselves and stay on top, which Wayland does not let a program do; else
// empty (Qt's own choice).
QByteArray ForcedPlatform(const QByteArray& chosenPlatform, const QByteArray& waylandDisplay,
                          const QByteArray& x11Display, bool platformArgument);
// Applies ForcedPlatform to this process's environment and arguments.
void PreferX11OnWayland(int argc, char** argv);

// Shows an error that reached the event loop in the standard error box and
// goes on. Tests replace the box.
class RastroviaApplication : public QApplication {
 public:
  RastroviaApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
void ShowUnexpectedError(const QString& text);
void SetUnexpectedErrorSink(std::function<void(const QString&)> sink);

// Creates the windows in their order; shows those visible at start.
void CreateWindows(bool show = true);
// The file names among the command line's arguments.
QStringList CommandLineFiles(const QStringList& arguments);

}  // namespace rv
