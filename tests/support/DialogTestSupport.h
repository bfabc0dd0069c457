// Driving the filter dialogs through their menu commands on the offscreen platform.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <functional>

#include "app/MenuTree.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "filters/UnitFilterDialog.h"
#include "ui/Windows.h"

namespace rv::test {

// The picture as the document's, whole and selected.
inline void OpenPicture(const Bitmap& picture) {
  CHomeImage& doc = FormImageHome->HomeImage;
  doc.AssignPicture(picture, QStringLiteral("test.bmp"));
  doc.AllocateMask();
  FormImageHome->ShowOnDisplay(picture);
}

// Opens the dialog through its menu command; the modal part is replaced by
// drive, which gets the shown dialog.
inline void OpenDialog(TFormFilter* d, const std::function<void(TFormFilter*)>& drive = {}) {
  ui::SetDialogRunner([d, drive](QDialog* shown) {
    EXPECT_EQ(shown, d);
    d->show();
    if (drive) drive(d);
    return d->result();
  });
  ASSERT_TRUE(FormHome->Menus().Run(QString::fromLatin1(d->Decl().DialogClass)));
  ui::SetDialogRunner({});
}

// A mouse event at the middle of the widget, as the window system delivers it.
inline void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
  const QPoint local(w->width() / 2, w->height() / 2);
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

}  // namespace rv::test
