#include "LoopCellDelegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "Loopframe.h"

namespace {
// The value a spin showed when its cell was entered; leaving it unchanged writes nothing,
// so entering a cell never rewrites a value that lies outside today's limits.
constexpr const char* kShownValue = "shownValue";
}  // namespace

TLoopCellDelegate::TLoopCellDelegate(TfrmLoopEdit* frame, QObject* parent)
    : QStyledItemDelegate(parent), frame_(frame) {}

QWidget* TLoopCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
  const int column = index.column();
  switch (column) {
    case TfrmLoopEdit::colDescription: {
      auto* edit = new QLineEdit(parent);
      edit->setObjectName("edtDescription");
      edit->setMaxLength(20);
      return edit;
    }
    case TfrmLoopEdit::colInputAction: {
      const TActionChoice choice = frame_->ActionChoiceAt(index.row());
      if (choice.Ellipsis) {
        // One action per input: the cell opens the per-input dialog.
        auto* button = new QPushButton(QStringLiteral("..."), parent);
        button->setObjectName("butActions");
        connect(button, &QPushButton::clicked, frame_, [this, button] {
          emit const_cast<TLoopCellDelegate*>(this)->closeEditor(button, NoHint);
          QTimer::singleShot(0, frame_, [f = frame_] { f->SetupActionChoice(true); });
        });
        return button;
      }
      if (choice.ReadOnly) return nullptr;
      auto* combo = new QComboBox(parent);
      combo->setObjectName("wwcbAction");
      combo->addItems(choice.Items);
      return combo;
    }
    case TfrmLoopEdit::colZone:
    case TfrmLoopEdit::colEvent:
    case TfrmLoopEdit::colGroup:
    case TfrmLoopEdit::colInputs:
    case TfrmLoopEdit::colPre:
    case TfrmLoopEdit::colFire:
    case TfrmLoopEdit::colSensBand:
    case TfrmLoopEdit::colOutputs: {
      const TSpinLimits limits = frame_->CellLimits(column, index.row());
      if (limits.ReadOnly) return nullptr;
      auto* spin = new QSpinBox(parent);
      spin->setObjectName("spnCell");
      spin->setRange(limits.Min, std::max(limits.Min, limits.Max));
      if (column == TfrmLoopEdit::colOutputs) {
        // Each step of the outputs spin reaches the row at once (its icon follows).
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
          emit const_cast<TLoopCellDelegate*>(this)->commitData(spin);
        });
      }
      return spin;
    }
    default:
      return QStyledItemDelegate::createEditor(parent, option, index);
  }
}

void TLoopCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QVariant value = index.data(Qt::EditRole);
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    const QSignalBlocker quiet(spin);
    spin->setValue(value.toInt());
    spin->setProperty(kShownValue, spin->value());
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentIndex(std::max(0, combo->findText(value.toString())));
    combo->setProperty(kShownValue, combo->currentText());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(value.toString());
  } else if (!qobject_cast<QPushButton*>(editor)) {
    QStyledItemDelegate::setEditorData(editor, index);
  }
}

void TLoopCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
    if (spin->value() == spin->property(kShownValue).toInt()) return;
    spin->setProperty(kShownValue, spin->value());
    model->setData(index, spin->value());
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    if (combo->currentText() == combo->property(kShownValue).toString()) return;
    model->setData(index, combo->currentText());
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    if (edit->text() != index.data(Qt::EditRole).toString()) model->setData(index, edit->text());
  } else if (!qobject_cast<QPushButton*>(editor)) {
    QStyledItemDelegate::setModelData(editor, model, index);
  }
}
