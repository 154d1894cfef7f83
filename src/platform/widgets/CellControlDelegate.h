#pragma once
// A grid column's in-cell control: a drop-down list or a spin edit whose choices,
// range and read-only state are worked out afresh from the row each time a cell is
// entered for editing. A read-only cell opens no control, so it cannot be changed.
#include <QList>
#include <QPair>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>
#include <optional>

struct TCellControl {
  enum Kind { Combo, Spin, Text };
  Kind Type = Spin;
  bool ReadOnly = false;
  // Combo: the texts shown and the values written to the cell.
  QList<QPair<QString, QVariant>> Choices;
  // Combo: the choice to show when the editor opens; -1: the cell's own value.
  int Preselect = -1;
  // Spin
  int Min = 0;
  int Max = 0;
  int Step = 1;
  int MaxLength = 0;  // characters the text accepts; 0: any

  static TCellControl ComboOf(const QStringList& texts);  // each text is its own value
  static TCellControl ComboOf(QList<QPair<QString, QVariant>> choices);
  static TCellControl SpinOf(int min, int max, int step = 1);
  static TCellControl TextOf(int maxLength);
};

class QAbstractItemView;
class QKeyEvent;

// Keys that edit what a control holds: Delete, Backspace, Insert, and cut, copy and
// paste. A control open in a grid's cell keeps them, and so does its drop-down list:
// none of them reaches a command of the editor around the grid, which would remove,
// insert, cut or paste the row's device.
bool IsCellEditingKey(const QKeyEvent* key);
// The widget is a control open in a grid's cell, lies inside one, or lies in the
// drop-down list of one.
bool IsInCellControl(const QWidget* widget);

// Writes the value of a control still open in the grid's current cell into the cell
// and closes the control, as leaving the cell does; false when none is open. Every
// store of an editor's grid runs it first, so what was typed is what is kept.
bool CommitOpenCellEdit(QAbstractItemView* grid);

class TCellControlDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using Rule = std::function<TCellControl(const QModelIndex&)>;
  // Writes a value the engineer chose into the cell; the default writes it through
  // the model's setData.
  using Commit = std::function<void(const QModelIndex&, const QVariant&)>;

  explicit TCellControlDelegate(Rule rule, QObject* parent = nullptr);
  void SetCommit(Commit commit) { commit_ = std::move(commit); }
  // Enter leaves the cell for the next one, as Tab does (a grid worked through cell by cell).
  void SetEnterMovesOn(bool on) { enterMovesOn_ = on; }
  // The control for a cell as it would open now.
  TCellControl ControlFor(const QModelIndex& index) const { return rule_(index); }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  // A drop-down list narrower than its longest choice opens wider than its column.
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;

 protected:
  // The value the control holds, taken once: a number typed into a spin control is
  // taken (or refused, its reason shown) here. None when nothing is to be written.
  static std::optional<QVariant> TakeValue(QWidget* editor);
  // Writes a value taken from the control into the cell.
  void WriteValue(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const;
  // In a grid whose cells open as the cursor enters them, Up and Down move to the row
  // above or below, as over closed cells, instead of stepping the open control. The
  // control and its drop-down list keep the editing keys (IsCellEditingKey).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateControl(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  Rule rule_;
  Commit commit_;
  bool enterMovesOn_ = false;
};
