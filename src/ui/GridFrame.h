#pragma once
// What the grid editors have in common: a heading over a grid that shows one working
// table through the main window's data source, and no context menu of the frame.
#include <QFrame>

class QLabel;
class QTableView;
class QVBoxLayout;
class TTableModel;

// The bold heading at the top of an editor frame.
QLabel* MakeEditorHeading(const QString& text, QWidget* parent);

class TGridFrame : public QFrame {
  Q_OBJECT
 public:
  TGridFrame(const char* frameName, const char* gridName, const QString& heading, QWidget* parent);

  // Binds the grid to a data source (null unbinds it).
  virtual void BindGrid(TTableModel* source);
  QTableView* Grid() const { return grid_; }
  QLabel* Heading() const { return heading_; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  QVBoxLayout* Layout() const { return layout_; }

 private:
  QLabel* heading_;
  QTableView* grid_;
  QVBoxLayout* layout_;
};
