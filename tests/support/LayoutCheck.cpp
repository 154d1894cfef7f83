/*
 * Finds layout faults by walking a window's shown widget tree with one Checker. Each widget's text
 * is measured against the room its style gives it, and the children of each widget that Qt does
 * not lay out itself are checked for reaching past their parent and for overlapping each other.
 * LayoutFaults shows a hidden window through TQuietShow and walks it once. It then switches every
 * visible QStackedWidget to each other page, with signals blocked, and walks again before
 * restoring the page it found. ControlsCoveredBy compares window-mapped rectangles of clickable
 * controls against one widget.
 */
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

namespace {

// The text a control shows: "&" marks a mnemonic and "&&" a literal ampersand.
QString Shown(QString text, bool mnemonic) {
  // Without a mnemonic the text is drawn exactly as written.
  if (!mnemonic) return text;
  // "&&" is parked as a \x01 character so the removal of single "&" spares it: "Save && &Exit"
  // becomes "Save \x01 Exit" and then "Save & Exit".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  return text.replace(QChar(1), QLatin1Char('&'));
}

// Multi-line text needs only the advance of its longest line.
int WidestLine(const QFontMetrics& fm, const QString& text) {
  int w = 0;
  for (const QString& line : text.split(QLatin1Char('\n'))) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

// Newlines become "|" so that each fault stays on one line of output.
QString Quoted(QString text) { return QLatin1Char('"') + text.replace(QLatin1Char('\n'), QLatin1Char('|')) + QLatin1Char('"'); }

QString Wider(const QString& text, int need, int have) {
  return QStringLiteral("text %1 needs %2 px, has %3").arg(Quoted(text)).arg(need).arg(have);
}

class Checker {
 public:
  // root_ decides visibility: a widget counts as shown only when it would be visible while the
  // root is.
  Checker(QWidget* root, QString name) : root_(root), name_(std::move(name)) {}

  // A hidden widget prunes its whole subtree. A compound widget still has its own text checked and
  // its children walked, but those children are not compared as siblings. Child windows are not
  // walked.
  void Walk(QWidget* w) {
    if (!Shows(w)) return;
    CheckText(w);
    if (!IsCompound(w)) CheckSiblings(w);
    for (QObject* o : w->children())
      if (auto* child = qobject_cast<QWidget*>(o); child && !child->isWindow()) Walk(child);
  }

  // One line per distinct fault, in the order first found.
  QStringList faults;

 private:
  bool Shows(const QWidget* w) const { return w == root_ || w->isVisibleTo(root_); }

  // LayoutFaults walks the whole window again for each tab page, so the same line can come back;
  // the set keeps only the first.
  void Add(const QWidget* control, const QString& what) {
    const QString line = QStringLiteral("%1: %2: %3").arg(name_, ControlName(control), what);
    if (!seen_.contains(line)) {
      seen_.insert(line);
      faults << line;
    }
  }

  // Widgets whose children are their own working parts, laid out by Qt.
  static bool IsCompound(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QTabBar*>(w);
  }

  void CheckSiblings(QWidget* parent) {
    QList<QWidget*> shown;
    for (QObject* o : parent->children()) {
      auto* c = qobject_cast<QWidget*>(o);
      // Qt's internal "qt_" parts and zero-sized widgets are left out, since neither can be cut or
      // overlapped in a way the engineer sees.
      if (!c || c->isWindow() || !Shows(c) || c->objectName().startsWith(QLatin1String("qt_"))) continue;
      if (c->geometry().isEmpty()) continue;
      shown << c;
    }
    // What lies past its parent's edge is cut off (a scrolled area's content excepted).
    if (!parent->objectName().startsWith(QLatin1String("qt_")))
      for (QWidget* c : shown)
        if (!parent->rect().contains(c->geometry())) {
          // Child geometry is in parent coordinates, so it compares directly with parent->rect().
          // A child at x 300 and 120 wide in a 400-wide parent ends at 420 and is reported.
          const QRect out = c->geometry();
          Add(c, QStringLiteral("reaches past the edge of %1 (%2,%3 %4 x %5 in %6 x %7)")
                     .arg(ControlName(parent))
                     .arg(out.x()).arg(out.y()).arg(out.width()).arg(out.height())
                     .arg(parent->width()).arg(parent->height()));
        }
    // Each unordered pair is compared once. The fault is charged to the earlier child, which is
    // the lower in stacking order.
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j) {
        // Rectangles that only touch give an empty intersection and are not reported.
        const QRect both = shown[i]->geometry() & shown[j]->geometry();
        if (!both.isEmpty() && !IsBackdropOf(shown[i], shown[j]))
          Add(shown[i], QStringLiteral("overlaps %1 by %2 x %3 px")
                            .arg(ControlName(shown[j]))
                            .arg(both.width())
                            .arg(both.height()));
      }
  }

  // An empty area lying under a control that it wholly holds (a frame that fills what
  // the editors leave free) shows nothing that could be covered. Children come in
  // stacking order: the first lies lowest.
  bool IsBackdropOf(const QWidget* lower, const QWidget* upper) const {
    // A backdrop must hold the upper widget whole; a partial overlap is always reported.
    if (!lower->geometry().contains(upper->geometry())) return false;
    // Labels, buttons, scroll areas and group boxes draw content of their own, so they are never
    // treated as an empty backdrop.
    if (qobject_cast<const QLabel*>(lower) || qobject_cast<const QAbstractButton*>(lower) ||
        qobject_cast<const QAbstractScrollArea*>(lower) || qobject_cast<const QGroupBox*>(lower))
      return false;
    // A lower widget with shown children of its own is not empty either.
    for (QObject* o : lower->children())
      if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow() && Shows(c)) return false;
    return true;
  }

  // Only the first matching kind is checked. Widgets of any other kind have no text check.
  void CheckText(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return CheckLabel(l);
    if (auto* b = qobject_cast<QPushButton*>(w)) return CheckButton(b, QStyle::SE_PushButtonContents);
    if (auto* b = qobject_cast<QCheckBox*>(w)) return CheckButton(b, QStyle::SE_CheckBoxContents);
    if (auto* b = qobject_cast<QRadioButton*>(w)) return CheckButton(b, QStyle::SE_RadioButtonContents);
    if (auto* b = qobject_cast<QToolButton*>(w)) return CheckToolButton(b);
    if (auto* c = qobject_cast<QComboBox*>(w)) return CheckCombo(c);
    if (auto* g = qobject_cast<QGroupBox*>(w)) return CheckGroupBox(g);
    if (auto* t = qobject_cast<QTableView*>(w)) return CheckTable(t);
  }

  void CheckLabel(QLabel* l) {
    // A label showing a pixmap draws no text.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    // Rich text is measured as its plain text with the tags stripped. Plain text loses its
    // mnemonic "&" only when the label has a buddy.
    const bool rich = l->textFormat() == Qt::RichText ||
                      (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    const QString text = rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                              : Shown(l->text(), l->buddy() != nullptr);
    const QFontMetrics fm(l->font());
    // contentsRect already excludes the frame; the label's margin is then taken from all four
    // sides.
    QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    int indent = l->indent();
    // A negative indent on a framed label is taken as half the width of an 'x', and this indent
    // narrows the room once.
    if (indent < 0 && l->frameWidth() > 0) indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) room.setWidth(room.width() - indent);
    if (l->wordWrap()) {
      // The box is made 100000 px tall so that only the width constrains the wrap. The needed
      // width can still exceed the room when a single word is wider.
      const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
      if (need.width() > room.width()) Add(l, Wider(text, need.width(), room.width()));
      if (need.height() > room.height())
        Add(l, QStringLiteral("text %1 needs %2 px of height, has %3").arg(Quoted(text)).arg(need.height()).arg(room.height()));
      return;
    }
    const int need = WidestLine(fm, text);
    if (need > room.width()) Add(l, Wider(text, need, room.width()));
    // Three lines with a line height of 16 and a spacing of 18 need 2 * 18 + 16 = 52 px. One pixel
    // of shortfall is tolerated.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int height = (lines - 1) * fm.lineSpacing() + fm.height();
    if (height > room.height() + 1)
      Add(l, QStringLiteral("text %1 needs %2 px of height, has %3").arg(Quoted(text)).arg(height).arg(room.height()));
  }

  void CheckButton(QAbstractButton* b, QStyle::SubElement contents) {
    if (b->text().isEmpty()) return;
    // The option mirrors the button's state because the default, auto-default and flat frames
    // change the contents rectangle the style returns.
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (auto* p = qobject_cast<QPushButton*>(b)) {
      if (p->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
      if (p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
      if (p->isFlat()) opt.features |= QStyleOptionButton::Flat;
    }
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    const QString text = Shown(b->text(), true);
    int need = WidestLine(QFontMetrics(b->font()), text);
    // A push button draws its icon beside the text inside the contents rectangle, so the icon's
    // width plus a 4 px gap is added.
    if (!b->icon().isNull() && contents == QStyle::SE_PushButtonContents) need += b->iconSize().width() + 4;
    if (need > room.width()) Add(b, Wider(text, need, room.width()));
  }

  void CheckToolButton(QToolButton* b) {
    // Icon-only buttons show no text. With FollowStyle and an icon, the style decides whether text
    // shows, so the button is skipped.
    if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) return;
    if (b->toolButtonStyle() == Qt::ToolButtonFollowStyle && !b->icon().isNull()) return;
    const QString text = Shown(b->text(), true);
    int need = WidestLine(QFontMetrics(b->font()), text);
    if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) need += b->iconSize().width() + 4;
    // Room is the button's width less 4 px, on both sides of the comparison and in the message.
    if (need > b->width() - 4) Add(b, Wider(text, need, b->width() - 4));
  }

  // A drop-down list must show each of its choices whole once it is chosen.
  void CheckCombo(QComboBox* c) {
    // An editable combo shows its text in its own line edit, which the walk reaches as a child.
    if (c->isEditable()) return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = false;
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    // Room is the edit field, where the chosen item is drawn.
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const QFontMetrics fm(c->font());
    for (int i = 0; i < c->count(); ++i) {
      // A rule of one repeated character divides the list; it is meant to run past the edge.
      const QString text = c->itemText(i);
      // "-----" is skipped because every character is the same non-letter. "aa" is still checked
      // because its character is a letter.
      if (text.size() > 1 && text.count(text.front()) == text.size() && !text.front().isLetterOrNumber()) continue;
      int need = fm.horizontalAdvance(c->itemText(i));
      if (!c->itemIcon(i).isNull()) need += c->iconSize().width() + 4;
      if (need > room.width()) Add(c, QStringLiteral("choice ") + Wider(c->itemText(i), need, room.width()));
    }
  }

  void CheckGroupBox(QGroupBox* g) {
    if (g->title().isEmpty()) return;
    const QString text = Shown(g->title(), true);
    // 12 px is allowed for the spacing around a group box title.
    const int need = QFontMetrics(g->font()).horizontalAdvance(text) + 12;
    if (need > g->width()) Add(g, QStringLiteral("title ") + Wider(text, need, g->width()));
  }

  void CheckTable(QTableView* t) {
    QAbstractItemModel* model = t->model();
    if (!model) return;
    QHeaderView* header = t->horizontalHeader();
    const int margin = t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // A cell loses the focus frame's horizontal margin plus 1 px on each side.
    const int cellMargin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    const QFontMetrics headerFm(header->font());
    // A dialog that can take any size opens wide enough for its grid: every column shows
    // whole, none runs past the grid's edge to be scrolled to. A window of fixed size
    // whose grid cannot hold them, and the main window's editors, scroll wide grids.
    const bool wholeColumns =
        !qobject_cast<const QMainWindow*>(root_) && root_->minimumSize() != root_->maximumSize();
    for (int c = 0; c < model->columnCount(); ++c) {
      // Hidden and zero-width columns are never drawn, so they are skipped.
      if (t->isColumnHidden(c) || t->columnWidth(c) == 0) continue;
      const QString caption = model->headerData(c, Qt::Horizontal).toString();
      if (!header->isHidden()) {
        const int need = WidestLine(headerFm, caption) + 2 * margin;
        if (need > header->sectionSize(c))
          Add(t, QStringLiteral("heading ") + Wider(caption, need, header->sectionSize(c)));
      }
      // The section's right edge is in viewport coordinates. A section at 350 that is 100 wide
      // ends at 450, past a 400-wide viewport.
      const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
      if (wholeColumns && right > t->viewport()->width())
        Add(t, QStringLiteral("column %1 reaches past the grid's edge: needs %2 px, the grid shows %3")
                   .arg(Quoted(caption))
                   .arg(right)
                   .arg(t->viewport()->width()));
      // Only the first 200 rows are measured, which bounds the time spent on large grids.
      const int rows = std::min(model->rowCount(), 200);
      for (int r = 0; r < rows; ++r) {
        if (t->isRowHidden(r)) continue;
        const QModelIndex index = model->index(r, c);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty()) continue;
        const QVariant fontData = index.data(Qt::FontRole);
        // A FontRole from the model overrides the view's font for that cell.
        const QFontMetrics fm(fontData.isValid() ? fontData.value<QFont>() : t->font());
        const int room = t->columnWidth(c) - cellMargin;
        const int need = WidestLine(fm, text);
        if (need > room)
          Add(t, QStringLiteral("row %1 column %2 ").arg(r + 1).arg(Quoted(caption)) + Wider(text, need, room));
      }
    }
  }

  QWidget* root_;
  QString name_;
  QSet<QString> seen_;
};

}  // namespace

// An already visible window is left as it is, and shown_ stays false so the destructor does not
// hide it. The filter goes on before show() so that the Show event is swallowed. Posted layout
// requests are then flushed so that geometry is final before anything is measured.
TQuietShow::TQuietShow(QWidget* window) : window_(window) {
  if (window_->isVisible()) return;
  window_->installEventFilter(this);
  window_->show();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  shown_ = true;
}

// The filter is still installed during hide(), so the Hide event is swallowed too; it is removed
// afterwards.
TQuietShow::~TQuietShow() {
  if (shown_) window_->hide();
  window_->removeEventFilter(this);
}

// Returning true eats the event: only the window's own Show and Hide events are eaten, and all
// other events pass through.
bool TQuietShow::eventFilter(QObject* watched, QEvent* event) {
  return watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide);
}

QString ControlName(const QWidget* control) {
  // An object name, when set, wins over class and text.
  if (!control->objectName().isEmpty()) return control->objectName();
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(control)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(control)) text = b->text();
  QString name = QString::fromLatin1(control->metaObject()->className());
  if (!text.isEmpty()) name += QLatin1Char(' ') + Quoted(text);
  return name;
}

namespace {

// A control is anything that is a button or that can take focus.
bool IsControl(const QWidget* w) { return qobject_cast<const QAbstractButton*>(w) || w->focusPolicy() != Qt::NoFocus; }

// A control that lies inside another (a spin box's own text field) is part of it.
bool InsideControl(const QWidget* w, const QWidget* window) {
  // The walk goes up through the parents, stopping at the window.
  for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (IsControl(p)) return true;
  return false;
}

}  // namespace

QStringList ControlsCoveredBy(const QWidget* cover) {
  QStringList covered;
  const QWidget* window = cover->window();
  // A top-level widget, or a hidden one, covers nothing.
  if (window == cover || !cover->isVisible()) return covered;
  // Both rectangles are mapped into window coordinates so that widgets at different depths can be
  // compared.
  const QRect at(cover->mapTo(window, QPoint(0, 0)), cover->size());
  for (const QWidget* w : window->findChildren<QWidget*>()) {
    // The cover's own descendants are not counted as covered.
    if (w == cover || w->isWindow() || cover->isAncestorOf(w) || !w->isVisible() || !w->isEnabled()) continue;
    if (!IsControl(w) || InsideControl(w, window)) continue;
    const QRect control(w->mapTo(window, QPoint(0, 0)), w->size());
    if (control.intersects(at)) covered << ControlName(w);
  }
  return covered;
}

QStringList LayoutFaults(QWidget* window, const QString& windowName) {
  // The given name wins, then the object name, then the window title.
  const QString name = !windowName.isEmpty()            ? windowName
                       : !window->objectName().isEmpty() ? window->objectName()
                                                         : window->windowTitle();
  // The guard lives until return, so the window stays shown for every walk and is hidden
  // afterwards.
  TQuietShow shown(window);
  Checker check(window, name);
  check.Walk(window);
  // Every page of every tab widget and wizard, one after the other.
  for (QStackedWidget* pages : window->findChildren<QStackedWidget*>()) {
    if (!pages->isVisibleTo(window)) continue;
    auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget());
    const int was = pages->currentIndex();
    for (int i = 0; i < pages->count(); ++i) {
      if (i == was) continue;
      // Blocking signals keeps the window's page-change handlers from running during the visit.
      const QSignalBlocker quiet(pages), quietTabs(tabs);
      if (tabs)
        tabs->setCurrentIndex(i);
      else
        pages->setCurrentIndex(i);
      // Flushing layout requests gives the newly shown page its geometry before the walk.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      check.Walk(window);
    }
    // The page found at the start is restored, again with signals blocked.
    const QSignalBlocker quiet(pages), quietTabs(tabs);
    if (tabs)
      tabs->setCurrentIndex(was);
    else
      pages->setCurrentIndex(was);
  }
  return check.faults;
}
