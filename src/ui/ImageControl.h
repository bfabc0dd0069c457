// An image control: holds its own full-size copy of a 32-bit picture and
// shows it stretched to the control's size, or, when asked to keep the
// proportions, at one scale both ways, centred, on the window's colour.
#pragma once

#include <QImage>
#include <QWidget>

#include "engine/Bitmap.h"

namespace rv::ui {

// Wraps a bitmap without copying; the bitmap must outlive the image.
QImage ImageView(const Bitmap& bitmap);
// The same for drawing with a QPainter straight into the bitmap.
QImage PaintableView(Bitmap& bitmap);
Bitmap BitmapFromImage(const QImage& image);

class ImageControl : public QWidget {
  Q_OBJECT
 public:
  explicit ImageControl(QWidget* parent = nullptr);

  const Bitmap& Picture() const { return picture_; }
  // For drawing onto the control's own copy; call update() afterwards.
  Bitmap& EditPicture() { return picture_; }
  void SetPicture(const Bitmap& picture);
  void SetPicture(Bitmap&& picture);
  int PictureWidth() const { return picture_.Width(); }
  int PictureHeight() const { return picture_.Height(); }

  void SetKeepAspect(bool keep);
  // Shows another picture in place of its own (null: its own again); the
  // other picture must outlive the showing.
  void ShowInstead(const Bitmap* other);
  // Where the shown picture is drawn within the control.
  QRect PictureRect() const;

 signals:
  void PointerMoved(QPoint position, Qt::MouseButtons buttons);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  const Bitmap& Shown() const { return instead_ ? *instead_ : picture_; }

  Bitmap picture_;
  const Bitmap* instead_ = nullptr;
  bool keepAspect_ = false;
};

}  // namespace rv::ui
