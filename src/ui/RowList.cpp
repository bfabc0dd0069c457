/*
 * Provides a scrolling list of clickable rows. ListRow is a fixed-size row with a 20×20 thumbnail
 * and a bold title. It filters its own events and its labels' events so that presses and hovering
 * anywhere on it come out as its signals. RowList is a scroll area that stacks rows at
 * kListRowHeight intervals on a content widget sized by hand. It handles wheel scrolling itself
 * and reports pointer moves over the content between rows.
 */
#include "ui/RowList.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/Windows.h"

namespace rv::ui {

ListRow::ListRow(const QImage& thumbnail, const QString& text, QWidget* parent)
    : QFrame(parent), thumb_(new QLabel(this)), title_(new QLabel(text, this)) {
  setFixedSize(208, kListRowHeight);
  setCursor(Qt::PointingHandCursor);
  setMouseTracking(true);
  thumb_->setGeometry(0, 1, 20, 20);
  thumb_->setScaledContents(true);
  // The thumbnail is squeezed to 20×20 regardless of its proportions.
  thumb_->setPixmap(QPixmap::fromImage(thumbnail.scaled(20, 20, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  thumb_->setCursor(Qt::PointingHandCursor);
  thumb_->setMouseTracking(true);
  QFont font(QStringLiteral("Arial"));
  font.setBold(true);
  title_->setFont(font);
  title_->move(30, 1);
  title_->resize(178, 18);
  title_->setCursor(Qt::PointingHandCursor);
  title_->setMouseTracking(true);
  // The filter watches the row and both labels, so events on either label count as events on the
  // row.
  for (QObject* o : {static_cast<QObject*>(this), static_cast<QObject*>(thumb_), static_cast<QObject*>(title_)})
    o->installEventFilter(this);
  SetBackground(PaletteGrey());
  SetTextColor(Qt::black);
}

QString ListRow::Text() const { return title_->text(); }

void ListRow::SetBackground(const QColor& colour) {
  background_ = colour;
  ui::SetBackground(this, colour);
}

void ListRow::SetTextColor(const QColor& colour) {
  textColor_ = colour;
  QPalette pal = title_->palette();
  pal.setColor(QPalette::WindowText, colour);
  title_->setPalette(pal);
}

bool ListRow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Presses and double clicks are always consumed, but Pressed is emitted only while the row is
    // enabled.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // The filter sees presses of a disabled palette too.
      if (isEnabled()) emit Pressed(static_cast<QMouseEvent*>(event)->button());
      return true;
    case QEvent::MouseMove:
      emit Hovered();
      // Passed on, the move would reach the list and its palette, whose
      // handlers clear the hover colour again.
      return true;
    case QEvent::Enter:
      emit Hovered();
      break;
    case QEvent::Leave:
      // LabelLeft fires only when the pointer leaves the title, not the thumbnail or the row.
      if (watched == title_) emit LabelLeft();
      break;
    default:
      break;
  }
  return false;
}

RowList::RowList(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFrameShape(QFrame::NoFrame);
  // The content size is set in SetRows and on viewport resize, not by the scroll area.
  setWidgetResizable(false);
  content_->setMouseTracking(true);
  ui::SetBackground(content_, PaletteGrey());
  setWidget(content_);
  viewport()->installEventFilter(this);
  content_->installEventFilter(this);
  verticalScrollBar()->setSingleStep(kListWheelStep);
  verticalScrollBar()->setTracking(true);
}

// Rows are reparented to the content and placed at x 3, y = index × kListRowHeight. The content's
// height is the count times the row height and its width follows the viewport.
void RowList::SetRows(const QList<ListRow*>& rows) {
  int i = 0;
  for (ListRow* r : rows) {
    r->setParent(content_);
    r->move(3, kListRowHeight * i);
    r->show();
    ++i;
  }
  content_->resize(viewport()->width(), kListRowHeight * i);
}

int RowList::ScrollPosition() const { return verticalScrollBar()->value(); }

void RowList::ScrollTo(int position) { verticalScrollBar()->setValue(position); }

bool RowList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const auto* wheel = static_cast<QWheelEvent*>(event);
    // A 240 delta gives 2 notches, scrolling up by 2 × kListWheelStep. A fine-grained delta such
    // as 30 gives 0 notches, so its sign alone makes a step of 1. Consuming the event keeps the
    // scroll area's own wheel handling out.
    const int notches = wheel->angleDelta().y() / 120;
    const int step = notches != 0 ? notches : (wheel->angleDelta().y() > 0 ? 1 : wheel->angleDelta().y() < 0 ? -1 : 0);
    ScrollTo(ScrollPosition() - step * kListWheelStep);
    return true;
  }
  // Only moves on the bare content count here, since rows consume their own moves.
  if (event->type() == QEvent::MouseMove && watched == content_) emit PointerMoved();
  // The content keeps the viewport's width and its own height.
  if (event->type() == QEvent::Resize && watched == viewport())
    content_->resize(viewport()->width(), content_->height());
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace rv::ui
