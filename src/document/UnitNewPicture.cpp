/*
 * Runs the modal dialog that asks for a width and a height and creates a picture of that size,
 * filled with the tools window's secondary colour, which it hands to the home window as an unfiled
 * picture. The constructor builds two spin boxes and two buttons and stores itself in the global
 * FormNewPicture. NewPictureCommand never resets the fields, so their values carry over between
 * openings. OKClick checks the typed text, the pixel limit and the allocation in turn, and accepts
 * only when all three pass.
 */
#include "document/UnitNewPicture.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>

#include <exception>

#include "app/UnitHome.h"
#include "engine/Bitmap.h"
#include "tools/UnitTools.h"
#include "ui/Windows.h"

namespace rv {

TFormNewPicture* FormNewPicture = nullptr;

namespace {

// Each side is held to 1..kMaxSide (30000) pixels, with a " px" suffix that cleanText strips
// again.
QSpinBox* MakeSideField(QWidget* parent, const char* name, int value, int y) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(1, TFormNewPicture::kMaxSide);
  box->setValue(value);
  box->setSuffix(QStringLiteral(" px"));
  box->setGeometry(96, y, 110, 24);
  return box;
}

}  // namespace

TFormNewPicture::TFormNewPicture(QWidget* parent) : QDialog(parent) {
  FormNewPicture = this;
  setObjectName(QStringLiteral("FormNewPicture"));
  ui::MakeToolWindow(this);
  setWindowTitle(QStringLiteral("Nowy obrazek"));
  setModal(true);
  Label1 = new QLabel(QStringLiteral("Szerokość:"), this);
  Label1->setGeometry(12, 14, 80, 20);
  Szerokosc = MakeSideField(this, "Szerokosc", 800, 12);
  Label2 = new QLabel(QStringLiteral("Wysokość:"), this);
  Label2->setGeometry(12, 44, 80, 20);
  Wysokosc = MakeSideField(this, "Wysokosc", 600, 42);
  Label1->setBuddy(Szerokosc);
  Label2->setBuddy(Wysokosc);
  OK = new QPushButton(QStringLiteral("OK"), this);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setGeometry(12, 78, 94, 26);
  OK->setDefault(true);
  Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
  Anuluj->setObjectName(QStringLiteral("Anuluj"));
  Anuluj->setGeometry(112, 78, 94, 26);
  connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Anuluj, &QPushButton::clicked, this, [this] { reject(); });
  setFixedSize(218, 114);
  ui::GiveFocusOnHover(this);
}

void TFormNewPicture::showEvent(QShowEvent* event) {
  ui::CentreOnParent(this);
  QDialog::showEvent(event);
}

void TFormNewPicture::NewPictureCommand() {
  // The width is focused and fully selected, so a new number types straight over the old one.
  Szerokosc->setFocus();
  Szerokosc->selectAll();
  ui::RunDialog(this);
}

void TFormNewPicture::OKClick() {
  // The fields take digits up to 30000 only; what is left to refuse is an
  // empty field and a zero, as the resize dialog does.
  for (QSpinBox* box : {Szerokosc, Wysokosc}) {
    // The typed text is read rather than value(): with an empty or out-of-range field, value()
    // would still hold the last accepted number.
    const QString text = box->cleanText().trimmed();
    if (text.isEmpty()) {
      ui::ShowMessage(this, QStringLiteral("Brak wpisanych danych"));
      return;
    }
    // For example, "0" or "000" reads as 0 and is refused here.
    if (text.toInt() <= 0) {
      ui::ShowMessage(this, QStringLiteral("Wielkości muszą być różne od zera"));
      return;
    }
    // This commits the typed text to value(), so the reads below match what is on screen.
    box->interpretText();
  }
  const int w = Szerokosc->value();
  const int h = Wysokosc->value();
  // The limits of a loaded picture.
  if (!SizeAllowed(w, h)) {
    // Both sides may fit 30000 each while their product does not; the limit is shown with Polish
    // digit grouping, and the dialog stays open.
    ui::ShowMessage(this, QStringLiteral("Obrazek jest za duży! Może mieć najwyżej %1 pikseli.")
                              .arg(QLocale(QLocale::Polish).toString(static_cast<qlonglong>(kMaxPixels))));
    return;
  }
  Bitmap picture;
  try {
    // A failed allocation throws; any std::exception is reported as lack of memory, and nothing
    // has changed yet.
    picture = Bitmap(w, h, PackedToPixel(FormTools->SecondaryColor()));
  } catch (const std::exception&) {
    ui::ShowMessage(this, NewPictureMemoryMessage());
    return;
  }
  // The dialog closes before the picture is handed on, together with the memory message.
  accept();
  FormHome->EnterUnfiledPicture(std::move(picture), QStringLiteral("Otwórz"), NewPictureMemoryMessage());
}

QString NewPictureMemoryMessage() { return QStringLiteral("Za mało pamięci! Nie mogłem utworzyć obrazka."); }

}  // namespace rv
