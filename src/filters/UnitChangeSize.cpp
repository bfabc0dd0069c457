/*
 * Runs the modal dialog that resizes the document's work picture bilinearly to a typed width and
 * height. The event filter lets only digits and editing keys into the two fields, and Enter in
 * either field applies the size. When "Zachowaj proporcje" is checked, a key release after a real
 * edit recomputes the other field from the picture's own width and height. ChangeSizeCommand fills
 * the fields from the current picture and runs the dialog. ApplyResize checks the input,
 * resamples, and swaps the new picture into the display and the document, then resets the tool and
 * the mask state and closes.
 */
#include "filters/UnitChangeSize.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>

#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "filters/GeometryCommands.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/Windows.h"

namespace rv {

TFormChangeSize* FormChangeSize = nullptr;

namespace {

QLineEdit* MakeSizeField(QWidget* parent, const char* name, int y) {
  // The initial "1000" is replaced with the picture's size each time ChangeSizeCommand runs.
  auto* edit = new QLineEdit(QStringLiteral("1000"), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(92, y, 100, 22);
  // Digits arrive only through the keys the filter lets pass: no pasting,
  // dropping or composing of other text.
  edit->setContextMenuPolicy(Qt::NoContextMenu);
  edit->setAcceptDrops(false);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

// The whole field as a size, or nothing when it is empty or too large to read.
std::optional<int> FieldNumber(const QLineEdit* field) {
  bool ok = false;
  // The read fails on empty text or on a number beyond int, for example "99999999999"; in that
  // case the other field is left alone.
  const int v = field->text().toInt(&ok);
  return ok ? std::optional<int>(v) : std::nullopt;
}

}  // namespace

TFormChangeSize::TFormChangeSize(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormChangeSize"));
  ui::MakeToolWindow(this);
  setWindowTitle(QStringLiteral("Zmiana rozmiaru"));

  GroupBox1 = new QGroupBox(QStringLiteral("Informacje"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(8, 6, 244, 62);
  Label1 = new QLabel(QStringLiteral("Aktualna szerokość: "), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(12, 20, 224, 16);
  Label2 = new QLabel(QStringLiteral("Aktualna wysokość: "), GroupBox1);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(12, 38, 224, 16);

  GroupBox2 = new QGroupBox(QStringLiteral("Ustal rozmiar"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(8, 74, 244, 104);
  Label3 = new QLabel(QStringLiteral("Szerokość:"), GroupBox2);
  Label3->setGeometry(12, 25, 78, 16);
  Width = MakeSizeField(GroupBox2, "Width", 22);
  Label4 = new QLabel(QStringLiteral("Wysokość:"), GroupBox2);
  Label4->setGeometry(12, 53, 78, 16);
  Height = MakeSizeField(GroupBox2, "Height", 50);
  Label3->setBuddy(Width);
  Label4->setBuddy(Height);
  Prop = new QCheckBox(QStringLiteral("Zachowaj proporcje"), GroupBox2);
  Prop->setObjectName(QStringLiteral("Prop"));
  Prop->setChecked(true);
  Prop->setGeometry(12, 78, 224, 20);
  // The filter lets eventFilter see each key before the field does.
  for (QLineEdit* field : {Width, Height}) field->installEventFilter(this);
  // textEdited fires only on the user's edits, not on setText, so filling in the other field never
  // marks it edited and the two fields cannot keep updating each other.
  connect(Width, &QLineEdit::textEdited, this, [this] { widthEdited_ = true; });
  connect(Height, &QLineEdit::textEdited, this, [this] { heightEdited_ = true; });

  Button1 = new QPushButton(QStringLiteral("OK"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(8, 186, 116, 26);
  Button2 = new QPushButton(QStringLiteral("Anuluj"), this);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setGeometry(136, 186, 116, 26);
  connect(Button1, &QPushButton::clicked, this, [this] { ApplyResize(); });
  connect(Button2, &QPushButton::clicked, this, [this] { reject(); });
  setFixedSize(260, 220);
}

void TFormChangeSize::ChangeSizeCommand() {
  if (!FormImageHome || !FormImageHome->HomeImage.HasPicture()) return;
  const Bitmap& work = FormImageHome->HomeImage.WorkImage;
  Label1->setText(QStringLiteral("Aktualna szerokość: ") + QString::number(work.Width()));
  Label2->setText(QStringLiteral("Aktualna wysokość: ") + QString::number(work.Height()));
  Width->setText(QString::number(work.Width()));
  Height->setText(QString::number(work.Height()));
  // Cleared so that a release left over from opening, such as the key that opened the dialog,
  // changes nothing.
  widthEdited_ = false;
  heightEdited_ = false;
  Width->setFocus();
  Width->selectAll();
  if (FormHome) {
    const QRect home = FormHome->geometry();
    // The dialog is centred on the home window at each opening.
    move(home.center() - QPoint(width() / 2, height() / 2));
  }
  ui::RunDialog(this);
}

void TFormChangeSize::WidthKeyUp() {
  if (!Prop->isChecked() || !FormImageHome) return;
  const CHomeImage& doc = FormImageHome->HomeImage;
  // The ratio always comes from the document's picture, not from the other field, so repeated
  // edits do not drift.
  if (const std::optional<int> w = FieldNumber(Width); w && doc.HasPicture())
    Height->setText(QString::number(ProportionalHeight(*w, doc.Width(), doc.Height())));
}

void TFormChangeSize::HeightKeyUp() {
  if (!Prop->isChecked() || !FormImageHome) return;
  const CHomeImage& doc = FormImageHome->HomeImage;
  if (const std::optional<int> h = FieldNumber(Height); h && doc.HasPicture())
    Width->setText(QString::number(ProportionalWidth(*h, doc.Width(), doc.Height())));
}

void TFormChangeSize::ApplyResize() {
  if (!FormImageHome || !FormImageHome->HomeImage.HasPicture()) return;
  CHomeImage& doc = FormImageHome->HomeImage;
  // Empty fields are refused with the same message the new-picture dialog uses.
  if (Width->text().isEmpty() || Height->text().isEmpty()) {
    ui::ShowMessage(this, QStringLiteral("Brak wpisanych danych"));
    return;
  }
  // Digits only: a failed read is a number beyond any size (or beyond 64 bits).
  bool okW = false, okH = false;
  const qlonglong w = Width->text().toLongLong(&okW);
  const qlonglong h = Height->text().toLongLong(&okH);
  // Zero is refused only for a number that was read; for example, width "0" gives this message,
  // while a width too long to read goes on to the error below.
  if ((okW && w <= 0) || (okH && h <= 0)) {
    ui::ShowMessage(this, QStringLiteral("Wielkości muszą być różne od zera"));
    return;
  }
  Bitmap resized;
  try {
    constexpr qlonglong kMax = std::numeric_limits<int>::max();
    // Sizes beyond int share the catch with a failed resample, so both give one message and leave
    // the document untouched.
    if (!okW || !okH || w > kMax || h > kMax) throw std::length_error("size beyond a picture");
    resized = ResampleBilinear(doc.WorkImage, static_cast<int>(w), static_cast<int>(h));
  } catch (const std::exception&) {
    ui::ShowMessage(this, QStringLiteral("Nie mogłem zmienić rozmiaru"));
    return;
  }
  // The mask is freed before the document picture is replaced and allocated again only after
  // accept; the tool goes to 0 and, at the end, SelectionKind to 0.
  FormImageHome->ObrazDlaUsera->SetPicture(std::move(resized));
  doc.FreeMask();
  ReplaceDocumentPicture(QStringLiteral("Zmiana rozmiaru"));
  if (FormTools) FormTools->SelectTool(0);
  if (FormHome) FormHome->RestoreCleanDisplay();
  accept();
  doc.AllocateMask();
  if (FormTools) FormTools->SelectionKind = 0;
}

namespace {

// The keys that edit or move within the field without typing into it:
// Backspace and Delete, the arrows, Home and End (with Shift to select, with
// Ctrl by words), Ctrl+A, and copying out.
bool EditingKey(const QKeyEvent* key) {
  // The keypad flag is dropped, so keypad arrows and Delete count the same as the main keys.
  const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
  const bool noCtrlAlt = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: return noCtrlAlt;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    // Shift (to select) and Ctrl (to move by words) are allowed here; Alt and Meta are not.
    case Qt::Key_End: return !(mods & (Qt::AltModifier | Qt::MetaModifier));
    case Qt::Key_A:
    case Qt::Key_C:
    // Ctrl must be the only modifier, so Ctrl+Shift+A fails; Ctrl+V is not listed, so pasting
    // stays blocked.
    case Qt::Key_Insert: return mods == Qt::ControlModifier;
    default: return false;
  }
}

}  // namespace

bool TFormChangeSize::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Width && watched != Height) return QDialog::eventFilter(watched, event);
  if (event->type() == QEvent::ShortcutOverride) {
    // The field's own editing keys come before the menus' shortcuts (Ctrl+A, Ctrl+C).
    if (EditingKey(static_cast<QKeyEvent*>(event))) event->accept();
    return QDialog::eventFilter(watched, event);
  }
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const int k = key->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      // The key is consumed, so the field and the dialog do not act on Enter a second time.
      ApplyResize();
      return true;
    }
    // Tab moves between the controls and Escape closes the dialog as Anuluj
    // does; neither is typed into the field.
    if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Escape || EditingKey(key)) return false;
    const QString text = key->text();
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Only a single digit typed without Ctrl, Alt or Meta reaches the field; letters, signs and
    // spaces fall through to the discard below.
    if (plain && text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) return false;
    return true;  // every other key is discarded
  }
  if (event->type() == QEvent::KeyRelease) {
    // Only a key that changed the field moves the other one: a release of a
    // movement, a selection or the shortcut that opened the dialog does not.
    bool& edited = watched == Width ? widthEdited_ : heightEdited_;
    if (edited) {
      edited = false;
      // The edit flag is cleared first; the matching KeyUp then fills in the other field.
      if (watched == Width)
        WidthKeyUp();
      else
        HeightKeyUp();
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace rv
