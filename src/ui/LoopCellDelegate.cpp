#include "LoopCellDelegate.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "LimitedSpinBox.h"
#include "Loopframe.h"

namespace {

// The text a control showed when its cell was entered: leaving it unchanged writes
// nothing, so entering a cell never rewrites a value that lies outside today's limits.
constexpr const char* kShownText = "shownText";

QString ShownText(const QWidget* editor) {
  if (auto* spin = qobject_cast<const QSpinBox*>(editor)) return QString::number(spin->value());
  if (auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
  if (auto* edit = qobject_cast<const QLineEdit*>(editor)) return edit->text();
  return {};
}

}  // namespace

TLoopCellDelegate::TLoopCellDelegate(TfrmLoopEdit* frame, QObject* parent)
    : TCellControlDelegate([frame](const QModelIndex& index) { return frame->CellControl(index.column(), index.row()); },
                           parent),
      frame_(frame) {}

QWidget* TLoopCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  if (index.column() == TfrmLoopEdit::colInputAction && frame_->ActionChoiceAt(index.row()).Ellipsis) {
    // One action per input: the cell opens the per-input dialog.
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName("butActions");
    connect(button, &QPushButton::clicked, frame_, [this, button] {
      emit const_cast<TLoopCellDelegate*>(this)->closeEditor(button, NoHint);
      QTimer::singleShot(0, frame_, [f = frame_] { f->SetupActionChoice(true); });
    });
    return button;
  }
  QWidget* editor = TCellControlDelegate::createEditor(parent, option, index);
  if (!editor) return nullptr;
  static const char* names[TfrmLoopEdit::colCount] = {
      "", "edtDescription", "", "wwseZones", "wwseEvents", "wwseGroups", "wwseNumInputs", "",
      "wwcbAction", "wwsePreAlarm", "wwseAlarm", "wwseSensitivity", "wwseNumOutputs"};
  if (index.column() >= 0 && index.column() < TfrmLoopEdit::colCount) editor->setObjectName(names[index.column()]);
  if (auto* spin = qobject_cast<TLimitedSpinBox*>(editor); spin && index.column() == TfrmLoopEdit::colOutputs) {
    // Each step of the outputs spin reaches the row at once (its picture follows); a
    // number being typed reaches it only when it is committed whole.
    connect(spin, &TLimitedSpinBox::Stepped, this, [this, spin] {
      emit const_cast<TLoopCellDelegate*>(this)->commitData(spin);
    });
  }
  return editor;
}

void TLoopCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (qobject_cast<QPushButton*>(editor)) return;
  const QSignalBlocker quiet(editor);
  TCellControlDelegate::setEditorData(editor, index);
  editor->setProperty(kShownText, ShownText(editor));
}

void TLoopCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (qobject_cast<QPushButton*>(editor)) return;
  // A typed number is taken first, so that the text compared is the number taken.
  const std::optional<QVariant> value = TakeValue(editor);
  if (!value) return;  // the cell keeps its value
  const QString shown = ShownText(editor);
  if (shown == editor->property(kShownText).toString()) return;
  editor->setProperty(kShownText, shown);
  WriteValue(model, index, *value);
}

bool TLoopCellDelegate::eventFilter(QObject* watched, QEvent* event) {
  // Enter on the action cell's "..." opens the per-input dialog at once.
  if (auto* button = qobject_cast<QPushButton*>(watched); button && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      button->click();
      return true;
    }
  }
  return TCellControlDelegate::eventFilter(watched, event);
}
