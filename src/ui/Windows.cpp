/*
 * Provides the window helpers for palettes and dialogs: placement, snapping to the work area,
 * focus on hover, refusing outside close requests, and modal boxes that can be replaced. Each
 * lasting behaviour is an event filter object parented to the window it watches, so it is deleted
 * with that window. Four function-local statics hold optional replacements. When one is set,
 * ShowMessage, AskYesNo, RunDialog or ChooseColor calls it instead of opening anything modal.
 * Storing an empty function brings the real box back.
 */
#include "ui/Windows.h"

#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

namespace rv::ui {

namespace {

// A function-local static, so the sink exists on first use whatever the order of static
// initialisation; it stays empty until SetMessageSink stores one. The three getters below work the
// same way.
std::function<void(const QString&)>& MessageSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}
std::function<bool(const QString&)>& QuestionSink() {
  static std::function<bool(const QString&)> sink;
  return sink;
}
std::function<int(QDialog*)>& DialogRunner() {
  static std::function<int(QDialog*)> runner;
  return runner;
}
std::function<std::optional<QColor>(const QColor&)>& ColorChooser() {
  static std::function<std::optional<QColor>(const QColor&)> chooser;
  return chooser;
}

// Reacts to Enter, and to a mouse move that arrives without a pressed button only because
// GiveFocusOnHover turns on mouse tracking. It focuses the widget's top-level window and returns
// false, so the widget still gets the event.
class HoverFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
      if (auto* w = qobject_cast<QWidget*>(watched)) FocusWindow(w->window());
    }
    return false;
  }
};

// On every Move of a top-level window that has a screen, moves it to the corner SnapToWorkArea
// gives. busy_ is set around the filter's own move, so a Move that move raises while still inside
// is passed through instead of being snapped again.
class Snapper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Move || busy_) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || !w->screen()) return false;
    const QRect frame = w->frameGeometry();
    const QPoint snapped = SnapToWorkArea(w->screen()->availableGeometry(), frame);
    // Moving only when the corner differs means a window already on the snapped spot is not moved
    // again by its next Move.
    if (snapped != frame.topLeft()) {
      busy_ = true;
      w->move(snapped);
      busy_ = false;
    }
    return false;
  }

 private:
  bool busy_ = false;
};

class CloseRefuser : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    // The window manager's request comes from outside; the program's own end
    // closes every window itself, and must not be refused.
    if (event->type() != QEvent::Close || !event->spontaneous()) return false;
    // ignore() keeps the window open, and returning true stops the event from reaching the
    // window's own close handling.
    event->ignore();
    return true;
  }
};

// Remembers the frame size it last placed for, and places again on Show or Move only when that
// size has changed. A user's move keeps the size and stays put. Example with
// PlaceRightAligned(right 1000): a 300-wide frame goes to x 700; if the window manager's border
// makes it 310 wide on show, it moves to x 690.
class Placer : public QObject {
 public:
  Placer(QWidget* w, std::function<QPoint(QSize)> place) : QObject(w), place_(std::move(place)) {}
  void Place(QWidget* w) {
    frame_ = w->frameGeometry().size();
    w->move(place_(frame_));
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->frameGeometry().size() != frame_) Place(w);
    }
    return false;
  }

 private:
  std::function<QPoint(QSize)> place_;
  QSize frame_;
};

}  // namespace

// Places once at once, with whatever frame the window has now, then installs the filter that
// repeats the placement when the frame size changes.
void PlaceWindow(QWidget* window, std::function<QPoint(QSize frame)> place) {
  auto* placer = new Placer(window, std::move(place));
  placer->Place(window);
  window->installEventFilter(placer);
}

void PlaceRightAligned(QWidget* window, int right, int top) {
  PlaceWindow(window, [right, top](QSize frame) { return QPoint(right - frame.width(), top); });
}

// Uses the geometry of the parent's top-level window and the window's client size. Example: parent
// at (100, 100) and 800x600, window 200x100, gives (400, 350).
void CentreOnParent(QWidget* window) {
  const QWidget* parent = window->parentWidget();
  if (!parent) return;
  const QRect r = parent->window()->geometry();
  window->move(r.x() + (r.width() - window->width()) / 2, r.y() + (r.height() - window->height()) / 2);
}

QColor PaletteGrey() { return QColor(0xA0, 0xA0, 0xA4); }

void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, colour);
  widget->setPalette(pal);
  // Without autoFillBackground the widget does not paint its palette's Window colour itself.
  widget->setAutoFillBackground(true);
}

void MakeToolWindow(QWidget* window, bool closeBox) {
  // setWindowFlags replaces every flag. CustomizeWindowHint with only the title hint leaves the
  // title bar without buttons; the close button comes back only through closeBox.
  Qt::WindowFlags flags = Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeBox) flags |= Qt::WindowCloseButtonHint;
  window->setWindowFlags(flags);
  SetBackground(window, PaletteGrey());
}

// Does nothing for null or hidden windows. It activates only an inactive window, and gives the
// window itself focus only when neither it nor a child widget has it, so a control that already
// has focus keeps it.
void FocusWindow(QWidget* window) {
  if (!window || !window->isVisible()) return;
  if (!window->isActiveWindow()) window->activateWindow();
  if (!window->hasFocus() && !window->focusWidget()) window->setFocus(Qt::MouseFocusReason);
}

void GiveFocusOnHover(QWidget* widget) {
  widget->setMouseTracking(true);
  widget->installEventFilter(new HoverFocus(widget));
}

// right and bottom lie one past the last pixel. Left and top are tried before right and bottom.
// Example: work area 0,0 1920x1040, frame at (1530, 500) 400x300. x + w = 1930 lies in 1890..1950,
// so x becomes 1520; y + h = 800 matches neither test, so y stays 500.
QPoint SnapToWorkArea(const QRect& workArea, const QRect& proposed) {
  const int left = workArea.left();
  const int top = workArea.top();
  const int right = workArea.left() + workArea.width();
  const int bottom = workArea.top() + workArea.height();
  int x = proposed.x();
  int y = proposed.y();
  const int w = proposed.width();
  const int h = proposed.height();
  if (std::abs(x) <= left + 30)
    x = left;
  else if (right - 30 <= x + w && x + w <= right + 30)
    x = right - w;
  if (std::abs(y) <= top + 30)
    y = top;
  else if (bottom - 30 <= y + h && y + h <= bottom + 30)
    y = bottom - h;
  return {x, y};
}

void EnableSnapToWorkArea(QWidget* window) { window->installEventFilter(new Snapper(window)); }

void RefuseCloseRequests(QWidget* window) { window->installEventFilter(new CloseRefuser(window)); }

// With a sink set, the text goes only to the sink and no box is built.
void ShowMessage(QWidget* parent, const QString& text) {
  if (MessageSink()) {
    MessageSink()(text);
    return;
  }
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Rastrovia 2.0"), text, QMessageBox::Ok, parent);
  // Stays on top so the box is not hidden behind the stay-on-top tool windows.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void SetMessageSink(std::function<void(const QString&)> sink) { MessageSink() = std::move(sink); }

bool AskYesNo(QWidget* parent, const QString& text) {
  if (QuestionSink()) return QuestionSink()(text);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Rastrovia 2.0"), text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
  // The safe answer is the one a reflex gives: Enter and Escape say "Nie".
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  // clickedButton is the escape button after Escape, so only a click on "Tak" gives true.
  return box.clickedButton() == yes;
}

void SetQuestionSink(std::function<bool(const QString&)> sink) { QuestionSink() = std::move(sink); }

int RunDialog(QDialog* dialog) {
  // With a runner set, the dialog is never executed and the runner's int is the result; tests
  // return QDialog::Rejected to act as a cancel.
  if (DialogRunner()) return DialogRunner()(dialog);
  // A modal dialog must come above the stay-on-top palettes.
  if (!dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
  return dialog->exec();
}

void SetDialogRunner(std::function<int(QDialog*)> runner) { DialogRunner() = std::move(runner); }

// A replacement receives only the initial colour and decides the result entirely; the real dialog
// gives nothing unless it was accepted.
std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) {
  if (ColorChooser()) return ColorChooser()(initial);
  QColorDialog dialog(initial, parent);
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.selectedColor();
}

void SetColorChooser(std::function<std::optional<QColor>(const QColor&)> chooser) {
  ColorChooser() = std::move(chooser);
}

}  // namespace rv::ui
