/*
 * Keeps the picture's history as a list of entries, each a stored whole-picture state with its own
 * row in the palette, plus one index marking the current state. AppendEntry stores a new picture
 * sharing tiles with the current and newest entries, builds its row and makes it current.
 * RestoreHistoryEntry writes an entry's picture back into the display and the document, and resets
 * zoom, mask and selection when the file or size differs. Undo, stepping, deleting and clearing
 * all move the current index and then restore through RestoreHistoryEntry. Rows hold no index, so
 * a pressed or hovered row is found by searching Entries for its pointer.
 */
#include "history/UnitHistory.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QWheelEvent>

#include <exception>

#include "app/MenuTree.h"
#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "history/UnitMileStone.h"
#include "tools/UnitTools.h"
#include "ui/ImageControl.h"
#include "ui/RowList.h"
#include "ui/Windows.h"

namespace rv {

// Set by the constructor; other windows reach the palette through it.
TFormHistory* FormHistory = nullptr;

// The active palette's highlight colour marks the current row in both palettes.
QColor CurrentRowColor() { return QApplication::palette().color(QPalette::Active, QPalette::Highlight); }
// The classic inactive-caption blue grey: lighter than the rows, darker than
// the highlight.
QColor HoverRowColor() { return QColor(0xBF, 0xCD, 0xDB); }

TFormHistory::TFormHistory(QWidget* parent)
    : QWidget(parent), BoxHistory(nullptr), PanelHistory(new QFrame(this)), MenuHistory(new QMenu(this)) {
  // The global instance is reachable while the window builds itself.
  FormHistory = this;
  setObjectName(QStringLiteral("FormHistory"));
  setWindowTitle(QStringLiteral("Historia"));
  ui::MakeToolWindow(this);
  setFixedSize(218, 100);
  PanelHistory->setObjectName(QStringLiteral("PanelHistory"));
  PanelHistory->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PanelHistory->setGeometry(0, 0, 218, 100);
  PanelHistory->setMouseTracking(true);
  // The filter lets a pointer move over the panel, outside any row, clear the hover colour.
  PanelHistory->installEventFilter(this);
  BoxHistory = new ui::RowList(PanelHistory);
  BoxHistory->setObjectName(QStringLiteral("BoxHistory"));
  BoxHistory->setGeometry(2, 2, 215, 98 - 2);
  ui::GiveFocusOnHover(BoxHistory->Content());
  ui::GiveFocusOnHover(BoxHistory->viewport());

  MenuHistory->setObjectName(QStringLiteral("MenuHistory"));
  QAction* del = MenuHistory->addAction(QStringLiteral("Usuń pozycję"));
  del->setObjectName(QStringLiteral("Usupozycj1"));
  connect(del, &QAction::triggered, this, &TFormHistory::DeleteHistoryEntry);
  QAction* clear = MenuHistory->addAction(QStringLiteral("Wyczyść wszystko"));
  clear->setObjectName(QStringLiteral("Wyczywszystko1"));
  connect(clear, &QAction::triggered, this, &TFormHistory::ClearHistory);
  MenuHistory->addSeparator();
  QAction* mil = MenuHistory->addAction(QStringLiteral("Dodaj do kamieni milowych"));
  mil->setObjectName(QStringLiteral("Dodajdokamieni1"));
  // The milestone is made by the home window's command, not by this palette.
  connect(mil, &QAction::triggered, this, [] { FormHome->AddMilestoneCommand(); });

  // Placing relative to the home window needs that window to exist; otherwise the default position
  // stays.
  if (FormHome) ui::PlaceRightAligned(this, FormHome->width(), 290);
  ui::EnableSnapToWorkArea(this);
}

// Each row shows a 20×20 thumbnail of the entry's stored picture and its title. The handlers
// capture the row pointer, not an index, so they still work after deletions shift positions;
// IndexOf finds the position on each event.
ui::ListRow* TFormHistory::MakeRow(const CHistory& entry) {
  auto* row = new ui::ListRow(entry.Thumb->Thumbnail(20, 20), entry.Title);
  // Stops context-menu events, so on a right press the menu comes only from RowPressed.
  row->setContextMenuPolicy(Qt::PreventContextMenu);
  connect(row, &ui::ListRow::Pressed, this, [this, row](Qt::MouseButton b) { RowPressed(row, b); });
  connect(row, &ui::ListRow::Hovered, this, [this, row] {
    ui::FocusWindow(this);
    HoverHistoryRow(IndexOf(row));
  });
  connect(row, &ui::ListRow::LabelLeft, this, &TFormHistory::ResetHistoryRows);
  return row;
}

// Linear search by pointer; -1 when no entry owns the row, which ColourRows treats as no hover.
int TFormHistory::IndexOf(const ui::ListRow* row) const {
  for (int i = 0; i < Count(); ++i)
    if (Entries[i].RowBox == row) return i;
  return -1;
}

// Replaces every entry's row with a new one and hands the whole list to BoxHistory. Titles are
// kept as stored, so renumbering does not rename rows.
void TFormHistory::RebuildRows() {
  QList<ui::ListRow*> rows;
  for (CHistory& e : Entries) {
    delete e.RowBox;
    e.RowBox = MakeRow(e);
    rows.append(e.RowBox);
  }
  BoxHistory->SetRows(rows);
}

// No changed region is given, so StorePicture receives no region hint.
bool TFormHistory::AddHistoryEntry(const Bitmap& picture, const QString& label, int width, int height) {
  return AppendEntry(&picture, nullptr, label, width, height, nullptr);
}

// The rectangle is only a hint: AppendEntry passes it on only while inStep_ holds.
bool TFormHistory::AddHistoryEntry(const Bitmap& picture, const QString& label, int width, int height,
                                   const QRect& changed) {
  return AppendEntry(&picture, nullptr, label, width, height, &changed);
}

// The entry shares the given picture's tiles; nothing is stored anew.
bool TFormHistory::AddHistoryEntry(const StoredPicturePtr& stored, const QString& label, int width, int height) {
  return AppendEntry(nullptr, stored, label, width, height, nullptr);
}

// Null when the history is empty.
const StoredPicture* TFormHistory::CurrentPicture() const {
  const int c = CurrentHistoryIndex();
  return c >= 0 ? Entries[c].Thumb.get() : nullptr;
}

const StoredPicture* TFormHistory::NewestPicture() const { return Count() > 0 ? Entries.last().Thumb.get() : nullptr; }

// The entry is built completely before it is appended, so a throw leaves Entries untouched. The
// title keeps the number from creation: label "Line" as the fourth entry becomes "Line - nr: 3".
bool TFormHistory::AppendEntry(const Bitmap* picture, const StoredPicturePtr& stored, const QString& label,
                               int width, int height, const QRect* changed) {
  CHistory e;
  e.Index = Count();
  // The file name at recording time; a restore compares it to decide whether another picture is
  // coming back.
  e.FileName = FormImageHome ? FormImageHome->HomeImage.FileName : QString();
  e.Width = width;
  e.Height = height;
  e.Title = label + QStringLiteral(" - nr: ") + QString::number(e.Index);
  try {
    // A change usually starts from the current state; a new picture may
    // follow the newest one.
    if (stored) {
      e.Thumb = stored;
    } else {
      // QRect's right and bottom are inclusive, so one is added to get exclusive ends: a 5×3 rect
      // at (10,20) has right 14 and bottom 22, and it becomes the region 10,20 to 15,23.
      const PictureRegion region = changed ? PictureRegion{changed->left(), changed->top(), changed->right() + 1,
                                                           changed->bottom() + 1}
                                           : PictureRegion{};
      // The region goes only with inStep_, when the document is known to equal the current entry
      // plus the reported changes. Otherwise nothing is assumed unchanged.
      e.Thumb = StorePicture(*picture, {CurrentPicture(), NewestPicture()}, changed && inStep_ ? &region : nullptr);
    }
    e.RowBox = MakeRow(e);
    Entries.append(e);
  } catch (const std::exception&) {
    // Out of memory: the history and the document stay as they were; the
    // document now holds a change no entry knows of.
    delete e.RowBox;
    // After a failed record, the document no longer equals the current entry plus any region, so
    // the next record must not rely on one.
    inStep_ = false;
    ui::ShowMessage(this, QStringLiteral("Nie mogłem stworzyć nowej historii"));
    return false;
  }
  // A stored picture from outside is not yet what the document holds, so inStep_ stays false until
  // RestoreHistoryEntry finishes.
  inStep_ = stored == nullptr;
  QList<ui::ListRow*> rows;
  for (const CHistory& h : Entries) rows.append(h.RowBox);
  BoxHistory->SetRows(rows);
  // The new entry becomes current even when an earlier one was. Entries after that earlier one are
  // kept, not dropped.
  current_ = Count() - 1;
  ColourRows(-1);
  // Scrolls to the newest row, whose top is kListRowHeight × (Count − 1).
  BoxHistory->ScrollTo(ui::kListRowHeight * (Count() - 1));
  return true;
}

// current_ means nothing while Entries is empty, so -1 is returned then.
int TFormHistory::CurrentHistoryIndex() const { return Count() > 0 ? current_ : -1; }

// The current colour wins over the hover colour, and -1 means no hover. Only the current row gets
// white text.
void TFormHistory::ColourRows(int hover) {
  for (int i = 0; i < Count(); ++i) {
    ui::ListRow* r = Entries[i].RowBox;
    r->SetBackground(i == current_ ? CurrentRowColor() : i == hover ? HoverRowColor() : ui::PaletteGrey());
    r->SetTextColor(i == current_ ? Qt::white : Qt::black);
  }
}

void TFormHistory::HoverHistoryRow(int index) { ColourRows(index); }

void TFormHistory::ResetHistoryRows() { ColourRows(-1); }

// Out-of-range indices are ignored. An entry is "other" when its file name, width or height
// differs from the document's; only then are the mask freed and reallocated, the zoom reset, and
// the selection and tool reset.
void TFormHistory::RestoreHistoryEntry(int index) {
  if (index < 0 || index >= Count()) return;
  try {
    TFormImageHome* home = FormImageHome;
    CHomeImage& doc = home->HomeImage;
    const int w0 = doc.Width();
    const int h0 = doc.Height();
    const QString n0 = doc.FileName;
    // Taken before ApplyZoom and set back afterwards, so a restore keeps the view where it was.
    const QPoint scroll = home->ScrollPositions();
    const CHistory& e = Entries[index];
    const bool other = e.FileName != n0 || e.Width != w0 || e.Height != h0;
    // The entry's picture goes onto the display and into the document's three
    // pictures in one pass over its tiles; first of all, so that a picture of
    // another size that does not fit in memory leaves everything as it was.
    inStep_ = false;
    // One read fills the display's picture and the work, backup and snapshot images.
    Bitmap* outs[] = {&home->ObrazDlaUsera->EditPicture(), &doc.WorkImage, &doc.BackupImage, &doc.SnapshotImage};
    e.Thumb->ReadInto(outs);
    if (other) doc.FreeMask();
    current_ = index;
    ColourRows(-1);
    home->ObrazDlaUsera->update();
    doc.NamePicture(e.FileName);
    doc.FitDisplay(*home->ObrazDlaUsera);
    if (other) FormTools->ZoomPercent = 0;
    doc.StoreDisplaySize(*home->ObrazDlaUsera);
    if (other) doc.AllocateMask();
    home->ApplyZoom();
    home->SetScrollPositions(scroll);
    home->ObrazDlaUsera->update();  // the display holds the backup's picture already
    if (!other) {
      FormTools->DrawSelectionOutline();
    } else {
      // For another picture, the selection kind is set to 0 before the outline is drawn, tool 0 is
      // selected and option windows close; a ticked invert runs InvertSelection once more.
      FormTools->SelectionKind = 0;
      FormTools->DrawSelectionOutline();
      FormTools->SelectTool(0);
      FormTools->CloseToolOptionWindows();
      if (FormHome->InvertTicked()) FormHome->InvertSelection();
    }
    inStep_ = true;
  } catch (const std::exception&) {
    // A restore keeps what it reached.
  }
}

// The first entry cannot be deleted. After removal, entries are renumbered, every row is rebuilt
// and the previous entry is restored: deleting entry 3 of 5 leaves 4 entries and restores entry 2.
void TFormHistory::DeleteHistoryEntry() {
  const int c = CurrentHistoryIndex();
  if (c < 0) return;
  if (c == 0) {
    ui::ShowMessage(this, QStringLiteral("Nie można usunąć pierwszej historii"));
    return;
  }
  delete Entries[c].RowBox;
  Entries.removeAt(c);
  for (int i = 0; i < Count(); ++i) Entries[i].Index = i;
  RebuildRows();
  current_ = c - 1;
  ColourRows(-1);
  BoxHistory->ScrollTo(ui::kListRowHeight * (Count() - 1));
  RestoreHistoryEntry(c - 1);
}

// Only the current entry survives, renumbered to 0. Its row is freed by RebuildRows, which
// replaces it; every other row is freed here.
void TFormHistory::ClearHistory() {
  const int c = CurrentHistoryIndex();
  if (c < 0) return;
  CHistory kept = Entries[c];
  for (int i = 0; i < Count(); ++i)
    if (i != c) delete Entries[i].RowBox;
  kept.Index = 0;
  Entries = {kept};
  RebuildRows();
  current_ = 0;
  ColourRows(-1);
  BoxHistory->ScrollTo(0);
  RestoreHistoryEntry(0);
}

// Every menu action registered under ToggleUndo takes the caption; nothing happens before the home
// window exists.
void TFormHistory::SetUndoCaption(const QString& caption) {
  if (!FormHome) return;
  for (QAction* a : FormHome->Menus().ItemsFor(QStringLiteral("ToggleUndo"))) MenuTree::SetCaption(a, caption);
}

// A two-state toggle. The first call steps back and shows the redo caption; the next steps forward
// and shows the undo caption. The flag flips even when there is no entry to move to.
void TFormHistory::ToggleUndo() {
  const int c = CurrentHistoryIndex();
  if (!redo_) {
    redo_ = true;
    SetUndoCaption(QStringLiteral("&Ponów"));
    if (c > 0) RestoreHistoryEntry(c - 1);
  } else {
    redo_ = false;
    SetUndoCaption(QStringLiteral("&Cofnij"));
    if (c >= 0 && c < Count() - 1) RestoreHistoryEntry(c + 1);
  }
}

// Does nothing at the first entry or in an empty history.
void TFormHistory::StepBack() {
  const int c = CurrentHistoryIndex();
  if (c > 0) RestoreHistoryEntry(c - 1);
}

void TFormHistory::StepForward() {
  const int c = CurrentHistoryIndex();
  if (c >= 0 && c < Count() - 1) RestoreHistoryEntry(c + 1);
}

// The entry is restored first, so the menu's delete and milestone actions act on it as the current
// one.
void TFormHistory::RowPressed(ui::ListRow* row, Qt::MouseButton button) {
  const int i = IndexOf(row);
  if (i < 0) return;
  RestoreHistoryEntry(i);
  if (button == Qt::RightButton) MenuHistory->popup(QCursor::pos());
}

void TFormHistory::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Each time this window becomes active, the home window restores its clean display.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FormHome) FormHome->RestoreCleanDisplay();
}

bool TFormHistory::eventFilter(QObject* watched, QEvent* event) {
  // Only moves on the panel itself clear the hover colour; rows report their own hover.
  if (watched == PanelHistory && event->type() == QEvent::MouseMove) ResetHistoryRows();
  return QWidget::eventFilter(watched, event);
}

// Each notch moves the list by kListWheelStep, upward for a positive delta. The event is always
// accepted, so it never reaches the parent.
void TFormHistory::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  if (dy != 0) BoxHistory->ScrollTo(BoxHistory->ScrollPosition() + (dy > 0 ? -ui::kListWheelStep : ui::kListWheelStep));
  event->accept();
}

}  // namespace rv
