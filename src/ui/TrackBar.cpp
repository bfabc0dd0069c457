#include "ui/TrackBar.h"

#include <algorithm>
#include <limits>

namespace rv::ui {

TrackBar::TrackBar(QWidget* parent, Qt::Orientation orientation) : QSlider(orientation, parent) {
  setFocusPolicy(Qt::StrongFocus);
  setSingleStep(1);
  setPageStep(PageFor(minimum(), maximum()));
  // QSlider already reports valueChanged only for a real change, including the
  // clamping a range change causes.
  connect(this, &QSlider::valueChanged, this, &TrackBar::Changed);
}

TrackBar::TrackBar(int min, int max, int position, QWidget* parent) : TrackBar(parent) {
  blockSignals(true);
  setRange(min, max);
  setValue(position);
  blockSignals(false);
}

bool TrackBar::SetMin(int min) {
  if (min > maximum()) return false;
  setMinimum(min);
  return true;
}

bool TrackBar::SetMax(int max) {
  if (max < minimum()) return false;
  setMaximum(max);
  return true;
}

void TrackBar::SetRange(int min, int max) {
  SetMin(min);
  SetMax(max);
}

void TrackBar::SetPosition(int position) { setValue(position); }

void TrackBar::sliderChange(SliderChange change) {
  // A value far along a wide range (-4500 of +-6000) is a few page steps away,
  // also after a command has set the range with the signals blocked.
  if (change == SliderRangeChange) setPageStep(PageFor(minimum(), maximum()));
  QSlider::sliderChange(change);
}

int TrackBar::PageFor(int min, int max) {
  const long long tenth = (static_cast<long long>(max) - min) / 10;
  return tenth < 1 ? 1 : static_cast<int>(std::min<long long>(tenth, std::numeric_limits<int>::max()));
}

}  // namespace rv::ui
