#pragma once
// What the grid editors have in common: a heading over a grid that shows one working
// table through the main window's data source, and no context menu of the frame.
#include <QFrame>
#include <QHash>

#include "TableModel.h"

class QLabel;
class QTableView;
class QVBoxLayout;

// A grid column over a field, with its caption where it differs from the field's own.
inline TTableColumn GridColumn(const QString& field, const QString& caption = {}, bool readOnly = false,
                               std::function<QString(int, const QVariant&)> text = {}) {
  TTableColumn c;
  c.Field = field;
  c.Caption = caption;
  c.DisplayText = std::move(text);
  c.ReadOnly = readOnly;
  return c;
}

// After an engineer's time-delay edit above the EN54 limit: the warning, shown once
// the cell's control has closed, so the message never interrupts the commit.
void WarnIfAboveEN54(QObject* context, int seconds);

// The bold heading at the top of an editor frame.
QLabel* MakeEditorHeading(const QString& text, QWidget* parent);
void StyleEditorHeading(QLabel* heading);
// Widens each column of the grid so that its caption and its texts are read whole, and
// to at least `minChars` average characters where given (caption -> characters). The
// texts measured are those of every row, or with sampleRows of that many rows, half
// from the top and half from the bottom, for a grid whose rows are of a few kinds
// grouped in order (measuring thousands of rows would cost more than a switch may take).
void FitColumnsToCaptions(QTableView* grid, const QHash<QString, int>& minChars = {}, int sampleRows = -1);

class TGridFrame : public QFrame {
  Q_OBJECT
 public:
  TGridFrame(const char* frameName, const char* gridName, const QString& heading, QWidget* parent);
  // For a frame whose layout comes from its form: the form's grid and heading are
  // handed over with AdoptGrid.
  explicit TGridFrame(QWidget* parent);

  // Binds the grid to a data source (null unbinds it).
  virtual void BindGrid(TTableModel* source);
  QTableView* Grid() const { return grid_; }
  QLabel* Heading() const { return heading_; }

 protected:
  void AdoptGrid(QTableView* grid, QLabel* heading);
  void contextMenuEvent(QContextMenuEvent* event) override;
  QVBoxLayout* Layout() const { return layout_; }

 private:
  QLabel* heading_ = nullptr;
  QTableView* grid_ = nullptr;
  QVBoxLayout* layout_ = nullptr;
};
