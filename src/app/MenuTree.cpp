/*
 * Builds the main menu bar and the hand menu from flat declaration tables, links their items to
 * named commands, and owns the program-wide menu keys. Each table row has a depth, and BuildTree
 * turns the depths into nesting. It also stamps every action with dynamic properties that later
 * calls read back: the command, the wanted enabled state, the document flag, the shortcut text and
 * the owning tree. ConnectCommand registers a command's function, and SetEnabled enables an item
 * only when it is wanted and its command is connected. Keys gathered while the bar is built are
 * dispatched through QShortcuts by DispatchKey, and MenuKeysFromOtherWindows passes Alt and
 * Alt+letter from the document window and palettes on to the bar.
 */
#include "app/MenuTree.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QWidget>

namespace rv {

namespace {

// The enabled state asked for, kept apart from the action's real state so that ConnectCommand can
// apply it once the command exists.
constexpr const char* kWanted = "rvWanted";
constexpr const char* kCommand = "rvCommand";
// Marks the items that EnableDocumentMenus turns on.
constexpr const char* kDocument = "rvDocument";
// The native text of the item's key, reused by SetCaption to keep the shortcut column.
constexpr const char* kShortcutText = "rvShortcutText";

// A submenu row has no key and no command; BuildTree reads the field order depth, name, caption,
// key, enabled, submenu, command, document.
MenuItemDecl Sub(int depth, const char* name, const char* caption, bool enabled, bool doc = false) {
  return {depth, name, caption, "", enabled, true, nullptr, doc};
}
MenuItemDecl Item(int depth, const char* name, const char* caption, const char* key, bool enabled,
                  const char* command, bool doc = false) {
  return {depth, name, caption, key, enabled, false, command, doc};
}
// A null name is what BuildTree treats as a separator; the "-" caption is never read.
MenuItemDecl Sep(int depth) { return {depth, nullptr, "-", "", true, false, nullptr, false}; }

}  // namespace

// Each row's depth may be at most one more than the depth of the nearest submenu row above it.
// When two rows share a key, as Ctrl+Alt+D does here, the first row in table order owns it.
const QList<MenuItemDecl>& MainMenuDecl() {
  static const QList<MenuItemDecl> decl = {
      Sub(0, "Plik1", "&Plik", true),
      Item(1, "Nowy1", "&Nowy...", "Ctrl+Shift+N", true, "NewPicture"),
      Item(1, "Otwrz1", "&Otwórz...", "Ctrl+O", true, "OpenPicture"),
      Item(1, "Zapisz1", "&Zapisz...", "Ctrl+S", false, "SavePicture", true),
      Sep(1),
      Item(1, "Zakocz1", "Za&kończ", "Ctrl+Q", true, "Close"),
      Sub(0, "Edycja1", "&Edycja", true, true),
      Item(1, "cofnij2", "&Cofnij", "Ctrl+Alt+Z", false, "ToggleUndo", true),
      Item(1, "Cofnij1", "Do &tyłu", "Ctrl+Z", false, "StepBack", true),
      Item(1, "Ponw1", "Do p&rzodu", "Ctrl+Y", false, "StepForward", true),
      Sep(1),
      Item(1, "Kopiuj1", "&Kopiuj", "Ctrl+C", false, "CopyPicture", true),
      Item(1, "Wklej1", "&Wklej", "Ctrl+V", true, "PastePicture"),
      Sep(1),
      Item(1, "Usupozycjwhistorii1", "&Usuń pozycję w historii", "", false, "DeleteHistoryEntry", true),
      Item(1, "Wyczy1", "W&yczyść historię", "", false, "ClearHistory", true),
      Sep(1),
      Item(1, "Dodajdokamienimilowych1", "&Dodaj do kamieni milowych", "Ctrl+M", false, "AddMilestone", true),
      Sub(0, "Zaznaczenie1", "&Zaznaczenie", false, true),
      Item(1, "Zaznaczwszystko1", "Zaznacz &wszystko", "Ctrl+A", true, "SelectAll"),
      Item(1, "Zaznaczodwrotno1", "Zaznacz &odwrotność", "Ctrl+Alt+I", false, "InvertSelection"),
      Sep(1),
      Item(1, "Wtapianie1", "W&tapianie...", "Ctrl+Alt+D", true, "TFormFeather"),
      Item(1, "Wypenij1", "Wy&pełnij...", "Shift+F5", true, "TFormFill"),
      Item(1, "Gradientpoziomy1", "&Gradient poziomy...", "", true, "TFormGradientWidth"),
      Item(1, "Gradientpromienisty1", "Gradient p&romienisty...", "", true, "TFormGradientPoint"),
      Sub(0, "Obrazek1", "&Obrazek", false, true),
      Sub(1, "Obracanie1", "&Obracanie", true),
      Item(2, "N1801", "Odbicie &horyzontalne", "Ctrl+E", true, "FlipHorizontal"),
      Item(2, "Odbiciewertyklane1", "Odbicie &wertyklane", "Ctrl+D", true, "FlipVertical"),
      Item(2, "Wprawo1", "W &prawo", "Ctrl+K", true, "RotateRight"),
      Item(2, "Wlewo1", "W &lewo", "Ctrl+L", true, "RotateLeft"),
      Item(2, "Penyobrt1", "Pełny o&brót", "Ctrl+R", true, "RotateFull"),
      Item(1, "Zmierozmiar1", "&Zmień rozmiar...", "Ctrl+H", true, "TFormChangeSize"),
      Sep(1),
      Item(1, "Rozciganie1", "&Rozciąganie histogramu...", "", true, "TFormExtension"),
      Item(1, "Wyrwnanie1", "&Wyrównanie histogramu...", "", true, "TFormAligment"),
      Sub(0, "Filtryproste1", "&Filtry proste", false, true),
      Item(1, "Skalasz1", "&Skala szarości...", "Ctrl+Alt+G", true, "TFormGrayFilter"),
      Item(1, "Rozja1", "&Rozjaśnienie...", "Ctrl+Alt+L", true, "TFormLight"),
      Item(1, "Przyciemnienie1", "Przy&ciemnienie...", "Ctrl+Alt+D", true, "TFormDark"),
      Item(1, "Kontrast1", "&Kontrast...", "Ctrl+Alt+C", true, "TFormContrast"),
      Item(1, "Balanskolorw1", "&Balans kolorów...", "Ctrl+Alt+B", true, "TFormBalanceColor"),
      Sep(1),
      Item(1, "Nasycenie1", "&Nasycenie...", "Ctrl+Alt+S", true, "TFormSaturaton"),
      Item(1, "Gamma1", "&Gamma...", "Ctrl+Alt+H", true, "TFormGamma"),
      Item(1, "Ekspozycja1", "&Ekspozycja...", "Ctrl+Alt+E", true, "TFormExposure"),
      Sep(1),
      Item(1, "Negatyw1", "Nega&tyw...", "Ctrl+Alt+N", true, "TFormNegativ"),
      Item(1, "Progowanie1", "&Progowanie...", "Ctrl+Alt+P", true, "TFormHold"),
      Item(1, "Pasteryzacja1", "P&asteryzacja...", "Ctrl+Alt+O", true, "TFormPosterize"),
      Sub(0, "Efektyspecjalne1", "Efekty &specjalne", false, true),
      Item(1, "Sepia1", "&Sepia...", "Ctrl+Alt+A", true, "TFormSepia"),
      Item(1, "Dodajsiarczysto1", "&Inteligentne wyostrzenie...", "Ctrl+Alt+F", true, "TFormSulfur"),
      Item(1, "Dodajszum1", "&Dodaj szum...", "Ctrl+Alt+G", true, "TFormNoise"),
      Item(1, "Mozaika1", "&Mozaika...", "Ctrl+Alt+M", true, "TFormMozaic"),
      Item(1, "Patchowrk1", "&Patchwork...", "", true, "TFormPatchwork"),
      Sep(1),
      Item(1, "Rastrowanie1", "&Rastrowanie...", "Ctrl+Alt+I", true, "TFormScreening"),
      Item(1, "Wiatr1", "&Wiatr...", "Ctrl+Alt+J", true, "TFormWind"),
      Item(1, "Dyfuzja1", "D&yfuzja...", "Ctrl+Alt+K", true, "TFormDif"),
      Item(1, "Mokrypapier1", "Mo&kry papier...", "Ctrl+Alt+Q", true, "TFormWetPaper"),
      Sep(1),
      Item(1, "Winieta1", "Wi&nieta...", "Ctrl+Alt+R", true, "TFormVignette"),
      Item(1, "Barwa1", "&Barwa...", "Ctrl+Alt+T", true, "TFormHue"),
      Item(1, "Falowanie1", "&Falowanie...", "Ctrl+Alt+U", true, "TFormHeave"),
      Sub(0, "TeksturyObrazki1", "&Tekstury / Obrazki", false, true),
      Item(1, "Nakadanieobrazka1", "Nakładanie &obrazka...", "Ctrl+Alt+V", true, "TFormImposition"),
      Item(1, "Nakadanietekstury1", "Nakładanie &tekstury...", "Ctrl+Alt+W", true, "TFormTexture"),
      Item(1, "Przesunicie1", "&Przesunięcie...", "Ctrl+Alt+X", true, "TFormShift"),
      Item(1, "fragmentacja1", "&Fragmentacja...", "Ctrl+Alt+Y", true, "TFormFrag"),
      Item(1, "Rozbicie1", "&Rozbicie...", "Ctrl+Alt+Z", true, "TFormBreak"),
      Sep(1),
      Item(1, "Nawarstw1", "Nałóż &warstwę...", "Ctrl+B", true, "TFormLayer"),
      Item(1, "Anaglif1", "&Anaglif...", "Ctrl+F", true, "TFormAnalg"),
      Sub(0, "Filtrymacierzowe1", "Filtry &macierzowe", false, true),
      Item(1, "minimalizuj1", "M&inimalizuj...", "Ctrl+G", true, "TFormMin"),
      Item(1, "Maksymalizuj1", "Ma&ksymalizuj...", "Ctrl+I", true, "TFormMax"),
      Item(1, "mediana1", "M&ediana", "Ctrl+J", true, "TFormMedian"),
      Item(1, "Rozmycie1", "&Rozmycie...", "Ctrl+N", true, "TFormBlurFilter"),
      Sub(0, "Korekcja1", "&Korekta", false, true),
      Item(1, "Korekcjacieni1", "&Korekcja cieni / świateł...", "Ctrl+T", true, "TFormShadow"),
      Item(1, "Ususzum1", "&Usuń szum...", "Ctrl+U", true, "TFormDeleteNoise"),
      Item(1, "Wyrwnaniehoryzontalne1", "Wyrównanie &horyzontalne...", "Ctrl+P", true, "TFormHeight"),
      Item(1, "Wyrwnaniehoryzontu1", "Wyrównanie &wertykalne...", "Ctrl+W", true, "TFormWidth"),
      Item(1, "Kolorselektywny1", "Kolor &selektywny...", "Ctrl+X", true, "TFormSelective"),
      Sub(0, "Krawdzie1", "K&rawędzie", false, true),
      Item(1, "Wykrywaniekrawdzi1", "&Wykrywanie krawędzi...", "", true, "TFormEdges"),
      Item(1, "Gradientowewykrywaniakrawdzi1", "&Gradientowe wykrywania krawędzi...", "", true, "TFormEdgesGradient"),
      Item(1, "Filtruwypuklajcy1", "Filtr &uwypuklający...", "", true, "TFormDomed"),
      Item(1, "WykrywanieLaplace1", "Wykrywanie &Laplace...", "", true, "TFormLaplace"),
      Item(1, "Filtrykonturowe1", "Filtry &konturowe...", "", true, "TFormContours"),
      Item(1, "Prostewyostrzenie1", "&Proste wyostrzenie...", "", true, "TFormHP"),
      Sub(0, "Informacje1", "&Informacje", true),
      Item(1, "Oautorze1", "&Ekran powitalny", "F1", true, "ShowWelcome"),
  };
  return decl;
}

// Built without shortcuts, so no row's key is read; the last row is a plain item at depth 0,
// placed directly on the hand menu.
const QList<MenuItemDecl>& HandMenuDecl() {
  static const QList<MenuItemDecl> decl = {
      Sub(0, "HandOpcje", "&Opcje główne", true),
      Item(1, "HandNowy", "&Nowy...", "", true, "NewPicture"),
      Item(1, "HandOtwrz", "&Otwórz", "", true, "OpenPicture"),
      Item(1, "HandZapisz", "&Zapisz", "", false, "SavePicture", true),
      Sep(1),
      Item(1, "HandKopiuj", "&Kopiuj", "", false, "CopyPicture", true),
      Item(1, "HandWklej", "&Wklej", "", true, "PastePicture"),
      Sep(1),
      Item(1, "HandZamknij", "Za&mknij", "", true, "Close"),
      Sub(0, "HandHistoria", "&Historia", false, true),
      Item(1, "HandCofnij", "&Cofnij", "", false, "ToggleUndo", true),
      Item(1, "HandDoTylu", "Do &tyłu", "", false, "StepBack", true),
      Item(1, "HandDoPrzodu", "Do p&rzodu", "", false, "StepForward", true),
      Sep(1),
      Item(1, "HandUsun", "&Usuń pozycję w historii", "", false, "DeleteHistoryEntry", true),
      Item(1, "HandWyczysc", "W&yczyść historię", "", false, "ClearHistory", true),
      Sep(1),
      Item(1, "HandKamien", "&Dodaj do kamieni milowych", "", false, "AddMilestone", true),
      Sub(0, "HandZaznaczenie", "&Zaznaczenie", false, true),
      Item(1, "HandZaznaczWszystko", "Zaznacz &wszystko", "", false, "SelectAll", true),
      Item(1, "HandZaznaczOdwrotnosc", "Zaznacz &odwrotność", "", false, "InvertSelection"),
      Sep(1),
      Item(1, "HandWtapianie", "W&tapianie...", "", false, "TFormFeather", true),
      Item(1, "HandWypelnij", "Wy&pełnij...", "", false, "TFormFill", true),
      Item(1, "HandGradientPoziomy", "&Gradient poziomy...", "", true, "TFormGradientWidth"),
      Item(1, "HandGradientPromienisty", "Gradient p&romienisty...", "", true, "TFormGradientPoint"),
      Sub(0, "HandObrazek", "O&brazek", false, true),
      Sub(1, "HandObracanie", "&Obracanie", true),
      Item(2, "HandOdbicieHoryzontalne", "Odbicie &horyzontalne", "", true, "FlipHorizontal"),
      Item(2, "HandOdbicieWertykalne", "Odbicie &wertykalne", "", true, "FlipVertical"),
      Item(2, "HandWPrawo", "W &prawo", "", true, "RotateRight"),
      Item(2, "HandWLewo", "W &lewo", "", true, "RotateLeft"),
      Item(2, "HandPelnyObrot", "Pełny o&brót", "", true, "RotateFull"),
      Item(1, "HandZmienRozmiar", "&Zmień rozmiar...", "", true, "TFormChangeSize"),
      Sep(1),
      Item(1, "HandRozciaganie", "&Rozciąganie histogramu...", "", true, "TFormExtension"),
      Item(1, "HandWyrownanie", "&Wyrównanie histogramu...", "", true, "TFormAligment"),
      Sub(0, "HandFiltryProste", "&Filtry proste", false, true),
      Item(1, "HandSkalaSzarosci", "&Skala szarości", "", true, "TFormGrayFilter"),
      Item(1, "HandRozjasnienie", "&Rozjaśnienie...", "", true, "TFormLight"),
      Item(1, "HandPrzyciemnienie", "Przy&ciemnienie...", "", true, "TFormDark"),
      Item(1, "HandKontrast", "&Kontrast...", "", true, "TFormContrast"),
      Item(1, "HandBalansKolorow", "&Balans kolorów...", "", true, "TFormBalanceColor"),
      Sep(1),
      Item(1, "HandNasycenie", "&Nasycenie...", "", true, "TFormSaturaton"),
      Item(1, "HandGamma", "&Gamma...", "", true, "TFormGamma"),
      Item(1, "HandEkspozycja", "&Ekspozycja...", "", true, "TFormExposure"),
      Sep(1),
      Item(1, "HandNegatyw", "Nega&tyw...", "", true, "TFormNegativ"),
      Item(1, "HandProgowanie", "&Progowanie...", "", true, "TFormHold"),
      Item(1, "HandPasteryzacja", "P&asteryzacja...", "", true, "TFormPosterize"),
      Sub(0, "HandEfektySpecjalne", "Efekty &specjalne", false, true),
      Item(1, "HandSepia", "&Sepia...", "", true, "TFormSepia"),
      Item(1, "HandWyostrzenie", "&Inteligentne wyostrzenie...", "", true, "TFormSulfur"),
      Item(1, "HandDodajSzum", "&Dodaj szum...", "", true, "TFormNoise"),
      Item(1, "HandMozaika", "&Mozaika...", "", true, "TFormMozaic"),
      Item(1, "HandPatchwork", "&Patchwork...", "", true, "TFormPatchwork"),
      Sep(1),
      Item(1, "HandRastrowanie", "&Rastrowanie...", "", true, "TFormScreening"),
      Item(1, "HandWiatr", "&Wiatr...", "", true, "TFormWind"),
      Item(1, "HandDyfuzja", "D&yfuzja...", "", true, "TFormDif"),
      Item(1, "HandMokryPapier", "Mo&kry papier...", "", true, "TFormWetPaper"),
      Sep(1),
      Item(1, "HandWinieta", "Wi&nieta...", "", true, "TFormVignette"),
      Item(1, "HandBarwa", "&Barwa...", "", true, "TFormHue"),
      Item(1, "HandFalowanie", "&Falowanie...", "", true, "TFormHeave"),
      Sub(0, "HandTekstury", "&Tekstury / Obrazki", false, true),
      Item(1, "HandNakladanieObrazka", "Nakładanie &obrazka...", "", true, "TFormImposition"),
      Item(1, "HandNakladanieTekstury", "Nakładanie &tekstury...", "", true, "TFormTexture"),
      Item(1, "HandPrzesuniecie", "&Przesunięcie...", "", true, "TFormShift"),
      Item(1, "HandFragmentacja", "&Fragmentacja...", "", true, "TFormFrag"),
      Item(1, "HandRozbicie", "&Rozbicie...", "", true, "TFormBreak"),
      Sep(1),
      Item(1, "HandWarstwa", "Nałóż &warstwę...", "", true, "TFormLayer"),
      Item(1, "HandAnaglif", "&Anaglif...", "", true, "TFormAnalg"),
      Sub(0, "HandFiltryMacierzowe", "Filtry &macierzowe", false, true),
      Item(1, "HandMinimalizuj", "M&inimalizuj...", "", true, "TFormMin"),
      Item(1, "HandMaksymalizuj", "Ma&ksymalizuj...", "", true, "TFormMax"),
      Item(1, "HandMediana", "M&ediana...", "", true, "TFormMedian"),
      Item(1, "HandRozmycie", "&Rozmycie...", "", true, "TFormBlurFilter"),
      Sub(0, "HandKorekta", "&Korekta", false, true),
      Item(1, "HandKorekcjaCieni", "&Korekcja cieni / świateł...", "", true, "TFormShadow"),
      Item(1, "HandUsunSzum", "&Usuń szum...", "", true, "TFormDeleteNoise"),
      Item(1, "HandWyrownanieHoryzontalne", "Wyrównywanie &horyzontalne...", "", true, "TFormHeight"),
      Item(1, "HandWyrownanieWertykalne", "Wyrównanie &wertykalne...", "", true, "TFormWidth"),
      Item(1, "HandKolorSelektywny", "Kolor &selektywny...", "", true, "TFormSelective"),
      Sub(0, "HandKrawedzie", "K&rawędzie", false, true),
      Item(1, "HandWykrywanieKrawedzi", "&Wykrywanie krawędzi...", "", true, "TFormEdges"),
      Item(1, "HandGradientoweKrawedzie", "&Gradientowe wykrywanie krawędzi...", "", true, "TFormEdgesGradient"),
      Item(1, "HandUwypuklajacy", "Filtr &uwypuklający...", "", true, "TFormDomed"),
      Item(1, "HandLaplace", "Wykrywanie &Lapalce...", "", true, "TFormLaplace"),
      Item(1, "HandKonturowe", "Filtry &konturowe...", "", true, "TFormContours"),
      Item(1, "HandProsteWyostrzanie", "&Proste wyostrzanie...", "", true, "TFormHP"),
      Item(0, "HandInformacje", "&Informacje", "", true, "ShowWelcome"),
  };
  return decl;
}

void MenuTree::BuildTree(const QList<MenuItemDecl>& decl, QWidget* root, QHash<QString, QAction*>& names,
                         QList<QAction*>& order, bool withShortcuts) {
  // parents[i] is the widget that rows of depth i go into; index 0 is the root.
  QList<QWidget*> parents{root};
  for (const MenuItemDecl& d : decl) {
    // Cutting the list drops deeper menus when a shallower row follows. For example, Obrazek1
    // pushes its menu at index 1 and Obracanie1 pushes its menu at index 2; then Zmierozmiar1 at
    // depth 1 cuts the list back to two entries and lands in Obrazek again.
    parents.resize(d.Depth + 1);
    QWidget* parent = parents.back();
    if (!d.Name) {
      // A separator row must sit at depth 1 or deeper, where the parent is a QMenu.
      static_cast<QMenu*>(parent)->addSeparator();
      continue;
    }
    const QString caption = QString::fromUtf8(d.Caption);
    QAction* action = nullptr;
    if (d.Submenu) {
      auto* menu = new QMenu(caption, parent);
      menu->setObjectName(QString::fromUtf8(d.Name));
      // The submenu is represented in its parent by its own menuAction, so disabling that action
      // greys the whole submenu.
      action = menu->menuAction();
      parent->addAction(action);
      // Pushed after the resize, so the rows of the next depth go into this menu.
      parents.push_back(menu);
    } else {
      action = new QAction(caption, parent);
      parent->addAction(action);
      const QString command = QString::fromUtf8(d.Command);
      action->setProperty(kCommand, command);
      // The command name is looked up only when the item is triggered, so connecting the command
      // after building is enough; until then Run returns false.
      QObject::connect(action, &QAction::triggered, action, [this, command] { Run(command); });
    }
    action->setObjectName(QString::fromUtf8(d.Name));
    // Lets the static SetEnabled find the tree that owns the item.
    action->setProperty("rvTree", QVariant::fromValue<void*>(this));
    action->setProperty(kDocument, d.DocumentMenu);
    const QString key = QString::fromUtf8(d.Shortcut);
    if (withShortcuts && !key.isEmpty()) {
      const QKeySequence seq(key, QKeySequence::PortableText);
      // The key is shown in the menu's shortcut column; the window dispatches
      // it (see DispatchKey), so that a shared key has one owner.
      action->setProperty(kShortcutText, seq.toString(QKeySequence::NativeText));
      // The key appears only in the caption's tab column; no QAction shortcut is set, so Qt does
      // not also dispatch it from the menu.
      action->setText(caption + QLatin1Char('\t') + seq.toString(QKeySequence::NativeText));
      bool taken = false;
      // A key already in keys_ keeps its first owner. Ctrl+Alt+D goes to Wtapianie1, while
      // Przyciemnienie1 only shows it.
      for (const auto& k : keys_) taken = taken || k.first == seq;
      if (!taken) keys_.append({seq, action});
    }
    // Called while the item's command may not be connected yet: then the item stays disabled, but
    // its wanted state is stored for ConnectCommand.
    SetEnabled(action, d.EnabledAtStart);
    names.insert(action->objectName(), action);
    order.append(action);
  }
}

// With withShortcuts false, hand items never add to keys_, so the bar's items own every key.
void MenuTree::BuildHand(QMenu* hand) { BuildTree(HandMenuDecl(), hand, hand_, handOrder_, false); }

// BuildTree fills keys_ first; only then are the QShortcuts made, one for each owned key.
void MenuTree::BuildBar(QWidget* window, QMenuBar* bar) {
  window_ = window;
  barWidget_ = bar;
  BuildTree(MainMenuDecl(), bar, bar_, barOrder_, true);
  for (const auto& k : keys_) {
    auto* sc = new QShortcut(k.first, window);
    // Application-wide, so the keys also work while the document window or a palette is active.
    sc->setContext(Qt::ApplicationShortcut);
    const QKeySequence key = k.first;
    QObject::connect(sc, &QShortcut::activated, window, [this, key] { DispatchKey(key); });
    // An ambiguous match is dispatched the same way, so the tree's owner of the key still runs
    // when another shortcut in the program uses it.
    QObject::connect(sc, &QShortcut::activatedAmbiguously, window, [this, key] { DispatchKey(key); });
    shortcuts_.append(sc);
  }
  // F10 opens the menu bar at its first menu, from the main window and its palettes.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), window);
  f10->setObjectName(QStringLiteral("MenuBarKey"));
  // Application-wide, like the menu keys, so F10 also works from the other windows.
  f10->setContext(Qt::ApplicationShortcut);
  QObject::connect(f10, &QShortcut::activated, window, [this] { OpenBar(); });
  // The menu bar's own letters work while the main window is active; the
  // document window and the palettes, which take the focus under the
  // pointer, pass Alt and Alt+letter on to it.
  qApp->installEventFilter(new MenuKeysFromOtherWindows(this, window));
}

// With no title, it opens the first title that is enabled, visible and not a separator; with a
// title, only that one. It refuses while a modal window is up or the bar is hidden or disabled,
// and it activates the main window first so that the bar gets the keys.
bool MenuTree::OpenBar(QAction* title) {
  auto* bar = qobject_cast<QMenuBar*>(barWidget_);
  if (!bar || !bar->isEnabled() || !bar->isVisible() || QApplication::activeModalWidget()) return false;
  for (QAction* a : bar->actions())
    if ((!title || a == title) && a->isEnabled() && a->isVisible() && !a->isSeparator()) {
      window_->activateWindow();
      bar->setActiveAction(a);
      return true;
    }
  return false;
}

// Matches an Alt+letter against each title's & mark: "&Edycja" gives Alt+E and "K&rawędzie" gives
// Alt+R. The first match in bar order wins.
QAction* MenuTree::TitleFor(const QKeySequence& mnemonic) const {
  if (!barWidget_) return nullptr;
  for (QAction* a : barWidget_->actions())
    if (!a->isSeparator() && QKeySequence::mnemonic(a->text()) == mnemonic) return a;
  return nullptr;
}

MenuKeysFromOtherWindows::MenuKeysFromOtherWindows(MenuTree* tree, QWidget* main)
    : QObject(main), tree_(tree), main_(main) {}

// True only for a widget in a top-level window whose parent chain reaches the main window, and
// which is not the main window, a dialog or a menu; false while a modal or popup widget is active.
bool MenuKeysFromOtherWindows::FromOtherWindow(QObject* receiver) const {
  auto* w = qobject_cast<QWidget*>(receiver);
  if (!w || QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
  QWidget* window = w->window();
  if (window == main_ || qobject_cast<QDialog*>(window) || qobject_cast<QMenu*>(window)) return false;
  // One of the program's own windows: the document window or a palette.
  for (QWidget* p = window->parentWidget(); p; p = p->parentWidget())
    if (p == main_) return true;
  return false;
}

bool MenuKeysFromOtherWindows::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!FromOtherWindow(watched)) {
        // A key in any other window cancels a pending Alt, so its later release does not open the
        // bar.
        altAlone_ = false;
        break;
      }
      // The keypad flag is dropped so that it does not stop the modifier comparisons below from
      // matching.
      const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
      if (key->key() == Qt::Key_Alt) {
        // Alt pressed with no other modifier; the modifiers may show Alt or nothing, and either
        // counts.
        altAlone_ = mods == Qt::AltModifier || mods == Qt::NoModifier;
        break;
      }
      altAlone_ = false;
      if (mods == Qt::AltModifier && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
        // ALT joined with the letter gives the same sequence that QKeySequence::mnemonic returns
        // for a title.
        QAction* title = tree_->TitleFor(QKeySequence(Qt::ALT | Qt::Key(key->key())));
        // The event is consumed only when a title opened; otherwise the letter reaches the focused
        // widget.
        if (title && tree_->OpenBar(title)) return true;
      }
      break;
    }
    case QEvent::KeyRelease:
      // Alt released with no other key, click, wheel or focus change since its press opens the bar
      // at its first title.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && altAlone_ && FromOtherWindow(watched)) {
        altAlone_ = false;
        tree_->OpenBar();
        return true;
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::FocusOut:
    // Any of these in between cancels the pending Alt.
    case QEvent::WindowDeactivate: altAlone_ = false; break;
    default: break;
  }
  return false;
}

// Bar items come first; a command can have one item in each menu.
QList<QAction*> MenuTree::ItemsFor(const QString& command) const {
  QList<QAction*> out;
  for (QAction* a : barOrder_ + handOrder_)
    if (a->property(kCommand).toString() == command) out.append(a);
  return out;
}

// Registering reapplies each item's wanted state now that the command exists, and returns how many
// items it reached: "CopyPicture" gives 2 (Kopiuj1 and HandKopiuj). Registering the same name
// again replaces the function.
int MenuTree::ConnectCommand(const QString& command, std::function<void()> run) {
  commands_.insert(command, std::move(run));
  const QList<QAction*> items = ItemsFor(command);
  for (QAction* a : items) SetEnabled(a, a->property(kWanted).toBool());
  return static_cast<int>(items.size());
}

bool MenuTree::Run(const QString& command) const {
  const auto it = commands_.find(command);
  // An empty function counts as not connected, just like a missing name.
  if (it == commands_.end() || !*it) return false;
  (*it)();
  return true;
}

// The wanted state is stored before anything else, so it survives while the command is missing.
// Items without a command, such as submenus, depend on it alone.
void MenuTree::SetEnabled(QAction* item, bool enabled) {
  item->setProperty(kWanted, enabled);
  const QVariant command = item->property(kCommand);
  bool available = true;
  if (command.isValid()) {
    // The tree that built the item knows which commands are connected.
    auto* tree = static_cast<const MenuTree*>(item->property("rvTree").value<void*>());
    // An item with no owning tree stays disabled.
    available = tree ? tree->IsConnected(command.toString()) : false;
  }
  item->setEnabled(enabled && available);
}

// Example: "Za&kończ\tCtrl+Q" loses the tab part and then its & mark, giving "Zakończ".
QString MenuTree::Caption(const QAction* item) {
  const QString t = item->text();
  const int tab = t.indexOf(QLatin1Char('\t'));
  return PlainCaption(tab < 0 ? t : t.left(tab));
}

// Example: "A&&B" gives "A&B", and "&Plik" gives "Plik".
QString MenuTree::PlainCaption(const QString& caption) {
  QString out;
  out.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&')) {
      // "&&" is an ampersand shown; a single one marks the next letter.
      if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
      continue;
    }
    out += caption[i];
  }
  return out;
}

// Keeps the shortcut column after a caption change; the new caption carries its own & marks.
void MenuTree::SetCaption(QAction* item, const QString& caption) {
  const QString key = item->property(kShortcutText).toString();
  item->setText(key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
}

// Empty for an item that owns no key, including a row whose key was taken by an earlier row.
QKeySequence MenuTree::WorkingShortcut(const QAction* item) const {
  for (const auto& k : keys_)
    if (k.second == item) return k.first;
  return {};
}

// Walks from the item up through each enclosing submenu's action to the bar, and any disabled
// level makes the result false. For example, Odbicie horyzontalne is off while the Obrazek title
// is off, even though its own action is enabled.
bool MenuTree::EffectivelyEnabled(const QAction* item) const {
  if (barWidget_ && !barWidget_->isEnabled()) return false;
  const QAction* a = item;
  while (a) {
    if (!a->isEnabled()) return false;
    const QObject* parent = a->parent();
    // A plain item's parent is its menu; a submenu's action belongs to the
    // submenu, whose parent widget is the menu above it.
    const auto* menu = qobject_cast<const QMenu*>(parent);
    // The item is a plain entry of this menu, so the next level to check is the menu's own action.
    if (menu && menu->menuAction() != a) {
      a = menu->menuAction();
      continue;
    }
    // A top-level submenu's parent is the bar, not a QMenu, so the walk ends there.
    if (menu) menu = qobject_cast<const QMenu*>(menu->parent());
    a = menu ? menu->menuAction() : nullptr;
  }
  return true;
}

// Keys in keys_ are unique, so the first match decides. A disabled owner, or a modal window,
// swallows nothing: false is returned and nothing runs.
bool MenuTree::DispatchKey(const QKeySequence& key) {
  if (QApplication::activeModalWidget()) return false;
  for (const auto& k : keys_) {
    if (k.first != key) continue;
    if (!EffectivelyEnabled(k.second)) return false;
    k.second->trigger();
    return true;
  }
  return false;
}

// Sets the wanted state of every document-flagged item in both menus; items whose command is not
// connected still stay off.
void MenuTree::EnableDocumentMenus() {
  for (QAction* a : barOrder_ + handOrder_)
    if (a->property(kDocument).toBool()) SetEnabled(a, true);
}

}  // namespace rv
