/*
 * Builds and runs the common filter dialog from a filter's registry declaration: a preview panel,
 * an option column, the OK, Domyślne and Anuluj buttons, and a progress row with a two-image
 * cancel button. Build creates every control once and records the filter's own controls in own_,
 * in declaration order. Settings and Operation read those controls back for the kernel.
 * FilterCommand prepares the opening values, pans to the picture's centre, runs one preview and
 * shows the dialog modally. A preview run filters the unfiltered region held in ImageBuf into
 * ImageViewUser. OK runs the kernel from BackupImage into WorkImage and then either restores the
 * picture after a cancel or commits the result; running_, previewRuns_ and linkDepth_ are the
 * state these paths share.
 */
#include "filters/UnitFilterDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>
#include <cstring>

#include "app/UnitHome.h"
#include "document/UnitImageHome.h"
#include "filters/UnitImposition.h"
#include "history/UnitHistory.h"
#include "tools/UnitCanal.h"
#include "tools/UnitTools.h"
#include "ui/ControlRows.h"
#include "ui/ImageControl.h"
#include "ui/NumberField.h"
#include "ui/TrackBar.h"
#include "ui/Windows.h"

namespace rv {

namespace {

// The panel and the image inside it differ by 10 pixels, which Build turns into an inset of (401 -
// 391) / 2 = 5 on each side.
constexpr int kPanelSize = 401;    // the preview panel
constexpr int kPreviewSize = 391;  // ImageViewUser inside it
constexpr int kColumnWidth = 280;
constexpr int kProgressHeight = 18;
constexpr int kCancelSize = 16;
constexpr int kRowHeight = ui::kTrackRowHeight;  // one row of bars
// Build reserves this strip under the preview, so a dialog with a preview is at least 401 + 24 =
// 425 high.
constexpr int kPodgladRow = 24;                  // the "Podgląd" box under the preview

// Used only when the tool palette does not exist (never in the program).
CPixelEngine& SpareEngine() {
  static CPixelEngine e;
  return e;
}

// Previews, full runs and cancels all go through this one engine, so the Cancelled flag set by
// Cancel2Click is the one the running kernel sees.
CPixelEngine& Engine() { return FormTools ? FormTools->FilterEngine : SpareEngine(); }

// Every panel in the option column is as wide as the column; the caller chooses its top and its
// height.
QFrame* MakePanel(QWidget* parent, int y, int height) {
  return ui::MakeRaisedPanel(parent, y, kColumnWidth, height);
}

}  // namespace

// A progress bar that was never attached is tolerated: setters do nothing and Position reads 0.
void CProgressBar::SetMaximum(int maximum) {
  if (bar_) bar_->setMaximum(maximum);
}
void CProgressBar::SetPosition(int position) {
  if (bar_) bar_->setValue(position);
}
int CProgressBar::Position() const { return bar_ ? bar_->value() : 0; }
// Runs the Qt event loop once per call, which is how a cancel click or Escape reaches the dialog
// in the middle of RunFullFilter.
void CProgressBar::ProcessEvents() { QCoreApplication::processEvents(); }

// Example: cx 10, cy 300, halfSize 195 on a 1000 x 400 picture gives left 0, right 205, top 105,
// bottom 400, so the result is {0, 105, 205, 295}.
PreviewRect PreviewRegion(int cx, int cy, int halfSize, int w, int h) {
  const int left = std::max(0, cx - halfSize);
  const int right = std::min(w, cx + halfSize);
  const int top = std::max(0, cy - halfSize);
  const int bottom = std::min(h, cy + halfSize);
  // A centre left over from a larger picture can lie outside this one.
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Uses the same left and top as PreviewRegion, so kernel coordinates line up with the extracted
// region's top-left pixel.
QPoint PreviewRegionOrigin(int cx, int cy, int halfSize) {
  return {std::max(0, cx - halfSize), std::max(0, cy - halfSize)};
}

QPixmap CancelImage(bool highlighted) {
  QPixmap pix(kCancelSize, kCancelSize);
  pix.fill(ui::PaletteGrey());
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(highlighted ? QColor(120, 0, 0) : QColor(60, 60, 60), 1));
  p.setBrush(highlighted ? QColor(230, 40, 40) : QColor(200, 200, 200));
  // The half-pixel offset keeps the antialiased edge of the 15-pixel circle inside the 16 x 16
  // pixmap.
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  p.setPen(QPen(highlighted ? Qt::white : QColor(60, 60, 60), 2));
  p.drawLine(QPointF(5, 5), QPointF(11, 11));
  p.drawLine(QPointF(11, 5), QPointF(5, 11));
  return pix;
}

// A linear, exact-string search; the first match wins if two declarations share a class name.
const FilterDecl* FindDialogDecl(const char* dialogClass) {
  for (const FilterDecl* d : AllFilters())
    if (std::strcmp(d->DialogClass, dialogClass) == 0) return d;
  return nullptr;
}

TFormFilter::TFormFilter(const FilterDecl& decl, QWidget* parent) : QDialog(parent), decl_(decl) {
  setObjectName(QString::fromLatin1(decl.DialogClass).mid(1));  // "FormContrast"
  Build();
}

// The controls are laid out top to bottom with y as a running total, and the dialog's size is
// fixed only after the column height is known.
void TFormFilter::Build() {
  ui::MakeToolWindow(this);
  setWindowTitle(QString::fromUtf8(decl_.DialogCaption));
  setMouseTracking(true);

  PanelPreview = new QFrame(this);
  PanelPreview->setObjectName(QStringLiteral("PanelPreview"));
  PanelPreview->setFrameShape(QFrame::Panel);
  PanelPreview->setFrameShadow(QFrame::Sunken);
  // ImageViewUser shows the filtered preview; the hidden ImageBuf holds the same region
  // unfiltered, which is the source for each RunPreview.
  ImageViewUser = new ui::ImageControl(PanelPreview);
  ImageViewUser->setObjectName(QStringLiteral("ImageViewUser"));
  // A region that is not square keeps its proportions, on the dialog's grey.
  ImageViewUser->SetKeepAspect(true);
  ImageViewUser->setCursor(Qt::SizeAllCursor);
  // Mouse presses on the preview are handled in eventFilter as a drag that pans the region.
  ImageViewUser->installEventFilter(this);
  ImageBuf = new ui::ImageControl(this);
  ImageBuf->setObjectName(QStringLiteral("ImageBuf"));
  ImageBuf->hide();
  Podglad = new QCheckBox(QStringLiteral("&Podgląd"), this);
  Podglad->setObjectName(QStringLiteral("Podglad"));
  Podglad->setChecked(true);
  // Toggling swaps the picture shown without running the filter; a null argument returns the view
  // to its own filtered picture.
  connect(Podglad, &QCheckBox::toggled, this,
          [this](bool on) { ImageViewUser->ShowInstead(on ? nullptr : &ImageBuf->Picture()); });
  PanelPreview->setVisible(decl_.HasPreview());
  Podglad->setVisible(decl_.HasPreview());

  PanelSlide = new QFrame(this);
  PanelSlide->setObjectName(QStringLiteral("PanelSlide"));
  // The pan bars stay hidden and only hold the pan centre; PreparePreview gives them their range.
  OSX = new ui::TrackBar(0, 0, 0, PanelSlide);
  OSX->setObjectName(QStringLiteral("OSX"));
  OSY = new ui::TrackBar(0, 0, 0, PanelSlide);
  OSY->setObjectName(QStringLiteral("OSY"));
  PanelSlide->hide();
  // Moving either bar re-extracts the region, and this shows it unfiltered. The filter runs again
  // only when something else calls RunPreview, such as a mouse release after a drag.
  connect(OSX, &ui::TrackBar::Changed, this, [this] { ExtractPreviewRegion(OSX->Position(), OSY->Position()); });
  connect(OSY, &ui::TrackBar::Changed, this, [this] { ExtractPreviewRegion(OSX->Position(), OSY->Position()); });

  // The column is sized to fit its contents, so the scroll area only clips and never scrolls or
  // takes the focus.
  ScrollBox2 = new QScrollArea(this);
  ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
  ScrollBox2->setFrameShape(QFrame::NoFrame);
  ScrollBox2->setFocusPolicy(Qt::NoFocus);
  ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("OptionColumn"));
  column->setMouseTracking(true);
  // Watched so that a mouse move over the column hides the highlighted cancel image.
  column->installEventFilter(this);
  ui::SetBackground(column, ui::PaletteGrey());

  // Each combo row takes 32 pixels; y is the top of the next row.
  int y = 0;
  if (decl_.HasTryb) {
    Tryb = ui::AddModeRow(column, y, kColumnWidth, QStringLiteral("Tryb:"), "Tryb");
    connect(Tryb, &QComboBox::currentIndexChanged, this, [this] { RunPreview(); });
    y += 32;
  }
  if (decl_.HasTypeBox) {
    TypeBox = ui::AddModeRow(column, y, kColumnWidth, QStringLiteral("Rodzaj:"), "TypeBox");
    connect(TypeBox, &QComboBox::currentIndexChanged, this, [this] { RunPreview(); });
    y += 32;
  }
  y = BuildOwnControls(column, y);
  if (decl_.HasTransparency) {
    // Static, so one declaration lives for the whole program and serves every dialog that has a
    // transparency row.
    static const ControlDecl transparency = Track("Przezroczystosc", "Przezroczystość:", 0, 100, 100);
    QFrame* p = MakePanel(column, y, kRowHeight + 7);
    const ui::TrackRow row = ui::AddTrackFieldRow(p, 3, kColumnWidth, transparency);
    Przezroczystosc = row.Bar;
    PrzezroczystoscField = row.Field;
    connect(Przezroczystosc, &ui::TrackBar::Changed, this, [this] { RunPreview(); });
    // The panel is kRowHeight + 7 high, but y advances by kRowHeight + 9, which leaves a 2-pixel
    // gap before the next panel.
    y += kRowHeight + 9;
  }
  {
    QFrame* p = MakePanel(column, y, 36);
    Domyslne = new QPushButton(QStringLiteral("&Domyślne"), p);
    Domyslne->setObjectName(QStringLiteral("Domyslne"));
    // The buttons sit at 8, 98 and 188 and are 84 wide with 6 pixels between them; the last one
    // ends at 272, leaving 8 pixels to the column's 280.
    Domyslne->setGeometry(8, 5, 84, 26);
    // Only OK is the default button, so Enter presses OK and never Domyślne.
    Domyslne->setAutoDefault(false);
    OK = new QPushButton(QStringLiteral("OK"), p);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(98, 5, 84, 26);
    OK->setDefault(true);
    Anuluj = new QPushButton(QStringLiteral("Anuluj"), p);
    Anuluj->setObjectName(QStringLiteral("Anuluj"));
    Anuluj->setGeometry(188, 5, 84, 26);
    connect(Domyslne, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    // Anuluj takes the same path as reject, which means Escape or closing the window discards the
    // preview in the same way.
    connect(Anuluj, &QPushButton::clicked, this, [this] { CancelFilterDialog(); });
    y += 36;
  }

  // The preview grows with a column taller than it, so that no empty strip
  // stays under it; dialogs without a preview are the option column alone.
  int height = y;
  int left = 0;
  if (decl_.HasPreview()) {
    // Example: a column 500 high gives height 500 and a 476 x 476 panel, with a 466 x 466 view
    // inside it and Podgląd at y 478. A 300-high column gives height 425 and left 401.
    height = std::max(kPanelSize + kPodgladRow, y);
    left = height - kPodgladRow;
    PanelPreview->setGeometry(0, 0, left, left);
    const int inset = (kPanelSize - kPreviewSize) / 2;
    ImageViewUser->setGeometry(inset, inset, left - 2 * inset, left - 2 * inset);
    Podglad->setGeometry(8, left + 2, left - 16, 20);
  }
  column->resize(kColumnWidth, height);
  ScrollBox2->setWidget(column);
  // Without a preview, left is 0 and the column is the whole dialog.
  ScrollBox2->setGeometry(left, 0, kColumnWidth, height);

  const int width = left + kColumnWidth;
  Progress = new QProgressBar(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setTextVisible(false);
  Progress->setRange(0, 100);
  Progress->setValue(0);
  // The progress row spans both parts, leaving kCancelSize + 2 pixels on the right for the cancel
  // image.
  Progress->setGeometry(0, height, width - kCancelSize - 2, kProgressHeight);
  progress_.Attach(Progress);
  // Centres the 16-pixel image in the 18-pixel row, so cancelTop is height + 1.
  const int cancelTop = height + (kProgressHeight - kCancelSize) / 2;
  Cancel1 = new QLabel(this);
  Cancel1->setObjectName(QStringLiteral("Cancel1"));
  Cancel1->setPixmap(CancelImage(false));
  Cancel1->setGeometry(width - kCancelSize - 1, cancelTop, kCancelSize, kCancelSize);
  Cancel1->setMouseTracking(true);
  Cancel1->installEventFilter(this);
  Cancel2 = new QLabel(this);
  Cancel2->setObjectName(QStringLiteral("Cancel2"));
  Cancel2->setPixmap(CancelImage(true));
  // Cancel2 is stacked exactly over Cancel1 and raised above it; hovering shows it, which gives
  // the highlighted look.
  Cancel2->setGeometry(Cancel1->geometry());
  Cancel2->setCursor(Qt::PointingHandCursor);
  Cancel2->setMouseTracking(true);
  Cancel2->installEventFilter(this);
  Cancel2->raise();
  // Both images stay hidden until SetDialogBusy(true) shows the plain one.
  ShowCancel(false, false);

  // The fixed height is the column's height plus the progress row.
  setFixedSize(width, height + kProgressHeight);
  SetTabOrder();
}

void TFormFilter::SetTabOrder() {
  // Down the option column as it reads, then the view and the buttons.
  QList<QWidget*> chain;
  // The combo boxes are skipped when the filter has none.
  for (QWidget* w : {static_cast<QWidget*>(Tryb), static_cast<QWidget*>(TypeBox)})
    if (w) chain.append(w);
  for (const OwnControl& o : own_) {
    chain.append(o.Widget);
    // A track bar's number field follows its bar in the tab order.
    if (o.Value) chain.append(o.Value);
  }
  if (Przezroczystosc) chain << Przezroczystosc << PrzezroczystoscField;
  if (decl_.HasPreview()) chain.append(Podglad);
  chain << Domyslne << OK << Anuluj;
  // Links each widget in the list to the next one, from the first to the last.
  for (int i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// A panel's height is unknown while its rows are being added, so it starts 10 high and close sets
// its height to py + 4. y then advances by py + 6, leaving a 2-pixel gap.
int TFormFilter::BuildOwnControls(QWidget* column, int y) {
  // Consecutive controls share a panel; a link box closes the panel of its bars.
  QFrame* panel = nullptr;
  int py = 0;
  auto close = [&] {
    if (!panel) return;
    panel->resize(kColumnWidth, py + 4);
    y += py + 6;
    panel = nullptr;
  };
  // Each control appends exactly one entry to own_, so own_[i] matches decl_.Controls[i];
  // TrackChanged and LinkClicked rely on this index.
  for (int i = 0; i < static_cast<int>(decl_.Controls.size()); ++i) {
    const ControlDecl& c = decl_.Controls[static_cast<std::size_t>(i)];
    if (!panel) {
      panel = MakePanel(column, y, 10);
      py = 3;
    }
    switch (c.Kind) {
      case ControlKind::TrackBar: py = AddTrackRow(panel, py, c, i); break;
      case ControlKind::CheckBox:
      case ControlKind::LinkBox: {
        QCheckBox* box = ui::AddCheckRow(panel, py, kColumnWidth, c);
        own_.append({&c, box});
        if (c.Kind == ControlKind::LinkBox)
          connect(box, &QCheckBox::clicked, this, [this, i] { LinkClicked(i); });
        else
          connect(box, &QCheckBox::toggled, this, [this, &c] {
            // Check boxes whose declaration has Previews false change no preview.
            if (c.Previews) RunPreview();
          });
        py += ui::kCheckRowHeight;
        break;
      }
      case ControlKind::RadioButton: {
        QButtonGroup* group = nullptr;
        // Groups are matched by their objectName, which is the declared Group; a new group is made
        // for the first radio button of each name.
        for (QButtonGroup* g : radioGroups_)
          if (g->objectName() == QLatin1String(c.Group)) group = g;
        if (!group) {
          group = new QButtonGroup(this);
          group->setObjectName(QString::fromLatin1(c.Group));
          radioGroups_.append(group);
        }
        QRadioButton* radio = ui::AddRadioRow(panel, py, kColumnWidth, c, group);
        // A negative Row means the buttons are stacked one per row; otherwise they form a grid.
        if (c.Row < 0) {
          py += ui::kRadioRowHeight;
        } else {
          // A grid: the group's first button reserves the block's rows.
          const bool first = group->buttons().size() == 1;
          int rows = 0, columns = 0;
          bool captions = false;
          // The grid's size comes from scanning every radio button of the group in the
          // declaration: rows and columns are the highest Row and Column plus one.
          for (const ControlDecl& o : decl_.Controls)
            if (o.Kind == ControlKind::RadioButton && std::strcmp(o.Group, c.Group) == 0) {
              rows = std::max(rows, o.Row + 1);
              columns = std::max(columns, o.Column + 1);
              captions |= *o.Caption != '\0';
            }
          // The block's top is stored on the group so that later buttons of the group are placed
          // from it, whatever py is by then.
          if (first) group->setProperty("top", py);
          const int top = group->property("top").toInt();
          // Buttons without captions sit close together, as a compass.
          const int cell = captions ? (kColumnWidth - 16) / columns : 24;
          radio->setGeometry(8 + c.Column * cell, top + c.Row * ui::kRadioRowHeight, captions ? cell - 4 : 20, 20);
          // Only the first button moves py, past the whole block; the later buttons fill cells
          // inside it.
          if (first) py = top + rows * ui::kRadioRowHeight;
        }
        own_.append({&c, radio});
        // Only the newly chosen button runs the preview.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
          // In an exclusive group, the button being left unchecked also sends toggled; it is
          // ignored here.
          if (!on) return;
          TabToChosenRadios();
          RunPreview();
        });
        break;
      }
    }
    // A link box ends the panel after itself, so its bars and the box share one panel.
    if (c.Kind == ControlKind::LinkBox) close();
  }
  close();
  // Sets the initial tab stops from the radio buttons' declared states.
  TabToChosenRadios();
  return y;
}

int TFormFilter::AddTrackRow(QWidget* parent, int y, const ControlDecl& c, int index) {
  const ui::TrackRow row = ui::AddTrackFieldRow(parent, y, kColumnWidth, c);
  // The bar and its number field are recorded together, so ValueField can find the field by the
  // control's name.
  own_.append({&c, row.Bar, row.Field});
  connect(row.Bar, &ui::TrackBar::Changed, this, [this, index] { TrackChanged(index); });
  return y + ui::kTrackRowHeight;
}

// Each of these lookups walks own_ and returns the first control of that name and kind, or null.
ui::TrackBar* TFormFilter::Bar(const QString& name) const {
  for (const OwnControl& o : own_)
    if (o.Decl->Kind == ControlKind::TrackBar && name == QLatin1String(o.Decl->Name))
      return static_cast<ui::TrackBar*>(o.Widget);
  return nullptr;
}

ui::NumberField* TFormFilter::ValueField(const QString& name) const {
  for (const OwnControl& o : own_)
    if (name == QLatin1String(o.Decl->Name)) return o.Value;
  return nullptr;
}

QCheckBox* TFormFilter::Box(const QString& name) const {
  for (const OwnControl& o : own_)
    if ((o.Decl->Kind == ControlKind::CheckBox || o.Decl->Kind == ControlKind::LinkBox) &&
        name == QLatin1String(o.Decl->Name))
      return static_cast<QCheckBox*>(o.Widget);
  return nullptr;
}

QRadioButton* TFormFilter::Radio(const QString& name) const {
  for (const OwnControl& o : own_)
    if (o.Decl->Kind == ControlKind::RadioButton && name == QLatin1String(o.Decl->Name))
      return static_cast<QRadioButton*>(o.Widget);
  return nullptr;
}

FilterSettings TFormFilter::Settings() const {
  // Starts from the declaration's values, so names without a control keep their declared ones.
  FilterSettings s(decl_);
  for (const OwnControl& o : own_) {
    const std::string_view name = o.Decl->Name;
    switch (o.Decl->Kind) {
      case ControlKind::TrackBar: {
        const auto* bar = static_cast<const ui::TrackBar*>(o.Widget);
        // Widen to both ranges first so that neither end is refused.
        s.SetRange(name, std::min(bar->Min(), s.Min(name)), std::max(bar->Max(), s.Max(name)));
        s.SetRange(name, bar->Min(), bar->Max());
        s.SetPosition(name, bar->Position());
        break;
      }
      case ControlKind::CheckBox:
      case ControlKind::LinkBox:
        s.SetPosition(name, static_cast<const QCheckBox*>(o.Widget)->isChecked() ? 1 : 0);
        break;
      case ControlKind::RadioButton:
        // Each radio button stores its own 1 or 0 under its own name.
        s.SetPosition(name, static_cast<const QRadioButton*>(o.Widget)->isChecked() ? 1 : 0);
        break;
    }
  }
  // The opening window's values come last and override a control of the same name.
  for (const auto& [name, value] : opening_) s.SetPosition(name.toStdString(), value);
  return s;
}

// Keeps one entry per name: a repeated name replaces its value.
void TFormFilter::SetOpeningValue(const QString& name, int value) {
  for (auto& o : opening_)
    if (o.first == name) {
      o.second = value;
      return;
    }
  opening_.append({name, value});
}

FilterOperation TFormFilter::Operation() const {
  FilterOperation op(Settings());
  // Missing controls give mode 0, full opacity 100, and every channel when there is no channel
  // window.
  op.Tryb = Tryb ? Tryb->currentIndex() : 0;
  op.TypeBox = TypeBox ? TypeBox->currentIndex() : 0;
  op.Transparency = Przezroczystosc ? Przezroczystosc->Position() : 100;
  op.ActiveChannel = FormCanal ? static_cast<int>(FormCanal->ActiveChannel) : static_cast<int>(kChannelAll);
  return op;
}

void TFormFilter::ApplySettings(const FilterSettings& values) {
  for (const OwnControl& o : own_) {
    const std::string_view name = o.Decl->Name;
    // Signals are blocked so that setting each control runs neither TrackChanged nor a preview;
    // the caller decides when to run one.
    const QSignalBlocker block(o.Widget);
    switch (o.Decl->Kind) {
      case ControlKind::TrackBar: {
        auto* bar = static_cast<ui::TrackBar*>(o.Widget);
        bar->SetRange(std::min(bar->Min(), values.Min(name)), std::max(bar->Max(), values.Max(name)));
        bar->SetRange(values.Min(name), values.Max(name));
        bar->SetPosition(values.Get(name));
        // The field is updated by hand because the blocked bar sends nothing; it shows the
        // position after the range has clamped it.
        o.Value->setText(QString::number(bar->Position()));
        break;
      }
      case ControlKind::CheckBox:
      case ControlKind::LinkBox: static_cast<QCheckBox*>(o.Widget)->setChecked(values.Get(name) != 0); break;
      case ControlKind::RadioButton:
        // Only a nonzero value checks a button; unchecking the rest is left to the button group.
        if (values.Get(name) != 0) static_cast<QRadioButton*>(o.Widget)->setChecked(true);
        break;
    }
  }
  // The radio buttons' toggled handlers were blocked, so their tab stops are set here.
  TabToChosenRadios();
}

void TFormFilter::TabToChosenRadios() {
  // Tab stops once in a group of option buttons, at the chosen one (Qt keeps
  // the stop at the button that last had the focus, which a reset may have
  // left unchosen); the arrows move within the group.
  for (QButtonGroup* group : radioGroups_)
    for (QAbstractButton* b : group->buttons())
      b->setFocusPolicy(b->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TFormFilter::RestoreDefaults() {
  // Ignored during a full run, like every button action.
  if (running_) return;
  FilterSettings values(decl_);
  if (FormImageHome && FormImageHome->HomeImage.HasPicture()) {
    const CHomeImage& doc = FormImageHome->HomeImage;
    const Bitmap* overlay = decl_.NeedsOverlay() && FormImposition ? &FormImposition->ImPos->Picture() : nullptr;
    // The overlay is passed only to a filter that needs one, and only when it is loaded.
    PrepareOpening(values, doc.Width(), doc.Height(), overlay && !overlay->Empty() ? overlay : nullptr);
  }
  ApplySettings(values);
  // The modes, the transparency and the view at theirs; no run until all are set.
  for (QComboBox* box : {Tryb, TypeBox})
    if (box) {
      const QSignalBlocker block(box);
      box->setCurrentIndex(0);
    }
  if (Przezroczystosc) {
    const QSignalBlocker block(Przezroczystosc);
    Przezroczystosc->SetPosition(100);
    PrzezroczystoscField->setText(QString::number(Przezroczystosc->Position()));
  }
  // Not blocked: its handler only switches the shown picture and runs nothing.
  Podglad->setChecked(true);
  RunPreview();
}

void TFormFilter::TrackChanged(int index) {
  const OwnControl& self = own_[index];
  auto* bar = static_cast<ui::TrackBar*>(self.Widget);
  // A track bar's Group names its link box; an empty Group means the bar is not linked.
  const char* link = self.Decl->Group;
  QCheckBox* linkBox = *link ? Box(QString::fromLatin1(link)) : nullptr;
  if (!linkBox || !linkBox->isChecked()) {
    RunPreview();
    return;
  }
  // The other bars of the group follow in their order; a bar set to the value
  // it has raises no change, so only the group's last bar runs the preview.
  // When the last bar already had the value, the bar that moved runs it.
  const QList<ui::TrackBar*> group = LinkGroup(link);
  // linkDepth_ is above 0 while bars are being moved by another bar's handler. The depth check
  // keeps a nested handler from adding a run; the count tells the outer handler whether a nested
  // one already ran.
  const int runs = previewRuns_;
  ++linkDepth_;
  ui::FollowLinkedBar(group, bar);
  --linkDepth_;
  if (bar == group.back() || (linkDepth_ == 0 && previewRuns_ == runs)) RunPreview();
}

void TFormFilter::LinkClicked(int index) {
  const OwnControl& self = own_[index];
  // Unchecking the box changes nothing; only checking it brings the bars into line.
  if (!static_cast<QCheckBox*>(self.Widget)->isChecked()) return;
  const int runs = previewRuns_;
  // A middle bar brought into line runs no preview of its own.
  if (ui::AlignLinkedBars(LinkGroup(self.Decl->Name)) && previewRuns_ == runs) RunPreview();
}

// The group is in declaration order, which makes group.back() in TrackChanged the last declared
// bar.
QList<ui::TrackBar*> TFormFilter::LinkGroup(const char* link) const {
  QList<ui::TrackBar*> group;
  for (const OwnControl& o : own_)
    if (o.Decl->Kind == ControlKind::TrackBar && std::strcmp(o.Decl->Group, link) == 0)
      group.append(static_cast<ui::TrackBar*>(o.Widget));
  return group;
}

FilterInputs TFormFilter::Inputs() const {
  FilterInputs in;
  if (FormTools) {
    in.PrimaryColor = FormTools->PrimaryColor();
    in.SecondaryColor = FormTools->SecondaryColor();
  }
  // The kernel writes progress through this pointer, hence the const_cast from this const method.
  in.Progress = const_cast<CProgressBar*>(&progress_);
  if (decl_.NeedsOverlay() && FormImposition) {
    in.Overlay = &FormImposition->ImPos->Picture();
    // The overlay's mean is the TextureMean recorded when the overlay was loaded.
    in.OverlayMean = TextureMean;
  }
  return in;
}

void TFormFilter::RunPreview() {
  // Nothing runs during a full run, without a preview, or before a region has been extracted.
  if (running_ || !decl_.HasPreview() || !FormImageHome || ImageBuf->Picture().Empty()) return;
  const CHomeImage& doc = FormImageHome->HomeImage;
  const Bitmap& src = ImageBuf->Picture();
  Bitmap& dst = ImageViewUser->EditPicture();
  // Pixels a kernel leaves alone (an overlay moved away, a shear's far side)
  // show the picture, as after OK, not the previous preview.
  dst = src;
  const FilterOperation op = Operation();
  KernelContext ctx = FilterContext(op, Inputs(), &doc.WorkImage);
  const QPoint o = PreviewRegionOrigin(OSX->Position(), OSY->Position(), decl_.PreviewHalfSize);
  ctx.PreviewLeft = o.x();
  ctx.PreviewTop = o.y();
  // The overlay's place under the region, as the pan centre gives it.
  ctx.OverlayOffsetX = OSX->Position() - decl_.PreviewHalfSize;
  ctx.OverlayOffsetY = OSY->Position() - decl_.PreviewHalfSize;
  const int t = decl_.HasTransparency ? op.Transparency : 100;
  decl_.Run({Engine(), dst, src, doc.SelectionMask, t, false, src.Width(), src.Height(), ctx}, op.Values);
  // Counts only real runs; TrackChanged and LinkClicked compare this counter to detect a nested
  // run.
  ++previewRuns_;
  ImageViewUser->update();
}

void TFormFilter::ExtractPreviewRegion(int cx, int cy) {
  if (!FormImageHome || !decl_.HasPreview()) return;
  const Bitmap& work = FormImageHome->HomeImage.WorkImage;
  const PreviewRect r = PreviewRegion(cx, cy, decl_.PreviewHalfSize, work.Width(), work.Height());
  // Both views get the same unfiltered region: ImageViewUser a copy, ImageBuf the moved original.
  Bitmap region = work.Copy(r.Left, r.Top, r.Width, r.Height);
  ImageViewUser->SetPicture(region);
  ImageBuf->SetPicture(std::move(region));
}

void TFormFilter::PreparePreview(int width, int height) {
  const int h = decl_.PreviewHalfSize;
  // Clears a cancel left over from an earlier run.
  Engine().Cancelled = false;
  if (FormTools) FormTools->CloseToolOptionWindows();
  // Both bars start from 0..0, so the new bounds are set from the same state whatever the previous
  // picture left.
  for (ui::TrackBar* b : {OSX, OSY}) {
    b->SetMin(0);
    b->SetMax(0);
  }
  // Example: a 1000 x 800 picture with halfSize 195 gives OSX 195..805 at 500 and OSY 195..605 at
  // 400.
  OSX->SetMax(width - h);
  OSY->SetMax(height - h);
  OSX->SetMin(h);
  OSY->SetMin(h);
  OSX->SetPosition(width / 2);
  OSY->SetPosition(height / 2);
  ExtractPreviewRegion(OSX->Position(), OSY->Position());
}

void TFormFilter::FilterCommand() {
  if (!FormImageHome || !FormImageHome->HomeImage.HasPicture()) return;
  const CHomeImage& doc = FormImageHome->HomeImage;
  // Only filters with a Prepare step take opening values from the picture's size before the dialog
  // shows.
  if (decl_.Prepare) {
    FilterSettings values = Settings();
    PrepareOpening(values, doc.Width(), doc.Height());
    ApplySettings(values);
  }
  if (decl_.HasPreview()) {
    PreparePreview(doc.Width(), doc.Height());
    RunPreview();
  }
  ShowCentred();
}

void TFormFilter::ShowCentred() {
  if (decl_.CentredOnScreen && screen()) {
    // With neither a screen nor a main window, the dialog keeps its position.
    move(screen()->geometry().center() - QPoint(width() / 2, height() / 2));
  } else if (FormHome) {
    const QRect home = FormHome->geometry();
    move(home.center() - QPoint(width() / 2, height() / 2));
  }
  ui::RunDialog(this);
}

void TFormFilter::DragPreview() {
  const QPoint p = QCursor::pos();
  // Example: a pointer moved 3 screen pixels to the right pans the centre by 18 picture pixels.
  OSX->SetPosition(OSX->Position() + kDragFactor * (p.x() - anchor_.x()));
  OSY->SetPosition(OSY->Position() + kDragFactor * (p.y() - anchor_.y()));
  // The cursor is put back at the anchor, so each step measures its movement from the same point
  // and the pointer stays put.
  QCursor::setPos(anchor_);
  update();
}

QList<QWidget*> TFormFilter::BusyControls() const {
  QList<QWidget*> list;
  // The preview view is included, so a drag cannot start during a run; eventFilter checks whether
  // it is enabled.
  for (QWidget* w : {static_cast<QWidget*>(Tryb), static_cast<QWidget*>(TypeBox),
                     static_cast<QWidget*>(ImageViewUser), static_cast<QWidget*>(Przezroczystosc),
                     static_cast<QWidget*>(PrzezroczystoscField), static_cast<QWidget*>(Podglad),
                     static_cast<QWidget*>(Domyslne), static_cast<QWidget*>(OK), static_cast<QWidget*>(Anuluj)})
    if (w) list.append(w);
  for (const OwnControl& o : own_) {
    list.append(o.Widget);
    if (o.Value) list.append(o.Value);
  }
  return list;
}

void TFormFilter::ShowCancel(bool normal, bool highlighted) {
  Cancel1->setVisible(normal);
  Cancel2->setVisible(highlighted);
}

void TFormFilter::SetDialogBusy(bool busy) {
  for (QWidget* w : BusyControls()) w->setEnabled(!busy);
  // The plain cancel image is visible only while the dialog is busy.
  ShowCancel(busy, false);
}

void TFormFilter::Cancel2Click() {
  if (!running_) return;
  // Sets the flag the running kernel reads and enables the controls at once; OKClick does the
  // restore when the run returns.
  Engine().Cancelled = true;
  Progress->setValue(0);
  for (QWidget* w : BusyControls()) w->setEnabled(true);
  ShowCancel(false, false);
}

void TFormFilter::RunFullFilter() {
  CHomeImage& doc = FormImageHome->HomeImage;
  // While running_ is set, the events handled inside the run's ProcessEvents calls find OK,
  // Domyślne, Anuluj, closing and previews refused.
  running_ = true;
  RunFilter(Engine(), Operation(), Inputs(), doc.BackupImage, doc.WorkImage, doc.SelectionMask);
  running_ = false;
}

void TFormFilter::OKClick() {
  if (running_ || !FormImageHome || !FormImageHome->HomeImage.HasPicture()) return;
  CHomeImage& doc = FormImageHome->HomeImage;
  CPixelEngine& engine = Engine();
  engine.Cancelled = false;
  SetDialogBusy(true);
  RunFullFilter();
  // Cancel2Click has already enabled the controls, so this branch does not call
  // SetDialogBusy(false); the dialog stays open on the restored picture.
  if (engine.Cancelled) {
    engine.Cancelled = false;
    doc.WorkImage = doc.BackupImage;
    // The row step after the cancel click moved the bar on again.
    Progress->setValue(0);
    ExtractPreviewRegion(OSX->Position(), OSY->Position());
    RunPreview();
    return;
  }
  // A filter that changes the picture's size records it once it has its size.
  std::optional<Bitmap> finished = FinishFilter(Operation(), doc.WorkImage);
  FormImageHome->ShowOnDisplay(doc.WorkImage);
  // The committed picture becomes the starting point for the next run and for a later cancel.
  doc.BackupImage = doc.WorkImage;
  if (FormTools) FormTools->EnableMainUi();
  // A size-changing result gets no history entry here; TakeCroppedPicture receives it after the
  // dialog has closed.
  if (FormHistory && !finished)
    FormHistory->AddHistoryEntry(doc.WorkImage, QString::fromUtf8(decl_.HistoryLabel), doc.Width(), doc.Height());
  if (FormTools) FormTools->CloseToolOptionWindows();
  if (FormHome) FormHome->RestoreCleanDisplay();
  done(QDialog::Accepted);
  Progress->setValue(0);
  SetDialogBusy(false);
  if (finished) FormImageHome->TakeCroppedPicture(std::move(*finished), QString::fromUtf8(decl_.HistoryLabel));
}

void TFormFilter::CancelFilterDialog() {
  if (running_) return;
  if (FormImageHome) {
    CHomeImage& doc = FormImageHome->HomeImage;
    // Discards whatever the preview or a partial run left in WorkImage.
    doc.WorkImage = doc.BackupImage;
  }
  done(QDialog::Rejected);
  if (FormTools) {
    FormTools->EnableMainUi();
    FormTools->CloseToolOptionWindows();
  }
}

// Escape and closing the window both land here, so they discard the preview the same way Anuluj
// does.
void TFormFilter::reject() { CancelFilterDialog(); }

void TFormFilter::closeEvent(QCloseEvent* event) {
  // Closing the window during a full run would leave the run writing into a
  // document the dialog no longer owns; it waits for the run or its cancel.
  if (running_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFormFilter::keyPressEvent(QKeyEvent* event) {
  if (running_) {
    // Escape cancels the run as the cancel image does; other keys wait.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) Cancel2Click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormFilter::mouseMoveEvent(QMouseEvent* event) {
  // The highlighted image disappears once the pointer leaves the cancel image for the dialog;
  // Cancel1's moves are consumed so that they do not reach here.
  Cancel2->hide();
  QDialog::mouseMoveEvent(event);
}

bool TFormFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A press anchors the drag, a move with the left or right button held pans, and the release runs
  // the one preview the drag needs. While the view is disabled, its events fall through unhandled.
  if (watched == ImageViewUser && ImageViewUser->isEnabled()) {
    if (type == QEvent::MouseButtonPress) {
      anchor_ = QCursor::pos();
      dragging_ = true;
      DragPreview();
      return true;
    }
    if (type == QEvent::MouseMove && dragging_ &&
        (static_cast<QMouseEvent*>(event)->buttons() & (Qt::LeftButton | Qt::RightButton))) {
      DragPreview();
      return true;
    }
    if (type == QEvent::MouseButtonRelease && dragging_) {
      dragging_ = false;
      RunPreview();
      return true;
    }
  } else if (watched == Cancel1 && type == QEvent::MouseMove) {
    if (Cancel1->isVisible()) Cancel2->show();
    return true;  // not passed on to the dialog, which would hide it again
  } else if (watched == Cancel2 && type == QEvent::MouseMove) {
    return true;
  } else if ((watched == Cancel1 || watched == Cancel2) && type == QEvent::MouseButtonRelease) {
    // A click counts without a hover first (a pointer that jumped there, a touch).
    Cancel2Click();
    return true;
  } else if (type == QEvent::MouseMove && watched->objectName() == QLatin1String("OptionColumn")) {
    Cancel2->hide();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace rv
