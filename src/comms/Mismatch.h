#pragma once
// The mismatch report: the addresses where the panel found another device than the
// one sent. A tool window beside the main window, shown without blocking it; its lines
// stay until the next send clears them.
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

class TfrmMismatch : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmMismatch(QWidget* parent = nullptr);
  ~TfrmMismatch() override;

  // "Mismatch on Peripheral Loop at address 5." for loop 0, else
  // "Mismatch on Loop 3 at address 12.".
  static QString LineFor(quint8 loop, quint16 address);
  void Clear();
  void Add(quint8 loop, quint16 address);
  QStringList Lines() const;

  QLabel* lblTop;
  QListWidget* lbxMismatches;
  QPushButton* butClose;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void butCloseClick();
};

// The one instance; the first one made until it goes.
extern TfrmMismatch* frmMismatch;
