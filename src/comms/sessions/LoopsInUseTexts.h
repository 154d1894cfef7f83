#pragma once
// A panel and a configuration of different loop counts: a transfer moves only the
// loops both have (the smaller count), and the peripheral loop. What the engineer is
// asked before a send and told at the end of a transfer about the other loops.
#include <QString>
#include <QtGlobal>

// The question before a send to a panel of more loops or onboard outputs than the
// configuration: the send clears the panel's whole output table but writes outputs only
// for the loops it sends, so the output records of the panel's other loops would be
// gone, and it writes the onboard outputs the configuration lacks as not fitted. Empty
// when the panel has no more loops and onboard outputs than the configuration.
QString UnwrittenLoopsQuestion(int panelLoops, int configLoops, int panelOnboard, int configOnboard);

// At the end of a send (`toPanel`) or a receive: which loops of the panel were not
// received, or which loops of the configuration were not sent or were left as they
// were. Empty when nothing was left out that the engineer has not already agreed to.
QString LoopsLeftOutText(bool toPanel, int panelLoops, int configLoops);
