#pragma once
// The end of a receive names the devices without inputs and outputs it received (a
// configuration file keeps no type for them): announced for a configuration that holds
// such devices where the receive reads them (the peripheral loop and the first `loops`
// loops); nothing when it holds none.
#include <QStringList>

#include "ConfigFile.h"
#include "MessageScript.h"
#include "classTPanel.h"

inline void ExpectUnkeptDevicesNote(const TLYPanel& received, int loops) {
  QStringList lines;
  auto walk = [&](const TLoop& loop, const QString& name) {
    for (int a = 1; a <= loop.Slots.Count(); ++a)
      if (loop.Item(quint8(a))->DBRef != 0 && loop.Item(quint8(a))->InputPoints.Count() == 0 &&
          loop.Item(quint8(a))->OutputPoints.Count() == 0)
        lines << QStringLiteral("%1, address %2").arg(name).arg(a);
  };
  walk(received.PeripheralLoop, QStringLiteral("peripheral loop"));
  for (int l = 1; l <= loops && l <= received.Loops.Count(); ++l) walk(*received.Loops.Item(quint8(l)), QStringLiteral("loop %1").arg(l));
  if (lines.isEmpty()) return;
  MessageScript::Current().ExpectContaining(
      QStringLiteral("does not keep the type of a device without inputs and outputs") +
          QStringLiteral(", such as a display, printer or network module of the peripheral loop. These were received:\n\n") +
          lines.mid(0, 10).join(QLatin1Char('\n')) + QLatin1Char('\n'),
      mrOk);
}
