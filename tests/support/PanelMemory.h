#pragma once
// What the simulated configuration panel holds, the records as written, and the lines
// in which two such memories differ.
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "SimulatedConfigPanel.h"

// Everything the simulated panel holds, the records as written.
struct PanelMemory {
  QMap<SimulatedConfigPanel::Key, QByteArray> Points;
  QMap<int, QByteArray> Outputs;
  QByteArray PatternTable;
  QMap<int, QByteArray> ZoneTexts;
  QMap<int, QByteArray> Logic;
  QByteArray Name, Service;
  explicit PanelMemory(const SimulatedConfigPanel& p)
      : Points(p.Points), Outputs(p.Outputs), PatternTable(p.PatternTable), ZoneTexts(p.ZoneTexts), Logic(p.Logic),
        Name(p.Name), Service(p.Service) {}
};

// The lines in which two memories differ, a record each.
inline QStringList MemoryDifferences(const PanelMemory& was, const PanelMemory& is) {
  QStringList out;
  auto records = [&out](const char* kind, const auto& a, const auto& b) {
    if (a.size() != b.size()) out << QStringLiteral("%1: %2 records -> %3").arg(QLatin1String(kind)).arg(a.size()).arg(b.size());
    auto keys = a.keys() + b.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const auto& k : keys)
      if (a.value(k) != b.value(k))
        out << QStringLiteral("%1 %2: %3 -> %4")
                   .arg(QLatin1String(kind), QVariant::fromValue(k).toString(),
                        QString::fromLatin1(a.value(k).toHex(' ')), QString::fromLatin1(b.value(k).toHex(' ')));
  };
  QMap<int, QByteArray> pointsA, pointsB;  // keyed loop * 1000 + address, for the lines
  for (auto it = was.Points.begin(); it != was.Points.end(); ++it) pointsA[it.key().first * 1000 + it.key().second] = *it;
  for (auto it = is.Points.begin(); it != is.Points.end(); ++it) pointsB[it.key().first * 1000 + it.key().second] = *it;
  records("point record", pointsA, pointsB);
  records("output record", was.Outputs, is.Outputs);
  records("zone text", was.ZoneTexts, is.ZoneTexts);
  records("logic sequence", was.Logic, is.Logic);
  if (was.PatternTable != is.PatternTable) out << QStringLiteral("the ringing-pattern table differs");
  if (was.Name != is.Name || was.Service != is.Service) out << QStringLiteral("the name or service number differs");
  return out;
}

