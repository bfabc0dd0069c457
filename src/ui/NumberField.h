// The number field beside a track bar: shows the bar's position and takes a
// typed value. Enter (or leaving the field) sets the bar to the value, clamped
// to its range, as a drag to it would; what is not a number puts the bar's
// position back. Up and Down move the bar by one, PageUp and PageDown by its
// page step, as they do on the bar itself; a number typed on the bar starts
// in the field.
#pragma once

#include <QLineEdit>

namespace rv::ui {

class TrackBar;

class NumberField : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumberField(TrackBar* bar, QWidget* parent = nullptr);

  TrackBar* Bar() const { return bar_; }
  // Sets the bar from the typed text (what Enter does).
  void Commit();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Show();

  TrackBar* bar_;
};

}  // namespace rv::ui
