#pragma once
// A grid's view of one table: the data source between a TTable and a QTableView.
// Columns name table fields; each column may have its own caption and display-text
// hook, and one hook answers the other roles (colours, fonts, pictures). Edits go
// through the table's field checks and write one field of one row without moving the
// table's cursor; a refused value leaves the row unchanged and its message goes to the
// error handler and out as EditRefused (the model itself never shows a message). Rows
// that the table adds or removes arrive as row insertions and removals, so a view keeps
// its current cell, selection and open editor. Columns whose field is hidden are left out.
#include <QAbstractTableModel>
#include <functional>

#include "Table.h"

struct TTableColumn {
  QString Field;
  QString Caption{};  // empty: the field's label, else its name
  // The text shown for a value; empty hook: the field's own display text.
  std::function<QString(int row, const QVariant& value)> DisplayText{};
  bool ReadOnly = false;
};

class TTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTableModel(QObject* parent = nullptr);

  // Attaches the model to a table; null detaches it (the grid then shows nothing).
  void SetTable(TTable* table);
  TTable* Table() const { return table_; }

  // The columns in order; an empty list shows every visible field.
  void SetColumns(QList<TTableColumn> columns);
  // Answers roles other than display and edit (background, foreground, font ...).
  void SetRoleHook(std::function<QVariant(int row, int column, int role)> hook);
  // Receives the message of a refused edit (besides the EditRefused signal).
  void SetErrorHandler(std::function<void(const QString&)> handler);

  // The table field index behind a column, -1 when there is none.
  int FieldOfColumn(int column) const;
  int ColumnOfField(const QString& field) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  // The table's cursor moved to this row (for a view that follows the cursor).
  void CurrentRowChanged(int row);
  // An edit through the grid was refused with this message; the row is unchanged.
  void EditRefused(const QString& message);

 private:
  void Rebuild();  // the visible columns from the configured ones
  void Reset();

  TTable* table_ = nullptr;
  QList<TTableColumn> configured_;
  QList<TTableColumn> columns_;  // the shown ones
  QList<int> fieldOf_;
  std::function<QVariant(int, int, int)> roleHook_;
  std::function<void(const QString&)> errorHandler_;
  QList<QMetaObject::Connection> connections_;
};
