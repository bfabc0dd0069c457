/*
 * Builds the rows of the option columns. Each function creates child widgets of the given parent
 * at fixed geometry, from the top edge y across the given width, and returns the new controls for
 * the caller to connect. Callers stack rows by adding the row heights from the header to y. Object
 * names come from the declaration's Name, with "Label" or "Field" added for the companion widgets.
 * The two linked-bar functions keep a group of track bars at one position.
 */
#include "ui/ControlRows.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "engine/BlendModes.h"
#include "ui/NumberField.h"
#include "ui/TrackBar.h"

namespace rv::ui {

// The panel spans the full width from x 0, and the children placed on it use coordinates relative
// to the panel.
QFrame* MakeRaisedPanel(QWidget* parent, int y, int width, int height) {
  auto* p = new QFrame(parent);
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Raised);
  p->setGeometry(0, y, width, height);
  return p;
}

// Items are added in the order of kBlendModeNames, so an index in the box is the position in that
// array; index 0 is selected.
QComboBox* MakeModeBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  for (const char* mode : kBlendModeNames) box->addItem(QString::fromUtf8(mode));
  box->setCurrentIndex(0);
  box->setMaxVisibleItems(26);
  return box;
}

// For a width of 200, the box sits at x 70 and is 122 wide, leaving an 8-pixel margin on the right
// inside the panel.
QComboBox* AddModeRow(QWidget* parent, int y, int width, const QString& caption, const char* name) {
  QFrame* p = MakeRaisedPanel(parent, y, width, kModeRowHeight);
  auto* label = new QLabel(caption, p);
  label->setGeometry(8, 7, 60, 16);
  QComboBox* box = MakeModeBox(p, name);
  box->setGeometry(70, 4, width - 78, 22);
  return box;
}

// The caption and value label share line y, 13 high, with the value in the last 80 pixels less an
// 8-pixel margin. The bar sits below at y+13 and is 19 high, so the row ends at y+32, which is
// kTrackRowHeight. Here the value label is set only to the default.
TrackRow AddTrackRow(QWidget* parent, int y, int width, const ControlDecl& c) {
  TrackRow row;
  row.Caption = new QLabel(QString::fromUtf8(c.Caption), parent);
  row.Caption->setGeometry(8, y, width - 90, 13);
  row.Value = new QLabel(QString::number(c.Default), parent);
  row.Value->setObjectName(QString::fromLatin1(c.Name) + QStringLiteral("Label"));
  row.Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row.Value->setGeometry(width - 80, y, 72, 13);
  row.Bar = new TrackBar(c.Min, c.Max, c.Default, parent);
  row.Bar->setObjectName(QString::fromLatin1(c.Name));
  row.Bar->setGeometry(4, y + 13, width - 8, 19);
  return row;
}

// For a width of 200, the bar runs from x 4 and is 134 wide, and the field runs from x 142 to 194.
// Making the bar the caption's buddy sends the caption's mnemonic focus to the bar.
TrackRow AddTrackFieldRow(QWidget* parent, int y, int width, const ControlDecl& c) {
  constexpr int kFieldWidth = 52;
  TrackRow row;
  row.Caption = new QLabel(QString::fromUtf8(c.Caption), parent);
  row.Caption->setGeometry(8, y, width - 16, 13);
  row.Value = nullptr;
  row.Bar = new TrackBar(c.Min, c.Max, c.Default, parent);
  row.Bar->setObjectName(QString::fromLatin1(c.Name));
  row.Bar->setGeometry(4, y + 13, width - kFieldWidth - 14, 19);
  row.Field = new NumberField(row.Bar, parent);
  row.Field->setObjectName(QString::fromLatin1(c.Name) + QStringLiteral("Field"));
  row.Field->setGeometry(width - kFieldWidth - 6, y + 13, kFieldWidth, 19);
  row.Caption->setBuddy(row.Bar);
  return row;
}

QCheckBox* AddCheckRow(QWidget* parent, int y, int width, const ControlDecl& c) {
  auto* box = new QCheckBox(QString::fromUtf8(c.Caption), parent);
  box->setObjectName(QString::fromLatin1(c.Name));
  // Any nonzero Default means ticked.
  box->setChecked(c.Default != 0);
  box->setGeometry(8, y, width - 16, 20);
  return box;
}

QRadioButton* AddRadioRow(QWidget* parent, int y, int width, const ControlDecl& c, QButtonGroup* group) {
  auto* radio = new QRadioButton(QString::fromUtf8(c.Caption), parent);
  radio->setObjectName(QString::fromLatin1(c.Name));
  // The button joins the group before it is checked, so in an exclusive group checking it unchecks
  // the earlier default.
  group->addButton(radio);
  radio->setChecked(c.Default != 0);
  radio->setGeometry(8, y, width - 16, 20);
  return radio;
}

// The moved bar is read once and is not set again; the others are set in list order.
void FollowLinkedBar(const QList<TrackBar*>& group, const TrackBar* moved) {
  const int position = moved->Position();
  for (TrackBar* bar : group)
    if (bar != moved) bar->SetPosition(position);
}

// An empty group returns false. Each bar is compared with the first before being set, and the
// first always matches itself. For example, positions 5, 5 and 9 give true, and all three end at
// 5.
bool AlignLinkedBars(const QList<TrackBar*>& group) {
  if (group.isEmpty()) return false;
  bool changed = false;
  for (TrackBar* bar : group) {
    changed |= bar->Position() != group.front()->Position();
    bar->SetPosition(group.front()->Position());
  }
  return changed;
}

}  // namespace rv::ui
