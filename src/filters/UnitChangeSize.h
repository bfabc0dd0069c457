// The resize dialog "Zmiana rozmiaru": the current size, two size fields that
// take digits and the ordinary editing keys and may keep the proportions, OK
// and Anuluj.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rv {

class TFormChangeSize : public QDialog {
  Q_OBJECT
 public:
  explicit TFormChangeSize(QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // "Informacje"
  QLabel* Label1;        // "Aktualna szerokość: ..."
  QLabel* Label2;        // "Aktualna wysokość: ..."
  QGroupBox* GroupBox2;  // "Ustal rozmiar"
  QLabel* Label3;        // "Szerokość:"
  QLabel* Label4;        // "Wysokość:"
  QLineEdit* Width;
  QLineEdit* Height;
  QCheckBox* Prop;
  QPushButton* Button1;  // "OK"
  QPushButton* Button2;  // "Anuluj"

  // "Zmień rozmiar...": the current size in the labels and fields, then modal.
  void ChangeSizeCommand();
  // OK and Enter in a field: checks the fields, resamples the picture and
  // makes it the document's; a refusal shows its message and keeps the dialog open.
  void ApplyResize();
  // Key releases that changed a field: the other field follows while
  // "Zachowaj proporcje" is ticked.
  void WidthKeyUp();
  void HeightKeyUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A field changed by a key since the last release in it.
  bool widthEdited_ = false;
  bool heightEdited_ = false;
};

extern TFormChangeSize* FormChangeSize;

}  // namespace rv
