/*
 * Bridges Bitmap and QImage and shows a bitmap. The two view functions wrap a bitmap's own memory
 * as RGB32 without copying, while BitmapFromImage copies pixels and makes them opaque.
 * ImageControl keeps its own picture or shows a borrowed one, works out the target rectangle and
 * paints only the exposed region.
 */
#include "ui/ImageControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace rv::ui {

// An empty bitmap gives a null image; the row stride comes from BytesPerLine.
QImage ImageView(const Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  return QImage(reinterpret_cast<const uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_RGB32);
}

QImage PaintableView(Bitmap& bitmap) {
  if (bitmap.Empty()) return {};
  return QImage(reinterpret_cast<uchar*>(bitmap.Data()), bitmap.Width(), bitmap.Height(),
                static_cast<qsizetype>(bitmap.BytesPerLine()), QImage::Format_RGB32);
}

Bitmap BitmapFromImage(const QImage& image) {
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  Bitmap out(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y) {
    const auto* src = reinterpret_cast<const Pixel*>(img.constScanLine(y));
    Pixel* dst = out.Row(y);
    // OR-ing in 0xFF000000 sets the alpha byte to 255, for example 0x00102030 becomes 0xFF102030.
    for (int x = 0; x < img.width(); ++x) dst[x] = src[x] | 0xFF000000u;
  }
  return out;
}

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
  // Qt does not clear the background before painting here, so paintEvent covers every pixel
  // itself. Mouse tracking lets moves with no button held reach mouseMoveEvent.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void ImageControl::SetPicture(const Bitmap& picture) {
  picture_ = picture;
  update();
}

void ImageControl::SetPicture(Bitmap&& picture) {
  picture_ = std::move(picture);
  update();
}

void ImageControl::SetKeepAspect(bool keep) {
  keepAspect_ = keep;
  update();
}

void ImageControl::ShowInstead(const Bitmap* other) {
  // The pointer is not owned.
  instead_ = other;
  update();
}

QRect ImageControl::PictureRect() const {
  const Bitmap& shown = Shown();
  if (!keepAspect_ || shown.Empty()) return rect();
  // One scale both ways: the side that fills the control decides it.
  const long long w = shown.Width(), h = shown.Height();
  const long long cw = width(), ch = height();
  int dw = static_cast<int>(cw), dh = static_cast<int>(ch);
  // The products use long long so large sizes cannot overflow int. Example: a 400×200 picture in a
  // 300×300 control gives 120000 ≥ 60000, so the width fills: dh = (60000+200)/400 = 150, placing
  // the picture at (0,75), 300×150. Sizes round to nearest and are at least 1.
  if (w * ch >= h * cw)
    dh = static_cast<int>(std::max(1LL, (h * cw + w / 2) / w));
  else
    dw = static_cast<int>(std::max(1LL, (w * ch + h / 2) / h));
  return {(width() - dw) / 2, (height() - dh) / 2, dw, dh};
}

void ImageControl::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const Bitmap& shown = Shown();
  if (shown.Empty()) {
    p.fillRect(rect(), palette().window());
    return;
  }
  const QRect target = PictureRect();
  // The letterbox bands outside the target get the window colour.
  if (target != rect()) {
    QRegion rest(rect());
    rest -= target;
    for (const QRect& r : rest) p.fillRect(r, palette().window());
  }
  const QImage view = ImageView(shown);
  // A scaled draw under a clip of many rectangles is slow; one rectangle at a
  // time keeps to the fast path and the same mapping.
  for (const QRect& r : event->region()) {
    p.setClipRect(r);
    p.drawImage(target, view);
  }
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
  // The position is in control coordinates, not picture coordinates.
  emit PointerMoved(event->position().toPoint(), event->buttons());
  QWidget::mouseMoveEvent(event);
}

}  // namespace rv::ui
