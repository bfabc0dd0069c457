/*
 * Lets a window take dropped local files. An event filter, parented to the window, handles
 * drag-enter, drag-move and drop events aimed at the window itself. A drag is wanted when it
 * carries at least one local-file address and the optional allowed callback agrees. On a drop, the
 * local paths, in the drop's order, go to the open callback.
 */
#include "ui/FileDrops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace rv::ui {

namespace {

class FileDropFilter : public QObject {
 public:
  FileDropFilter(QWidget* window, std::function<bool()> allowed, std::function<void(const QStringList&)> open)
      : QObject(window), window_(window), allowed_(std::move(allowed)), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only events for the window itself are handled; events for any other watched object pass
    // through untouched.
    if (watched != window_) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // The check runs on every move too, so allowed() is asked again as the pointer travels.
        // Returning true keeps the window's own handlers out.
        if (Wanted(drag)) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Wanted(drop)) {
          drop->ignore();
          return true;
        }
        const QStringList files = DroppedFiles(drop->mimeData()->urls());
        drop->acceptProposedAction();
        open_(files);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // A null allowed_ counts as allowed; the mime data is checked for null before its addresses are
  // read.
  bool Wanted(const QDropEvent* event) const {
    return event->mimeData() && !DroppedFiles(event->mimeData()->urls()).isEmpty() && (!allowed_ || allowed_());
  }

  QWidget* window_;
  std::function<bool()> allowed_;
  std::function<void(const QStringList&)> open_;
};

}  // namespace

QStringList DroppedFiles(const QList<QUrl>& urls) {
  QStringList files;
  // Non-local addresses are skipped and the order is kept; the result is empty when none are
  // local.
  for (const QUrl& u : urls)
    if (u.isLocalFile()) files.append(u.toLocalFile());
  return files;
}

void AcceptFileDrops(QWidget* window, std::function<bool()> allowed, std::function<void(const QStringList&)> open) {
  window->setAcceptDrops(true);
  window->installEventFilter(new FileDropFilter(window, std::move(allowed), std::move(open)));
}

}  // namespace rv::ui
