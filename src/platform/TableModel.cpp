/*
 * Presents a TTable to Qt views as a flat table model. Rows are the table's current view
 * (filtered, in index order) and columns are the visible fields named by SetColumns or, when none
 * are named, every visible field in schema order. The table's row signals are forwarded to Qt's
 * begin/end insert and remove calls, so a view follows each single move, while a data reset or a
 * shown or hidden field rebuilds the columns inside a model reset. Cells are read through ValueAt
 * and written through SetValueAt, so the table's cursor stays where it was.
 */
#include "TableModel.h"

TTableModel::TTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TTableModel::SetTable(TTable* table) {
  beginResetModel();
  // The previous table's connections are dropped first, so its signals no longer reach this model
  // once it is replaced.
  for (const auto& c : connections_) disconnect(c);
  connections_.clear();
  table_ = table;
  if (table_) {
    connections_ << connect(table_, &TTable::DataReset, this, &TTableModel::Reset)
                 << connect(table_, &TTable::FieldsChanged, this, &TTableModel::Reset)
                 << connect(table_, &TTable::RowAboutToBeInserted, this,
                            [this](int row) { beginInsertRows(QModelIndex(), row, row); })
                 << connect(table_, &TTable::RowInserted, this, [this] { endInsertRows(); })
                 << connect(table_, &TTable::RowAboutToBeRemoved, this,
                            [this](int row) { beginRemoveRows(QModelIndex(), row, row); })
                 << connect(table_, &TTable::RowRemoved, this, [this] { endRemoveRows(); })
                 << connect(table_, &TTable::RowChanged, this,
                            [this](int row) {
                              // A change for a row outside the current row count, or while no
                              // column is shown, is ignored rather than given an invalid index
                              // range.
                              if (row >= 0 && row < rowCount() && columnCount() > 0)
                                emit dataChanged(index(row, 0), index(row, columnCount() - 1));
                            })
                 << connect(table_, &TTable::CurrentRowChanged, this, &TTableModel::CurrentRowChanged)
                 << connect(table_, &QObject::destroyed, this, [this] { SetTable(nullptr); });
  }
  Rebuild();
  endResetModel();
}

void TTableModel::SetColumns(QList<TTableColumn> columns) {
  beginResetModel();
  configured_ = std::move(columns);
  Rebuild();
  endResetModel();
}

void TTableModel::SetRoleHook(std::function<QVariant(int, int, int)> hook) { roleHook_ = std::move(hook); }
void TTableModel::SetErrorHandler(std::function<void(const QString&)> h) { errorHandler_ = std::move(h); }

void TTableModel::Reset() {
  beginResetModel();
  Rebuild();
  endResetModel();
}

void TTableModel::Rebuild() {
  columns_.clear();
  fieldOf_.clear();
  if (!table_) return;
  QList<TTableColumn> wanted = configured_;
  // No configured columns means one column per field of the table.
  if (wanted.isEmpty())
    for (int i = 0; i < table_->FieldCount(); ++i) wanted << TTableColumn{table_->Fields(i).FieldName()};
  for (const TTableColumn& c : wanted) {
    TField* f = table_->FindField(c.Field);
    // Unknown and hidden fields are skipped, so columns_ and fieldOf_ always have the same length
    // and position i of one belongs to position i of the other.
    if (!f || !f->Visible()) continue;
    columns_ << c;
    fieldOf_ << f->Index();
  }
}

int TTableModel::FieldOfColumn(int column) const { return column >= 0 && column < fieldOf_.size() ? fieldOf_[column] : -1; }

int TTableModel::ColumnOfField(const QString& field) const {
  for (int i = 0; i < columns_.size(); ++i)
    if (columns_[i].Field == field) return i;
  return -1;
}

int TTableModel::rowCount(const QModelIndex& parent) const {
  // An inactive table shows no rows.
  return parent.isValid() || !table_ || !table_->Active() ? 0 : table_->RecordCount();
}

int TTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant TTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !table_ || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  // Every role other than display and edit goes to the role hook with the row and column, or
  // yields nothing without a hook.
  if (role != Qt::DisplayRole && role != Qt::EditRole)
    return roleHook_ ? roleHook_(index.row(), index.column(), role) : QVariant();
  const int field = fieldOf_[index.column()];
  const QVariant value = table_->ValueAt(index.row(), field);
  const TFieldDef& def = table_->Schema().Fields[field];
  switch (role) {
    case Qt::DisplayRole: {
      const TTableColumn& c = columns_[index.column()];
      if (c.DisplayText) return c.DisplayText(index.row(), value);
      if (value.isNull()) return QString();
      // A boolean shows its schema texts only when a TrueText is set; otherwise the value's own
      // text, such as "true", is shown.
      if (def.Type == TFieldType::Boolean && !def.TrueText.isEmpty())
        return value.toBool() ? def.TrueText : def.FalseText;
      // Text fields hold single-byte text, so their bytes are read as Latin-1.
      if (def.Type == TFieldType::Text) return QString::fromLatin1(value.toByteArray());
      return value.toString();
    }
    case Qt::EditRole:
      if (def.Type == TFieldType::Text) return QString::fromLatin1(value.toByteArray());
      return value;
    default:
      return roleHook_ ? roleHook_(index.row(), index.column(), role) : QVariant();
  }
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Vertical headers number the rows from 1.
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columns_.size()) return {};
  const TTableColumn& c = columns_[section];
  // An empty column caption falls back to the field's caption in the schema.
  return c.Caption.isEmpty() ? table_->Schema().Fields[fieldOf_[section]].Caption() : c.Caption;
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid() || !table_) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const int field = FieldOfColumn(index.column());
  // A cell is editable only when neither its column nor its field is read-only.
  if (field >= 0 && !columns_[index.column()].ReadOnly && !table_->Fields(field).ReadOnly())
    f |= Qt::ItemIsEditable;
  return f;
}

bool TTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Going through flags refuses read-only cells before the table is asked.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  try {
    // Texts from an editor are single-byte texts of the table.
    table_->SetValueAt(index.row(), fieldOf_[index.column()],
                       value.typeId() == QMetaType::QString ? QVariant(value.toString().toLatin1()) : value);
  } catch (const ETableError& e) {
    if (errorHandler_) errorHandler_(e.Message());
    emit EditRefused(e.Message());
    return false;
  }
  return true;
}
