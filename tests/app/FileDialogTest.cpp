// The file dialogs as a user drives them: a name typed with its completion
// list open and Enter pressed, a folder whose files must not be read to be
// listed; and the platform chosen on a Wayland desktop.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>

#include "AppTestSupport.h"
#include "WindowEvents.h"
#include "app/StartUp.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"

namespace rv {
namespace {

QLineEdit* NameField(QWidget* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Types the name into the dialog's name field until its completion list is
// shown, then presses Enter.
std::function<void(QWidget*)> TypeNameAndEnter(const QString& folder, const QString& name, QWidget** popup) {
  return [folder, name, popup](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_TRUE(dialog);
    dialog->setDirectory(folder);
    QLineEdit* field = NameField(dialog);
    ASSERT_TRUE(field && field->completer());
    *popup = field->completer()->popup();
    // The folder is read in the background; the list completes from it.
    for (int attempt = 0; attempt < 50 && !(*popup)->isVisible(); ++attempt) {
      field->clear();
      test::Focus(field);
      QTest::keyClicks(field, name, Qt::NoModifier, 5);
      QTest::qWait(20);
    }
    ASSERT_TRUE((*popup)->isVisible()) << "the completion list never opened";
    QTest::keyClick(field, Qt::Key_Return);
  };
}

TEST(FileDialogs, TheCompletionListClosesWithTheOpenDialog) {
  const QString path = test::WriteImage(QStringLiteral("typed-name.png"), test::Pattern(20, 10));
  const QString folder = QFileInfo(path).absolutePath();
  QWidget* popup = nullptr;
  {
    test::ModalSteps steps({TypeNameAndEnter(folder, QStringLiteral("typed-name.png"), &popup)});
    FormHome->Menus().Bar(QStringLiteral("Otwrz1"))->trigger();
    ASSERT_TRUE(steps.AllRan());
  }
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->isVisible());
  // Nothing is left to swallow the next click or key.
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(FormImageHome->HomeImage.FileName, path);
}

TEST(FileDialogs, TheCompletionListClosesWithTheTextureDialog) {
  FormHome->OpenDroppedFiles({test::WriteImage(QStringLiteral("base.png"), test::Pattern(30, 20))});
  const QString texture = test::WriteImage(QStringLiteral("texture-file.png"), test::Pattern(8, 8, 3));
  QWidget* popup = nullptr;
  {
    // The texture's dialog follows the file dialog; it is cancelled.
    test::ModalSteps steps({TypeNameAndEnter(QFileInfo(texture).absolutePath(), QStringLiteral("texture-file.png"), &popup),
                            [&popup](QWidget* modal) {
                              EXPECT_FALSE(popup->isVisible());
                              EXPECT_NE(QApplication::activePopupWidget(), popup);
                              EXPECT_TRUE(test::RequestClose(modal));
                            }});
    FormHome->Menus().Bar(QStringLiteral("Nakadanietekstury1"))->trigger();
    ASSERT_TRUE(steps.AllRan());
  }
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// A file's kind is told by its name: the dialog must never read a file to
// list it (in /proc a read can block the program for good).
TEST(FileDialogs, TheSaveDialogTellsKindsByNameWithoutReadingFiles) {
  FormHome->OpenDroppedFiles({test::WriteImage(QStringLiteral("kinds.png"), test::Pattern(10, 10))});
  const QString folder = QFileInfo(test::TempPath(QStringLiteral("kinds/x"))).absolutePath();
  QDir().mkpath(folder);
  // PNG content under names that do not say so.
  QFile::copy(test::TempPath(QStringLiteral("kinds.png")), folder + QStringLiteral("/kmsg"));
  QFile::copy(test::TempPath(QStringLiteral("kinds.png")), folder + QStringLiteral("/status.txt"));
  const QMimeDatabase mime;
  struct Row {
    QString name;
    QString byName;
  };
  const Row rows[] = {
      {QStringLiteral("kmsg"), mime.mimeTypeForFile(QStringLiteral("kmsg"), QMimeDatabase::MatchExtension).comment()},
      {QStringLiteral("status.txt"),
       mime.mimeTypeForFile(QStringLiteral("status.txt"), QMimeDatabase::MatchExtension).comment()},
  };
  // The test tells the two apart only where reading gives another kind.
  const QString byContent = mime.mimeTypeForFile(folder + QStringLiteral("/kmsg")).comment();
  for (const Row& r : rows) ASSERT_NE(r.byName, byContent) << r.name;
  QStringList shown;
  {
    test::ModalSteps steps({[&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_TRUE(dialog);
      dialog->setDirectory(folder);
      auto* model = dialog->findChild<QFileSystemModel*>();
      ASSERT_TRUE(model);
      for (const Row& r : rows) {
        const QString path = folder + QStringLiteral("/") + r.name;
        EXPECT_TRUE(test::WaitFor([&] { return !model->type(model->index(path)).isEmpty(); })) << r.name;
        shown.append(model->type(model->index(path)));
      }
      dialog->reject();
    }});
    FormHome->Menus().Bar(QStringLiteral("Zapisz1"))->trigger();
    ASSERT_TRUE(steps.AllRan());
  }
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], rows[0].byName);
  EXPECT_EQ(shown[1], rows[1].byName);
}

TEST(Platform, X11IsChosenOnlyWhereBothDisplaysAreOfferedAndTheUserChoseNone) {
  struct Row {
    const char* chosen;
    const char* wayland;
    const char* x11;
    bool argument;
    const char* forced;
  };
  const Row rows[] = {
      {"", "wayland-0", ":0", false, "xcb"},
      {"", "wayland-0", "", false, ""},      // no X server to go to
      {"", "", ":0", false, ""},             // plain X11
      {"wayland", "wayland-0", ":0", false, ""},
      {"offscreen", "wayland-0", ":0", false, ""},
      {"", "wayland-0", ":0", true, ""},     // -platform on the command line
  };
  for (const Row& r : rows)
    EXPECT_EQ(ForcedPlatform(r.chosen, r.wayland, r.x11, r.argument), QByteArray(r.forced))
        << r.chosen << "|" << r.wayland << "|" << r.x11 << "|" << r.argument;
}

}  // namespace
}  // namespace rv
