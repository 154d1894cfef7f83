#pragma once
// Types into a grid cell as the engineer does: the cell's control is opened (as a
// double-click or the edit key opens it) and every character reaches it as a key
// press, so the control's own limits and validators act on each key. Also records
// every input the program refused, with its reason. Header-only, for the GUI tests.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "InputRefusal.h"

// "\b" in the text is the Backspace key.
inline void TypeKeys(QWidget* field, const QString& text) {
  for (QChar c : text) {
    if (c == QLatin1Char('\b')) {
      QTest::keyClick(field, Qt::Key_Backspace);
    } else if (c.unicode() < 0x80) {
      QTest::keyClick(field, c.toLatin1());
    } else {
      // A character no key of the test's keyboard carries arrives as text, as a
      // compose key or an input method delivers it.
      QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// The cell's open control, null when the cell opens none.
inline QWidget* TypeIntoCell(QAbstractItemView* grid, const QModelIndex& cell, const QString& text) {
  grid->setCurrentIndex(cell);
  // A grid whose cells show their control as soon as they are entered has it open already.
  if (!grid->indexWidget(cell)) grid->edit(cell);
  QWidget* editor = grid->indexWidget(cell);
  if (editor) TypeKeys(editor, text);
  return editor;
}

// Every refusal told while it lives, as "<field>: <reason>", and every note of a refusal
// that came into view on any window, by its text, however briefly it stayed.
class RefusalLog {
 public:
  RefusalLog() {
    connection_ = QObject::connect(&TInputRefusals::Instance(), &TInputRefusals::Refused,
                                   [this](QWidget* field, const QString& reason) {
                                     lines_ << (field ? field->objectName() : QString()) + ": " + reason;
                                   });
    QCoreApplication::instance()->installEventFilter(&notes_);
  }
  ~RefusalLog() {
    QObject::disconnect(connection_);
    QCoreApplication::instance()->removeEventFilter(&notes_);
  }
  const QStringList& Lines() const { return lines_; }
  const QStringList& NotesShown() const { return notes_.shown; }
  void Clear() {
    lines_.clear();
    notes_.shown.clear();
  }

 private:
  struct NoteWatch : QObject {
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(kInputRefusalNote))
        if (auto* note = qobject_cast<QLabel*>(watched)) shown << note->text();
      return false;
    }
    QStringList shown;
  };
  QMetaObject::Connection connection_;
  QStringList lines_;
  NoteWatch notes_;
};
