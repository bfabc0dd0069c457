// The history palette: every change to the picture as a whole-picture state,
// one of them current.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include "engine/Bitmap.h"
#include "history/StoredPicture.h"

class QFrame;
class QMenu;

namespace rv {

namespace ui {
class ListRow;
class RowList;
}  // namespace ui

struct CHistory {
  int Index = 0;
  ui::ListRow* RowBox = nullptr;
  QString Title;  // the row's text, fixed when the entry is made
  StoredPicturePtr Thumb;
  QString FileName;
  int Width = 0;
  int Height = 0;
  // Made by an edit (not by an open or a paste) and not saved since.
  bool Unsaved = false;
};

// Colours of the palettes' rows.
QColor CurrentRowColor();
QColor HoverRowColor();

class TFormHistory : public QWidget {
  Q_OBJECT
 public:
  explicit TFormHistory(QWidget* parent = nullptr);

  int Count() const { return static_cast<int>(Entries.size()); }
  QList<CHistory> Entries;
  ui::RowList* BoxHistory;
  QFrame* PanelHistory;
  QMenu* MenuHistory;

  // False when the entry could not be made (the message has been shown and
  // nothing changed).
  bool AddHistoryEntry(const Bitmap& picture, const QString& label, int width, int height);
  // `changed` (picture coordinates) covers every change made to the picture
  // since the current entry was recorded or restored: the rest is taken from
  // the current entry without being compared.
  bool AddHistoryEntry(const Bitmap& picture, const QString& label, int width, int height, const QRect& changed);
  // An entry holding a picture stored already (a milestone's); edit false
  // when that picture exists outside the program.
  bool AddHistoryEntry(const StoredPicturePtr& stored, const QString& label, int width, int height,
                       bool edit = true);
  // The entry of a picture that has just entered the document from a file or
  // the clipboard: it exists outside the program, so it is not unsaved.
  bool AddLoadedEntry(const Bitmap& picture, const QString& label, int width, int height);
  // The picture was written to a file: the current entry, if it holds this
  // picture, and the milestones that hold it are saved now.
  void MarkSaved(const Bitmap& picture);
  // A state made by an edit and never saved since lives only in the program:
  // in a history entry, a milestone, or the document when its entry could
  // not be made.
  bool HoldsUnsavedEdit() const;
  // The document holds an edit that is recorded in no entry (a history brush
  // stroke that adds none).
  void NoteUnrecordedEdit() { unrecordedEdit_ = true; }
  // The document's committed state is the current entry's, and it exists
  // outside the program (opened, pasted or saved).
  bool CurrentStateSaved() const;
  // The pictures new states are most likely to share tiles with: the current
  // entry's and the newest entry's (null when there is none).
  const StoredPicture* CurrentPicture() const;
  const StoredPicture* NewestPicture() const;
  void RestoreHistoryEntry(int index);
  int CurrentHistoryIndex() const;
  void DeleteHistoryEntry();
  void ClearHistory();
  void ToggleUndo();
  void StepBack();
  void StepForward();
  void HoverHistoryRow(int index);
  void ResetHistoryRows();
  // The undo toggle says redo (its caption reads "Ponów").
  bool UndoFlagRedo() const { return redo_; }

 protected:
  void changeEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ui::ListRow* MakeRow(const CHistory& entry);
  bool AppendEntry(const Bitmap* picture, const StoredPicturePtr& stored, const QString& label, int width,
                   int height, const QRect* changed, bool edit = true);
  void RebuildRows();
  void ColourRows(int hover);
  void RowPressed(ui::ListRow* row, Qt::MouseButton button);
  int IndexOf(const ui::ListRow* row) const;
  void SetUndoCaption(const QString& caption);

  int current_ = -1;
  bool redo_ = false;
  // The document is known to hold the current entry's picture plus what the
  // callers report as changed (false after a change that was not recorded).
  bool inStep_ = false;
  // The document holds an edit whose entry could not be made.
  bool unrecordedEdit_ = false;
};

extern TFormHistory* FormHistory;

}  // namespace rv
