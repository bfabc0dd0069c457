// The menu bar and MenuHand: tree, enabling, routing and the shortcut keys.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include "AppTestSupport.h"
#include "app/MenuTree.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "history/UnitHistory.h"
#include "tools/UnitTools.h"

namespace rv {
namespace {

// Bar and Hand look an action up by its object name, Bar among the menu bar's items and Hand among
// the pop-up's, which lets the tests below name every item the way the menus name it.
MenuTree& Menus() { return FormHome->Menus(); }
QAction* Bar(const char* name) { return Menus().Bar(QString::fromUtf8(name)); }
QAction* Hand(const char* name) { return Menus().Hand(QString::fromUtf8(name)); }

// Separators become "-", so a menu's whole list, separators included, compares against one
// QStringList literal.
QStringList Captions(const QList<QAction*>& actions) {
  QStringList out;
  for (const QAction* a : actions) out.append(a->isSeparator() ? QStringLiteral("-") : MenuTree::Caption(a));
  return out;
}

// Drops a written 40 x 30 pattern on the main window. The enabling tests below show that a loaded
// picture is what turns the picture menus on.
void LoadPicture() { FormHome->OpenDroppedFiles({test::WriteImage("pic.png", test::Pattern(40, 30))}); }

// The main window is activated first so the key reaches it as the active window's shortcut. Only
// the first key combination of the sequence is clicked, so a sequence with several chords is
// pressed as its first chord alone.
void PressKey(const QKeySequence& key) {
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  const QKeyCombination k = key[0];
  QTest::keyClick(FormHome, k.key(), k.keyboardModifiers());
}

TEST(MenuTree, TopLevelOfBothMenus) {
  EXPECT_EQ(Captions(FormHome->menuBar()->actions()),
            QStringList({"Plik", "Edycja", "Zaznaczenie", "Obrazek", "Filtry proste", "Efekty specjalne",
                         "Tekstury / Obrazki", "Filtry macierzowe", "Korekta", "Krawędzie", "Informacje"}));
  // The pop-up's list differs from the menu bar's in its first two titles only, "Opcje główne" and
  // "Historia" in place of "Plik" and "Edycja".
  EXPECT_EQ(Captions(FormImageHome->MenuHand->actions()),
            QStringList({"Opcje główne", "Historia", "Zaznaczenie", "Obrazek", "Filtry proste", "Efekty specjalne",
                         "Tekstury / Obrazki", "Filtry macierzowe", "Korekta", "Krawędzie", "Informacje"}));
  // "Informacje" of the pop-up is a plain item, the menu bar's a submenu.
  EXPECT_EQ(Hand("HandInformacje")->menu(), nullptr);
  // ASSERT rather than EXPECT, so a missing submenu ends the test at this check.
  ASSERT_NE(Bar("Informacje1")->menu(), nullptr);
}

TEST(MenuTree, SubmenusHoldTheirItemsInOrder) {
  EXPECT_EQ(Captions(Bar("Plik1")->menu()->actions()), QStringList({"Nowy...", "Otwórz...", "Zapisz...", "-", "Zakończ"}));
  EXPECT_EQ(Captions(Bar("Edycja1")->menu()->actions()),
            QStringList({"Cofnij", "Do tyłu", "Do przodu", "-", "Kopiuj", "Wklej", "-", "Usuń pozycję w historii",
                         "Wyczyść historię", "-", "Dodaj do kamieni milowych"}));
  // "Obracanie" is not a top-level title; the next check shows its menu is owned by the "Obrazek"
  // menu, so it sits one level down.
  EXPECT_EQ(Captions(Bar("Obracanie1")->menu()->actions()),
            QStringList({"Odbicie horyzontalne", "Odbicie wertyklane", "W prawo", "W lewo", "Pełny obrót"}));
  EXPECT_EQ(Bar("Obracanie1")->menu()->parent(), Bar("Obrazek1")->menu());
  EXPECT_EQ(Captions(Hand("HandOpcje")->menu()->actions()),
            QStringList({"Nowy...", "Otwórz", "Zapisz", "-", "Kopiuj", "Wklej", "-", "Zamknij"}));
  // Only counts are pinned for the long filter menus; the pop-up's "Efekty specjalne" must hold as
  // many entries as the menu bar's.
  EXPECT_EQ(Bar("Filtryproste1")->menu()->actions().size(), 13);
  EXPECT_EQ(Bar("Efektyspecjalne1")->menu()->actions().size(), 14);
  EXPECT_EQ(Hand("HandEfektySpecjalne")->menu()->actions().size(), 14);
}

// The pop-up's captions are pinned letter for letter, spelling included, so a change to either
// menu's wording fails here.
TEST(MenuTree, PopupCaptionsDifferWhereTheyDiffer) {
  const std::pair<const char*, const char*> cases[] = {
      {"HandOdbicieWertykalne", "Odbicie wertykalne"},
      {"HandSkalaSzarosci", "Skala szarości"},
      {"HandMediana", "Mediana..."},
      {"HandWyrownanieHoryzontalne", "Wyrównywanie horyzontalne..."},
      {"HandGradientoweKrawedzie", "Gradientowe wykrywanie krawędzi..."},
      {"HandLaplace", "Wykrywanie Lapalce..."},
      {"HandProsteWyostrzanie", "Proste wyostrzanie..."},
  };
  // The object name is streamed on failure so the failing item can be told apart in the loop.
  for (const auto& [name, caption] : cases) EXPECT_EQ(MenuTree::Caption(Hand(name)), QString::fromUtf8(caption)) << name;
  EXPECT_EQ(MenuTree::Caption(Bar("Odbiciewertyklane1")), QStringLiteral("Odbicie wertyklane"));
  EXPECT_EQ(MenuTree::Caption(Bar("mediana1")), QStringLiteral("Mediana"));
  // The pop-up shows no shortcuts.
  for (const QAction* a : Menus().HandItems()) EXPECT_FALSE(a->text().contains(QLatin1Char('\t'))) << a->objectName();
}

// Each pop-up leaf item must share its "rvCommand" property with at least one menu bar item. Items
// with a submenu are skipped because they run nothing. The inner loop is a plain search, and `twin
// ||` keeps a match once found.
TEST(MenuTree, EveryItemsTwinRunsTheSameCommand) {
  for (QAction* a : Menus().HandItems()) {
    if (a->menu()) continue;
    const QString command = a->property("rvCommand").toString();
    bool twin = false;
    for (const QAction* b : Menus().BarItems()) twin = twin || b->property("rvCommand").toString() == command;
    EXPECT_TRUE(twin) << a->objectName().toStdString();
  }
}

// Menu bar items are checked with EffectivelyEnabled because an enabled item can sit inside a
// disabled submenu. The ConnectCommand test relies on exactly that. Pop-up items are checked with
// isEnabled alone.
TEST(MenuTree, EnabledStatesWithoutAPicture) {
  for (const char* name : {"Plik1", "Nowy1", "Otwrz1", "Zakocz1", "Edycja1", "Wklej1", "Informacje1", "Oautorze1"})
    EXPECT_TRUE(Menus().EffectivelyEnabled(Bar(name))) << name;
  for (const char* name : {"Zapisz1", "cofnij2", "Cofnij1", "Ponw1", "Kopiuj1", "Usupozycjwhistorii1", "Wyczy1",
                           "Dodajdokamienimilowych1", "Zaznaczenie1", "Obrazek1", "Filtryproste1", "Efektyspecjalne1",
                           "TeksturyObrazki1", "Filtrymacierzowe1", "Korekcja1", "Krawdzie1", "Zaznaczwszystko1"})
    EXPECT_FALSE(Menus().EffectivelyEnabled(Bar(name))) << name;
  for (const char* name : {"HandHistoria", "HandZaznaczenie", "HandObrazek", "HandZapisz", "HandKopiuj"})
    EXPECT_FALSE(Hand(name)->isEnabled()) << name;
  EXPECT_TRUE(Hand("HandNowy")->isEnabled());
  EXPECT_TRUE(Hand("HandOtwrz")->isEnabled());
  EXPECT_TRUE(Hand("HandWklej")->isEnabled());
}

// After LoadPicture every item that was off without a picture is on, in both menus.
TEST(MenuTree, EnableDocumentMenusEnablesThePictureItems) {
  LoadPicture();
  for (const char* name : {"Edycja1", "Zapisz1", "cofnij2", "Cofnij1", "Ponw1", "Kopiuj1", "Usupozycjwhistorii1",
                           "Wyczy1", "Dodajdokamienimilowych1", "Zaznaczenie1", "Obrazek1", "Filtryproste1",
                           "Efektyspecjalne1", "TeksturyObrazki1", "Filtrymacierzowe1", "Korekcja1", "Krawdzie1",
                           "Zaznaczwszystko1"})
    EXPECT_TRUE(Menus().EffectivelyEnabled(Bar(name))) << name;
  for (const char* name : {"HandZapisz", "HandKopiuj", "HandUsun", "HandWyczysc", "HandKamien", "HandCofnij",
                           "HandDoTylu", "HandDoPrzodu", "HandZaznaczWszystko", "HandObrazek", "HandFiltryProste",
                           "HandEfektySpecjalne", "HandTekstury", "HandFiltryMacierzowe", "HandKorekta",
                           "HandKrawedzie", "HandZaznaczenie", "HandHistoria"})
    EXPECT_TRUE(Hand(name)->isEnabled()) << name;
  // Only SetInvertMenu enables the invert item.
  EXPECT_FALSE(Bar("Zaznaczodwrotno1")->isEnabled());
  // The pop-up twin of the invert item stays off as well, even with a picture loaded.
  EXPECT_FALSE(Hand("HandZaznaczOdwrotnosc")->isEnabled());
  // The turns, the resize dialog and the two overlays, in both menus.
  for (const char* name : {"N1801", "Odbiciewertyklane1", "Wprawo1", "Wlewo1", "Penyobrt1", "Zmierozmiar1",
                           "Nakadanieobrazka1", "Nakadanietekstury1"})
    EXPECT_TRUE(Menus().EffectivelyEnabled(Bar(name))) << name;
  for (const char* name : {"HandOdbicieHoryzontalne", "HandOdbicieWertykalne", "HandWPrawo", "HandWLewo",
                           "HandPelnyObrot", "HandZmienRozmiar", "HandNakladanieObrazka", "HandNakladanieTekstury"})
    EXPECT_TRUE(Hand(name)->isEnabled()) << name;
}

// ConnectCommand returns how many items it wired, here 2, one per twin. It also enables them, and
// either trigger runs the same callback: one run each gives 2.
TEST(MenuTree, ConnectCommandEnablesAndRoutesBothTwins) {
  int runs = 0;
  EXPECT_EQ(Menus().ConnectCommand(QStringLiteral("TFormContrast"), [&runs] { ++runs; }), 2);
  EXPECT_TRUE(Bar("Kontrast1")->isEnabled());
  EXPECT_TRUE(Hand("HandKontrast")->isEnabled());
  Bar("Kontrast1")->trigger();
  Hand("HandKontrast")->trigger();
  EXPECT_EQ(runs, 2);
  // Its submenu is still disabled without a picture: the key does nothing.
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
  // Still 2: the item is enabled but its submenu is not, so the shortcut is ignored until a
  // picture is open, and then it counts to 3.
  EXPECT_EQ(runs, 2);
  LoadPicture();
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
  EXPECT_EQ(runs, 3);
}

// When two items show the same key, the first one in the menu owns it (WorkingShortcut). The later
// one gets an empty working shortcut yet still shows the key text after its caption.
TEST(MenuTree, SharedKeysBelongToTheFirstItem) {
  struct Case {
    const char* Key;
    const char* Owner;
    const char* Later;
  };
  const Case cases[] = {{"Ctrl+Alt+Z", "cofnij2", "Rozbicie1"},
                        {"Ctrl+Alt+D", "Wtapianie1", "Przyciemnienie1"},
                        {"Ctrl+Alt+G", "Skalasz1", "Dodajszum1"},
                        {"Ctrl+Alt+I", "Zaznaczodwrotno1", "Rastrowanie1"}};
  // Every case is checked the same three ways: the owner has the working key, the later item has
  // none, and the later item's text still ends with the key in native form.
  for (const Case& c : cases) {
    const QKeySequence key(QString::fromUtf8(c.Key));
    EXPECT_EQ(Menus().WorkingShortcut(Bar(c.Owner)), key) << c.Key;
    EXPECT_TRUE(Menus().WorkingShortcut(Bar(c.Later)).isEmpty()) << c.Later;
    // Both show the key in the menu.
    EXPECT_TRUE(Bar(c.Later)->text().endsWith(key.toString(QKeySequence::NativeText))) << c.Later;
  }
  // No item carries a Qt shortcut of its own: Qt would call a shared key
  // ambiguous and fire neither.
  for (const QAction* a : Menus().BarItems()) EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName();
}

// With a picture loaded, Ctrl+Alt+Z runs the undo item; its caption flipping to "Ponów" is the
// sign. Rozbicie, which shares the key, is not run. Ctrl+Alt+D likewise runs Wtapianie
// (TFormFeather) and not Przyciemnienie (TFormDark).
TEST(MenuTree, CtrlAltZIsAlwaysCofnij) {
  int breaks = 0, darks = 0, feathers = 0;
  Menus().ConnectCommand(QStringLiteral("TFormBreak"), [&] { ++breaks; });
  Menus().ConnectCommand(QStringLiteral("TFormDark"), [&] { ++darks; });
  Menus().ConnectCommand(QStringLiteral("TFormFeather"), [&] { ++feathers; });
  LoadPicture();
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+Z")));
  EXPECT_EQ(MenuTree::Caption(Bar("cofnij2")), QStringLiteral("Ponów"));
  EXPECT_EQ(breaks, 0);
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+D")));
  EXPECT_EQ(feathers, 1);
  EXPECT_EQ(darks, 0);
  // "Rozbicie..." is reached by the menu.
  Bar("Rozbicie1")->trigger();
  // The later item of a shared key still runs when chosen in the menu.
  EXPECT_EQ(breaks, 1);
}

// A disabled owner swallows its key: Rastrowanie (TFormScreening), which shares it, is never run
// in its place, neither before nor after the owner is enabled.
TEST(MenuTree, SharedKeyOfADisabledOwnerDoesNothing) {
  int screens = 0;
  Menus().ConnectCommand(QStringLiteral("TFormScreening"), [&] { ++screens; });
  LoadPicture();
  // "Zaznacz odwrotność" owns Ctrl+Alt+I and is disabled until a selection.
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+I")));
  EXPECT_EQ(screens, 0);
  // Before SetInvertMenu the key leaves the invert tick off; after it the same key turns the tick
  // on.
  EXPECT_FALSE(FormHome->InvertTicked());
  FormTools->SetInvertMenu(false, true);
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+I")));
  EXPECT_TRUE(FormHome->InvertTicked());
  EXPECT_EQ(screens, 0);
}

// Without a picture Ctrl+A leaves tool 28 selected. With one, select-all switches the tool to 0,
// so SelectTool(28) is repeated before the second press to make the change visible.
TEST(MenuTree, CtrlABeforeAPictureDoesNothing) {
  FormTools->SelectTool(28);
  PressKey(QKeySequence(QStringLiteral("Ctrl+A")));
  EXPECT_EQ(FormTools->ToolId, 28);
  LoadPicture();
  FormTools->SelectTool(28);
  PressKey(QKeySequence(QStringLiteral("Ctrl+A")));
  EXPECT_EQ(FormTools->ToolId, 0);
}

// DisableMainUi turns off the menu items and the palettes. The change committed afterwards raises
// the history index by one, and Ctrl+Z leaves it there while the UI is off. After EnableMainUi the
// same key steps it back to `current`.
TEST(MenuTree, DisabledMainUiStopsItsKeysAndMenus) {
  LoadPicture();
  FormTools->DisableMainUi();
  EXPECT_FALSE(Menus().EffectivelyEnabled(Bar("Cofnij1")));
  EXPECT_FALSE(FormTools->isEnabled());
  EXPECT_FALSE(FormHistory->isEnabled());
  const int current = FormHistory->CurrentHistoryIndex();
  test::CommitChange(QStringLiteral("Zmiana"), MakePixel(1, 2, 3));
  PressKey(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(FormHistory->CurrentHistoryIndex(), current + 1);
  FormTools->EnableMainUi();
  EXPECT_TRUE(Menus().EffectivelyEnabled(Bar("Cofnij1")));
  PressKey(QKeySequence(QStringLiteral("Ctrl+Z")));
  EXPECT_EQ(FormHistory->CurrentHistoryIndex(), current);
}

// An undo run from either menu changes the undo caption in both; a second run from the menu bar
// turns it back to "Cofnij".
TEST(MenuTree, UndoCaptionChangesInBothMenus) {
  LoadPicture();
  Hand("HandCofnij")->trigger();
  EXPECT_EQ(MenuTree::Caption(Bar("cofnij2")), QStringLiteral("Ponów"));
  // The new caption keeps a mnemonic of its own and the shortcut column.
  EXPECT_EQ(Hand("HandCofnij")->text(), QStringLiteral("&Ponów"));
  EXPECT_TRUE(Bar("cofnij2")->text().endsWith(QKeySequence(QStringLiteral("Ctrl+Alt+Z")).toString(QKeySequence::NativeText)));
  Bar("cofnij2")->trigger();
  EXPECT_EQ(Hand("HandCofnij")->text(), QStringLiteral("&Cofnij"));
}

// Every title and item of both menus carries an underlined letter, none twice
// within one menu; "N" of "Plik" and of "Opcje główne" is "Nowy...".
void CheckMnemonics(const QWidget* menu, const QString& path, int& items) {
  // `taken` maps a portable key string such as "Alt+N" to the caption that claimed it, and it is
  // built afresh for each menu level. A letter used in a parent menu may therefore come back in a
  // submenu. `items` is passed by reference and counts every non-separator action at every depth.
  QHash<QString, QString> taken;
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    ++items;
    const QString caption = MenuTree::Caption(a);
    // QKeySequence::mnemonic reads the letter after '&' in the text; an empty result means the
    // item has no underlined letter.
    const QKeySequence key = QKeySequence::mnemonic(a->text());
    ASSERT_FALSE(key.isEmpty()) << (path + caption).toStdString();
    const QString k = key.toString(QKeySequence::PortableText);
    // Only Alt plus one Latin capital A–Z passes, so a digit or a Polish letter as the mnemonic
    // fails here.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Alt\\+[A-Z]$")).match(k).hasMatch()) << k.toStdString();
    EXPECT_FALSE(taken.contains(k)) << (path + caption + " and " + taken.value(k) + ": " + k).toStdString();
    taken.insert(k, caption);
    // A submenu title is counted and checked in its own menu first, then its items are checked
    // with the title added to the path, for example "Plik > Nowy...".
    if (a->menu()) CheckMnemonics(a->menu(), path + caption + " > ", items);
  }
  // The path still carries its trailing " > ", so the check applies only to the items directly
  // inside "Plik" and "Opcje główne".
  if (path == QStringLiteral("Plik > ") || path == QString::fromUtf8("Opcje główne > ")) {
    EXPECT_EQ(taken.value(QStringLiteral("Alt+N")), QStringLiteral("Nowy...")) << path.toStdString();
  }
}

// The counts must equal BarItems and HandItems. Those lists must therefore hold every
// non-separator action at every level, submenu titles included.
TEST(MenuTree, EveryItemHasAMnemonicOfItsOwnInItsMenu) {
  int bar = 0, hand = 0;
  CheckMnemonics(FormHome->menuBar(), QString(), bar);
  CheckMnemonics(FormImageHome->MenuHand, QString(), hand);
  EXPECT_EQ(bar, Menus().BarItems().size());
  EXPECT_EQ(hand, Menus().HandItems().size());
}

// The keys of the menu bar, item by item, as they always were.
TEST(MenuTree, ShortcutsStayAsTheyWere) {
  // The shared keys (Ctrl+Alt+Z, D, G, I) each appear twice on purpose. Both items show the key,
  // while only the first one reacts to it.
  const std::pair<const char*, const char*> keys[] = {
      {"Nowy1", "Ctrl+Shift+N"},      // new beside them: every Ctrl and Ctrl+Alt letter was taken
      {"Otwrz1", "Ctrl+O"},           {"Zapisz1", "Ctrl+S"},
      {"Zakocz1", "Ctrl+Q"},          {"cofnij2", "Ctrl+Alt+Z"},
      {"Cofnij1", "Ctrl+Z"},          {"Ponw1", "Ctrl+Y"},
      {"Kopiuj1", "Ctrl+C"},          {"Wklej1", "Ctrl+V"},
      {"Dodajdokamienimilowych1", "Ctrl+M"}, {"Zaznaczwszystko1", "Ctrl+A"},
      {"Zaznaczodwrotno1", "Ctrl+Alt+I"}, {"Wtapianie1", "Ctrl+Alt+D"},
      {"Wypenij1", "Shift+F5"},       {"N1801", "Ctrl+E"},
      {"Odbiciewertyklane1", "Ctrl+D"}, {"Wprawo1", "Ctrl+K"},
      {"Wlewo1", "Ctrl+L"},           {"Penyobrt1", "Ctrl+R"},
      {"Zmierozmiar1", "Ctrl+H"},     {"Skalasz1", "Ctrl+Alt+G"},
      {"Rozja1", "Ctrl+Alt+L"},       {"Przyciemnienie1", "Ctrl+Alt+D"},
      {"Kontrast1", "Ctrl+Alt+C"},    {"Balanskolorw1", "Ctrl+Alt+B"},
      {"Nasycenie1", "Ctrl+Alt+S"},   {"Gamma1", "Ctrl+Alt+H"},
      {"Ekspozycja1", "Ctrl+Alt+E"},  {"Negatyw1", "Ctrl+Alt+N"},
      {"Progowanie1", "Ctrl+Alt+P"},  {"Pasteryzacja1", "Ctrl+Alt+O"},
      {"Sepia1", "Ctrl+Alt+A"},       {"Dodajsiarczysto1", "Ctrl+Alt+F"},
      {"Dodajszum1", "Ctrl+Alt+G"},   {"Mozaika1", "Ctrl+Alt+M"},
      {"Rastrowanie1", "Ctrl+Alt+I"}, {"Wiatr1", "Ctrl+Alt+J"},
      {"Dyfuzja1", "Ctrl+Alt+K"},     {"Mokrypapier1", "Ctrl+Alt+Q"},
      {"Winieta1", "Ctrl+Alt+R"},     {"Barwa1", "Ctrl+Alt+T"},
      {"Falowanie1", "Ctrl+Alt+U"},   {"Nakadanieobrazka1", "Ctrl+Alt+V"},
      {"Nakadanietekstury1", "Ctrl+Alt+W"}, {"Przesunicie1", "Ctrl+Alt+X"},
      {"fragmentacja1", "Ctrl+Alt+Y"}, {"Rozbicie1", "Ctrl+Alt+Z"},
      {"Nawarstw1", "Ctrl+B"},        {"Anaglif1", "Ctrl+F"},
      {"minimalizuj1", "Ctrl+G"},     {"Maksymalizuj1", "Ctrl+I"},
      {"mediana1", "Ctrl+J"},         {"Rozmycie1", "Ctrl+N"},
      {"Korekcjacieni1", "Ctrl+T"},   {"Ususzum1", "Ctrl+U"},
      {"Wyrwnaniehoryzontalne1", "Ctrl+P"}, {"Wyrwnaniehoryzontu1", "Ctrl+W"},
      {"Kolorselektywny1", "Ctrl+X"}, {"Oautorze1", "F1"}};
  // Keyed by object name for the lookup in the loop below; a name missing from the table maps to
  // an empty key.
  QHash<QString, QString> expected;
  for (const auto& [name, key] : keys) expected.insert(QString::fromLatin1(name), QString::fromLatin1(key));
  for (const QAction* a : Menus().BarItems()) {
    const QString key = expected.value(a->objectName());
    // An item absent from the table must show no shortcut column at all, so any key added to the
    // menu bar has to be listed here.
    const QString column = key.isEmpty() ? QString() : QKeySequence(key).toString(QKeySequence::NativeText);
    const qsizetype tab = a->text().indexOf(QLatin1Char('\t'));
    // The column is the text after the first tab, compared with the key in native text. With no
    // tab the column is empty.
    EXPECT_EQ(tab < 0 ? QString() : a->text().mid(tab + 1), column) << a->objectName().toStdString();
  }
  // A key still triggers its item, next to the letters.
  int contrasts = 0;
  Menus().ConnectCommand(QStringLiteral("TFormContrast"), [&] { ++contrasts; });
  LoadPicture();
  PressKey(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
  EXPECT_EQ(contrasts, 1);
}

// Alt pressed and released alone selects the menu bar's first title; the
// arrows move along it and Down opens the menu.
TEST(MenuTree, AltAloneSelectsTheMenuBar) {
  QMenuBar* bar = FormHome->menuBar();
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  // Pressed with AltModifier set and released with none, as a lone Alt arrives from the window
  // system.
  QTest::keyPress(FormHome, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(FormHome, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(bar->activeAction(), Bar("Plik1"));
  EXPECT_TRUE(bar->hasFocus());
  // And it is seen: the chosen title is drawn in the selection's colour.
  const QImage shown = bar->grab().toImage();
  // Only the RGB part is compared: the pixel mask below drops alpha from both sides.
  const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
  // Counts pixels of the grabbed bar, inside an item's rectangle clipped to the image, whose
  // colour equals the highlight. The chosen title must have some; the next title must have none.
  auto painted = [&](const char* name) {
    const QRect r = bar->actionGeometry(Bar(name)).intersected(shown.rect());
    int count = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) count += (shown.pixel(x, y) & 0xFFFFFFu) == (highlight & 0xFFFFFFu);
    return count;
  };
  EXPECT_GT(painted("Plik1"), 0);
  EXPECT_EQ(painted("Edycja1"), 0);
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(bar->activeAction(), Bar("Edycja1"));
  QTest::keyClick(bar, Qt::Key_Down);
  EXPECT_TRUE(Bar("Edycja1")->menu()->isVisible());
  // Escape closes the open menu and a second Escape leaves the bar. This keeps later tests from
  // starting with the bar selected.
  QTest::keyClick(Bar("Edycja1")->menu(), Qt::Key_Escape);
  QTest::keyClick(bar, Qt::Key_Escape);
}

TEST(MenuTree, F10OpensTheFirstMenu) {
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  // F10 selects the first title and also opens its menu.
  QTest::keyClick(FormHome, Qt::Key_F10);
  EXPECT_EQ(FormHome->menuBar()->activeAction(), Bar("Plik1"));
  EXPECT_TRUE(Bar("Plik1")->menu()->isVisible());
  // Its letters work at once: "O" is "Otwórz...".
  int opens = 0;
  Menus().ConnectCommand(QStringLiteral("OpenPicture"), [&] { ++opens; });
  // The letter is clicked on the open menu itself. Choosing the item runs its command once and
  // closes the menu.
  QTest::keyClick(Bar("Plik1")->menu(), Qt::Key_O);
  EXPECT_EQ(opens, 1);
  EXPECT_FALSE(Bar("Plik1")->menu()->isVisible());
}

// A filter from the keyboard alone: Alt+F opens "Filtry proste", K is "Kontrast...".
TEST(MenuTree, AltLetterThenLetterRunsTheItem) {
  int contrasts = 0;
  Menus().ConnectCommand(QStringLiteral("TFormContrast"), [&] { ++contrasts; });
  LoadPicture();
  FormHome->activateWindow();
  QApplication::setActiveWindow(FormHome);
  // Alt+F must land on "Filtry proste" in the menu bar, and K inside it on the contrast item.
  QTest::keyClick(FormHome, Qt::Key_F, Qt::AltModifier);
  QMenu* simple = Bar("Filtryproste1")->menu();
  ASSERT_TRUE(simple->isVisible());
  QTest::keyClick(simple, Qt::Key_K);
  EXPECT_EQ(contrasts, 1);
  // In the pop-up menu the letters lead the same way.
  FormImageHome->MenuHand->popup(QPoint(10, 10));
  QTest::keyClick(FormImageHome->MenuHand, Qt::Key_F);
  ASSERT_TRUE(Hand("HandFiltryProste")->menu()->isVisible());
  QTest::keyClick(Hand("HandFiltryProste")->menu(), Qt::Key_K);
  EXPECT_EQ(contrasts, 2);
}

// The document window and the palettes take the focus under the pointer; Alt
// and Alt+letter pressed there reach the menu bar too.
TEST(MenuTree, AltFromTheDocumentWindowOpensTheMenus) {
  int contrasts = 0;
  Menus().ConnectCommand(QStringLiteral("TFormContrast"), [&] { ++contrasts; });
  LoadPicture();
  ASSERT_TRUE(FormImageHome->isVisible());
  FormImageHome->activateWindow();
  QApplication::setActiveWindow(FormImageHome);
  // The key is sent to the document window, yet the menu bar's menu opens from it.
  QTest::keyClick(FormImageHome, Qt::Key_F, Qt::AltModifier);
  QMenu* simple = Bar("Filtryproste1")->menu();
  ASSERT_TRUE(simple->isVisible());
  QTest::keyClick(simple, Qt::Key_K);
  EXPECT_EQ(contrasts, 1);

  // Alt alone opens the first menu; Alt with another key in between does not.
  FormImageHome->activateWindow();
  QApplication::setActiveWindow(FormImageHome);
  // Alt pressed and released with nothing in between opens "Plik"'s menu itself, not only its
  // title.
  QTest::keyPress(FormImageHome, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(FormImageHome, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(Bar("Plik1")->menu()->isVisible());
  QTest::keyClick(Bar("Plik1")->menu(), Qt::Key_Escape);
  QTest::keyClick(FormHome->menuBar(), Qt::Key_Escape);
  FormImageHome->activateWindow();
  QApplication::setActiveWindow(FormImageHome);
  QTest::keyPress(FormImageHome, Qt::Key_Alt, Qt::AltModifier);
  // A key between Alt's press and release cancels the lone-Alt action, so no menu opens.
  QTest::keyClick(FormImageHome, Qt::Key_1, Qt::AltModifier);
  QTest::keyRelease(FormImageHome, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_FALSE(Bar("Plik1")->menu()->isVisible());

  // A palette passes the letters on the same way.
  FormHistory->activateWindow();
  QApplication::setActiveWindow(FormHistory);
  // A palette window forwards Alt+E to the menu bar's "Edycja" menu as well.
  QTest::keyClick(FormHistory, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(Bar("Edycja1")->menu()->isVisible());
}

TEST(MenuTree, ZakonczClosesTheMainWindow) {
  ASSERT_TRUE(FormHome->isVisible());
  // Triggering the item hides the main window; any test after this one runs with it hidden.
  Bar("Zakocz1")->trigger();
  EXPECT_FALSE(FormHome->isVisible());
}

}  // namespace
}  // namespace rv
