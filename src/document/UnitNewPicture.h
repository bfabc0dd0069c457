// "Nowy...": a picture of a chosen size in the secondary colour, entering the
// document like a pasted one.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;

namespace rv {

class TFormNewPicture : public QDialog {
  Q_OBJECT
 public:
  explicit TFormNewPicture(QWidget* parent = nullptr);

  static constexpr int kMaxSide = 30000;

  QLabel* Label1;  // "Szerokość:"
  QSpinBox* Szerokosc;
  QLabel* Label2;  // "Wysokość:"
  QSpinBox* Wysokosc;
  QPushButton* OK;
  QPushButton* Anuluj;

  // The menu command: the window, modal, with the last values (800 x 600 at
  // the first opening).
  void NewPictureCommand();
  // Makes the picture; a size or memory refusal shows its message and keeps
  // the window open.
  void OKClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormNewPicture* FormNewPicture;

// "Za mało pamięci! Nie mogłem utworzyć obrazka."
QString NewPictureMemoryMessage();

}  // namespace rv
