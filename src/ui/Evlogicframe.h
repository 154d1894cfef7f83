#pragma once
// The event-logic editor: one row of "Event Logic" per logic sequence that the panel
// keeps (panel software 814 to 833 keeps sequences 1 to 20 only, so only those are
// shown). Test Logic reports sequences whose new event is one of their own causes.
#include <memory>

#include "CellControlDelegate.h"
#include "GridFrame.h"

class QPushButton;
namespace Ui {
class TfrmEvLogEdit;
}

class TfrmEvLogEdit : public TGridFrame {
  Q_OBJECT
 public:
  explicit TfrmEvLogEdit(QWidget* parent = nullptr);
  ~TfrmEvLogEdit() override;
  // Columns, in-cell controls, colours and the rows kept for the panel software, for a
  // freshly filled table; shows the frame.
  void SetupGrid();
  // The engineer's delay edit, as the delay spin commits it.
  void DelayEdited(int row, int seconds);

  QTableView* grdEvLogic;
  QPushButton* btnTest;
  QPushButton* btnClear;
  TCellControlDelegate* wwcbLogic;
  TCellControlDelegate* wwseCause;
  TCellControlDelegate* wwseDelay;

 private slots:
  void btnTestClick();
  void btnClearClick();

 public:
  // The table shows every sequence again once the editor is left (reports read it).
  void setVisible(bool visible) override;

 private:
  QVariant CellRole(int row, int column, int role) const;

  std::unique_ptr<Ui::TfrmEvLogEdit> ui_;
  QMetaObject::Connection rowEnter_;
};
