// The options of a JPEG or WebP save: the quality 0..100 (a WebP at 100 is
// lossless).
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace rv {

namespace ui {
class TrackBar;
}

class TFormSaveJPG : public QDialog {
  Q_OBJECT
 public:
  explicit TFormSaveJPG(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* Label2;
  ui::TrackBar* Jakosc;
  QLabel* Label1;
  QPushButton* Save;
  QPushButton* Cancel;

  enum class Format { Jpeg, Webp };
  // The caption names the format about to be written: "Opcje zapisu JPG",
  // "Opcje zapisu WebP".
  void SetFormat(Format format);

  void JakoscChange();
  // Writes under the save dialog's name at the bar's quality, with the
  // metadata of the picture's file; a failure keeps the window open.
  void SaveClick();
  void CancelClick();

 protected:
  void showEvent(QShowEvent* event) override;
};

extern TFormSaveJPG* FormSaveJPG;

}  // namespace rv
