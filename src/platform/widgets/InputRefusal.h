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

// How long a reason stays shown: long enough to read it twice over.
constexpr int kInputRefusalShownMs = 6000;
// The object name of the note in which a window shows the reason.
constexpr const char* kInputRefusalNote = "inputRefusal";

// Shows the reason on the field's window, for kInputRefusalShownMs or until the window
// is hidden: beside the field where it hides none of the window's controls (below it
// where there is room), and a grid cell's control just below the cell.
void ShowInputRefusal(QWidget* field, const QString& reason);
