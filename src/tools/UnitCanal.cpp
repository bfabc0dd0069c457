/*
 * Builds the channels palette and keeps ActiveChannel (0 all, 1 red, 2 green, 3 blue) in step with
 * the highlighted row and the checked radio button. Each channel has a framed row with a caption
 * label and a radio button in a separate column; the three lists share one index per channel, and
 * the button group's ids are the same numbers. A click on a radio reaches SelectChannel through
 * the group, while a press on a row or a label is caught by the event filter and goes there too.
 * Pointer moves repaint the rows through PaintChannelRows and HoverChannelRow.
 */
#include "tools/UnitCanal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

#include "app/UnitHome.h"
#include "ui/Windows.h"

namespace rv {

TFormCanal* FormCanal = nullptr;

TFormCanal::TFormCanal(QWidget* parent) : QWidget(parent), panel_(new QFrame(this)) {
  // The global instance is reachable while the window builds itself.
  FormCanal = this;
  setObjectName(QStringLiteral("FormCanal"));
  setWindowTitle(QStringLiteral("Kanały"));
  ui::MakeToolWindow(this);
  setFixedSize(218, 100);
  panel_->setObjectName(QStringLiteral("PanelCanal"));
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setGeometry(0, 0, 218, 100);
  panel_->setMouseTracking(true);
  panel_->installEventFilter(this);
  SelectCanalBox = new QFrame(panel_);
  SelectCanalBox->setObjectName(QStringLiteral("SelectCanalBox"));
  // Four slots of 22 pixels starting at panel y 5; each radio at 22 * i + 2 inside the column sits
  // 2 pixels below the top of row i at 5 + 22 * i.
  SelectCanalBox->setGeometry(6, 5, 24, 4 * 22);
  SelectCanalBox->setMouseTracking(true);
  SelectCanalBox->installEventFilter(this);
  auto* group = new QButtonGroup(this);
  const char* names[] = {"AllCanalBox", "RCanalBox", "GCanalBox", "BCanalBox"};
  const char* captions[] = {"Wszystkie", "Czerwony", "Zielony", "Niebieski"};
  const char* radioNames[] = {"AllRadio", "RRadio", "GRadio", "BRadio"};
  // Row, label and radio of channel i go into the lists at the same index, which ChannelOf,
  // PaintChannelRows and the row getters rely on.
  for (int i = 0; i < 4; ++i) {
    auto* row = new QFrame(panel_);
    row->setObjectName(QString::fromUtf8(names[i]));
    row->setGeometry(32, 5 + 22 * i, 180, 21);
    row->setMouseTracking(true);
    row->installEventFilter(this);
    auto* label = new QLabel(QString::fromUtf8(captions[i]), row);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setGeometry(8, 2, 160, 17);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    auto* radio = new QRadioButton(SelectCanalBox);
    radio->setObjectName(QString::fromUtf8(radioNames[i]));
    radio->setGeometry(4, 22 * i + 2, 18, 18);
    radio->setMouseTracking(true);
    radio->installEventFilter(this);
    // The id is the channel number that idClicked hands to SelectChannel.
    group->addButton(radio, i);
    rows_.append(row);
    labels_.append(label);
    radios_.append(radio);
  }
  AllCanalBox = rows_[0];
  RCanalBox = rows_[1];
  GCanalBox = rows_[2];
  BCanalBox = rows_[3];
  Label1 = labels_[0];
  Label2 = labels_[1];
  Label3 = labels_[2];
  Label4 = labels_[3];
  AllRadio = radios_[0];
  RRadio = radios_[1];
  GRadio = radios_[2];
  BRadio = radios_[3];
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { SelectChannel(id); });
  ui::SetBackground(panel_, ui::PaletteGrey());
  // Set before PaintChannelRows, which indexes the lists with it.
  ActiveChannel = 0;
  PaintChannelRows();
  if (FormHome) ui::PlaceRightAligned(this, FormHome->width(), 570);
  ui::EnableSnapToWorkArea(this);
}

// n indexes the lists directly, so callers pass 0 to 3.
void TFormCanal::SelectChannel(int n) {
  ActiveChannel = static_cast<std::uint8_t>(n);
  radios_[n]->setChecked(true);
  PaintChannelRows();
}

// Every row is reset to grey with a black caption first, so the highlight painted afterwards
// appears on exactly one row.
void TFormCanal::PaintChannelRows() {
  for (int i = 0; i < 4; ++i) {
    ui::SetBackground(rows_[i], ui::PaletteGrey());
    QPalette pal = labels_[i]->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    labels_[i]->setPalette(pal);
  }
  const int a = ActiveChannel;
  ui::SetBackground(rows_[a], QApplication::palette().color(QPalette::Active, QPalette::Highlight));
  QPalette pal = labels_[a]->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  labels_[a]->setPalette(pal);
  radios_[a]->setChecked(true);
}

QColor ChannelHoverColor() { return QColor(128, 128, 128); }

// The repaint clears any earlier hover, so at most one row shows it; the active row keeps its
// highlight instead of the hover grey.
void TFormCanal::HoverChannelRow(int n) {
  PaintChannelRows();
  if (n != ActiveChannel) ui::SetBackground(rows_[n], ChannelHoverColor());
}

// Returns -1 for the panel, the radio column and null; the size check covers filters that fire
// while the constructor is still filling the lists.
int TFormCanal::ChannelOf(QObject* o) const {
  if (radios_.size() < 4) return -1;  // still being built
  for (int i = 0; i < 4; ++i)
    if (o == rows_[i] || o == labels_[i] || o == radios_[i]) return i;
  return -1;
}

bool TFormCanal::eventFilter(QObject* watched, QEvent* event) {
  if (radios_.size() < 4) return false;
  const int n = ChannelOf(watched);
  if (event->type() == QEvent::MouseMove) {
    if (n >= 0) {
      HoverChannelRow(n);
      if (watched == rows_[n]) ui::FocusWindow(this);
      // A row's or a label's move goes no further: the panel would clear the
      // hover again. The radio buttons need their moves (a press dragged off).
      if (watched != radios_[n]) return true;
    } else {
      // A radio button's move comes on to the column and the panel.
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // childAt gives the deepest child under the pointer. In the 1-pixel gap between rows (a row
      // ends at 5 + 22 * i + 21) it is null, ChannelOf gives -1 and the hover is cleared; over a
      // label it gives that label and the hover stays.
      if (ChannelOf(static_cast<QWidget*>(watched)->childAt(at)) < 0) PaintChannelRows();
      if (watched == panel_) ui::FocusWindow(this);
    }
  }
  // Radios are left out because the button group already handles their clicks.
  if (event->type() == QEvent::MouseButtonPress && n >= 0 && watched != radios_[n] &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    SelectChannel(n);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormCanal::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Runs only when this window has just become the active one.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormHome) FormHome->RestoreCleanDisplay();
}

}  // namespace rv
