// Files dropped on a window (addresses of local files, as file managers
// give them) handed to a command.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace rv::ui {

// The window takes drops of files, wherever on it they land, while allowed()
// says so, and gives their names to open in the order of the drop.
void AcceptFileDrops(QWidget* window, std::function<bool()> allowed, std::function<void(const QStringList&)> open);

// The local files among a drop's addresses.
QStringList DroppedFiles(const QList<QUrl>& urls);

}  // namespace rv::ui
