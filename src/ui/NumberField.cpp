#include "ui/NumberField.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "ui/TrackBar.h"

namespace rv::ui {

NumberField::NumberField(TrackBar* bar, QWidget* parent) : QLineEdit(parent), bar_(bar) {
  // A sign and digits; a number beyond the range is taken and clamped, so the
  // validator does not refuse it while it is being typed.
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  Show();
  connect(bar_, &TrackBar::Changed, this, [this] { Show(); });
  bar_->installEventFilter(this);
}

bool NumberField::eventFilter(QObject* watched, QEvent* event) {
  // A number typed on the bar itself goes to its field.
  if (watched == bar_ && event->type() == QEvent::KeyPress && isEnabled()) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && text.size() == 1 && (text[0].isDigit() || text[0] == QLatin1Char('-'))) {
      setFocus(Qt::OtherFocusReason);
      selectAll();
      insert(text);
      return true;
    }
  }
  return QLineEdit::eventFilter(watched, event);
}

void NumberField::Show() {
  const QString text = QString::number(bar_->Position());
  if (this->text() != text) setText(text);
}

void NumberField::Commit() {
  bool ok = false;
  const long long typed = text().toLongLong(&ok);
  if (ok) bar_->SetPosition(static_cast<int>(std::clamp<long long>(typed, bar_->Min(), bar_->Max())));
  // Clamped, refused or unchanged: the field shows where the bar is.
  Show();
}

void NumberField::keyPressEvent(QKeyEvent* event) {
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Taken here: Enter sets the value and does not press the dialog's OK.
      Commit();
      selectAll();
      event->accept();
      return;
    case Qt::Key_Up: step = 1; break;
    case Qt::Key_Down: step = -1; break;
    case Qt::Key_PageUp: step = bar_->pageStep(); break;
    case Qt::Key_PageDown: step = -bar_->pageStep(); break;
    default: break;
  }
  if (step != 0 && plain) {
    Commit();
    bar_->SetPosition(static_cast<int>(std::clamp<long long>(static_cast<long long>(bar_->Position()) + step,
                                                             bar_->Min(), bar_->Max())));
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumberField::focusOutEvent(QFocusEvent* event) {
  Commit();
  QLineEdit::focusOutEvent(event);
}

}  // namespace rv::ui
