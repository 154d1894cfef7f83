#pragma once
// What a field does not take is refused where it is typed: the reason is shown at the
// field, and whoever listens (a test, a log) hears of it.
#include <QObject>
#include <QString>

class QWidget;

class TInputRefusals : public QObject {
  Q_OBJECT
 public:
  static TInputRefusals& Instance();

 signals:
  void Refused(QWidget* field, const QString& reason);
};

// Shows the reason just below the field (a grid cell's control: below the cell).
void ShowInputRefusal(QWidget* field, const QString& reason);
