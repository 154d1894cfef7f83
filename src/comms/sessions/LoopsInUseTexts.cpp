/*
 * Builds the texts about a panel and a configuration whose loop or onboard-output counts differ.
 * UnwrittenLoopsQuestion joins up to two paragraphs, one for the panel's extra loops and one for
 * its extra onboard outputs, then adds the closing question, or returns empty. LoopsLeftOutText
 * chooses one of four endings from the direction of the transfer and which side has more loops.
 * Both open with LoopCountsText and name loop ranges with LoopSpanText.
 */
#include "LoopsInUseTexts.h"

#include <QStringList>

#include "NoteLines.h"

namespace {

// "Loop 3", "Loops 3 to 5".
QString LoopSpanText(int first, int last) {
  // One loop is named alone: first 3 and last 3 give "Loop 3", while 3 and 5 give "Loops 3 to 5".
  if (first == last) return QStringLiteral("Loop %1").arg(first);
  return QStringLiteral("Loops %1 to %2").arg(first).arg(last);
}

// "The panel has 5 loops, but the configuration has only 2."
QString LoopCountsText(int panelLoops, int configLoops) {
  const QString panel = panelLoops == 1 ? QStringLiteral("1 loop") : QStringLiteral("%1 loops").arg(panelLoops);
  // "only" is added only when the panel has more loops: 5 and 2 give "The panel has 5 loops, but
  // the configuration has only 2."
  return QStringLiteral("The panel has %1, but the configuration has %2%3.")
      .arg(panel, panelLoops > configLoops ? QStringLiteral("only ") : QString())
      .arg(configLoops);
}

}  // namespace

QString UnwrittenLoopsQuestion(int panelLoops, int configLoops, int panelOnboard, int configOnboard) {
  QStringList parts;
  if (panelLoops > configLoops) {
    // Picks "it" for a single extra loop and "them" for more: a panel of 3 loops against a
    // configuration of 2 says "Loop 3 ... on it".
    const bool one = panelLoops == configLoops + 1;
    parts << LoopCountsText(panelLoops, configLoops) + QStringLiteral("\n\n") +
                 LoopSpanText(configLoops + 1, panelLoops) +
                 QStringLiteral(" of the panel will not be written, and the ") +
                 QStringLiteral("output settings of the devices on %1 will be removed from the panel.")
                     .arg(one ? QStringLiteral("it") : QStringLiteral("them"));
  }
  if (panelOnboard > configOnboard) {
    QStringList numbers;
    // Lists each onboard output the configuration lacks: 6 on the panel against 4 gives "5" and
    // "6", which read as "Onboard outputs 5 and 6".
    for (int o = configOnboard + 1; o <= panelOnboard; ++o) numbers << QString::number(o);
    const bool one = numbers.size() == 1;
    parts << QStringLiteral("%1 of the panel, which the configuration does not have, will be written as not "
                            "fitted, and %2 settings will be removed from the panel.")
                 .arg(NoteOnboardOutputs(numbers), one ? QStringLiteral("its") : QStringLiteral("their"));
  }
  // Empty when neither paragraph applies, so the caller has nothing to ask.
  if (parts.isEmpty()) return QString();
  return parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\nDo you still wish to continue ?");
}

QString LoopsLeftOutText(bool toPanel, int panelLoops, int configLoops) {
  if (panelLoops == configLoops) return QString();
  // A send to a panel of more loops was agreed to before it started.
  if (toPanel && panelLoops > configLoops) return QString();
  const QString counts = LoopCountsText(panelLoops, configLoops) + QStringLiteral("\n\n");
  // On a receive, the panel's extra loops were skipped: panel 4 and configuration 2 give "Loops 3
  // to 4 of the panel were not received."
  if (panelLoops > configLoops) {
    const bool one = panelLoops == configLoops + 1;
    return counts + LoopSpanText(configLoops + 1, panelLoops) +
           (one ? QStringLiteral(" of the panel was not received.") : QStringLiteral(" of the panel were not received."));
  }
  // From here on the configuration has more loops: panel 2 and configuration 3 give "Loop 3 of the
  // configuration", with the singular verb.
  const bool one = configLoops == panelLoops + 1;
  const QString loops = LoopSpanText(panelLoops + 1, configLoops) + QStringLiteral(" of the configuration ");
  if (toPanel) return counts + loops + (one ? QStringLiteral("was not sent.") : QStringLiteral("were not sent."));
  // On a receive, the configuration's extra loops are kept unchanged.
  return counts + loops + (one ? QStringLiteral("was left as it was.") : QStringLiteral("were left as they were."));
}
