#pragma once
// The pieces of the notes a transfer gives the engineer at its end: addresses as the
// engineer names them, lists that still fit a screen, and "5 and 6".
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "PointRecord.h"

// An address as the engineer's notes name it: "loop 1, address 5", "peripheral loop, address 3"
// (the loop as the panel numbers it, 6 the peripheral loop).
inline QString NoteAddressText(quint8 wireLoop, quint8 address) {
  const QString loop = wireLoop == PointCommand::PERIPHERAL_LOOP ? QStringLiteral("peripheral loop")
                                                                 : QStringLiteral("loop %1").arg(wireLoop);
  return QStringLiteral("%1, address %2").arg(loop).arg(address);
}

// A line for each of the first ten entries, then "and N more ...": a panel that gives
// cause for it at every address gets a note that still fits a screen.
template <class List, class Line>
QString NoteListedLines(const List& list, Line line, const char* more) {
  constexpr size_t kListed = 10;
  QString text;
  for (size_t i = 0; i < size_t(list.size()) && i < kListed; ++i) text += line(list[i]) + QLatin1Char('\n');
  if (size_t(list.size()) > kListed)
    text += QStringLiteral("and %1 more %2\n").arg(size_t(list.size()) - kListed).arg(QLatin1String(more));
  return text;
}

// "a", "a and b", "a, b and c".
inline QString NoteAndList(const QStringList& items) {
  if (items.size() <= 1) return items.value(0);
  return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// "Onboard output 5", "Onboard outputs 5 and 6".
inline QString NoteOnboardOutputs(const QStringList& numbers) {
  return (numbers.size() == 1 ? QStringLiteral("Onboard output ") : QStringLiteral("Onboard outputs ")) +
         NoteAndList(numbers);
}
