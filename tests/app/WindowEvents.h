// Events as the window system delivers them to the editor's windows: close
// requests, keys to the focused control, pointer moves through the window,
// and modal windows answered while they run.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace rv::test {

// A close request as the window manager sends one (its close button,
// Alt+F4): a close event to the widget's platform window, which Qt turns into
// the widget's own close. True when the window let itself be closed.
inline bool RequestClose(QWidget* window) {
  QWindow* handle = window->windowHandle();
  if (!handle) {
    ADD_FAILURE() << "the window has no platform window (not shown)";
    return false;
  }
  QCloseEvent event;
  QApplication::sendEvent(handle, &event);
  return event.isAccepted();
}

// Makes the window active and the control focused, as a click would.
inline void Focus(QWidget* control) {
  QWidget* window = control->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  control->setFocus(Qt::OtherFocusReason);
}

// A key pressed and released with the control focused; unhandled keys go on
// to its parents as Qt passes them.
inline void PressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  Focus(control);
  QTest::keyClick(control, key, modifiers);
}

// A pointer move to the point of the widget, given to its window as the
// window system gives it: Qt finds the widget under the pointer, sends it the
// enter and leave events and the move, and passes an unhandled move on to
// the parents.
inline void MovePointer(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  QTest::mouseMove(window->windowHandle(), widget->mapTo(window, at));
  QApplication::processEvents();
}

// Each step runs once the next modal window is on screen (steps are given
// the window); the caller then starts what opens the first one. A modal
// window still open ten seconds after the last step is rejected and the test
// fails, so that nothing hangs.
class ModalSteps {
 public:
  explicit ModalSteps(std::vector<std::function<void(QWidget*)>> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  ~ModalSteps() { timer_.stop(); }
  bool AllRan() const { return next_ == steps_.size(); }

 private:
  void Tick() {
    if (inStep_) return;  // a step that waits lets the timer run
    QWidget* modal = QApplication::activeModalWidget();
    if (next_ < steps_.size()) {
      if (modal == last_ && modal && modal->isVisible() && ++waited_ > 1000) {
        waited_ = 0;
        ADD_FAILURE() << "a modal window stayed open: " << modal->windowTitle().toStdString();
        if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
        return;
      }
      if (!modal || modal == last_ || !modal->isVisible()) return;
      last_ = modal;
      waited_ = 0;
      inStep_ = true;
      steps_[next_++](modal);
      inStep_ = false;
      return;
    }
    if (modal && modal->isVisible() && ++waited_ > 1000) {
      waited_ = 0;
      ADD_FAILURE() << "a modal window stayed open: " << modal->windowTitle().toStdString();
      if (auto* d = qobject_cast<QDialog*>(modal)) {
        d->reject();
      } else {
        modal->hide();
      }
    }
  }

  std::vector<std::function<void(QWidget*)>> steps_;
  size_t next_ = 0;
  QWidget* last_ = nullptr;
  int waited_ = 0;
  bool inStep_ = false;
  QTimer timer_;
};

// Lets events run until the condition holds or the time is up; returns the
// condition.
template <typename Condition>
bool WaitFor(Condition condition, int milliseconds = 5000) {
  for (int waited = 0; !condition() && waited < milliseconds; waited += 10) QTest::qWait(10);
  return condition();
}

}  // namespace rv::test
