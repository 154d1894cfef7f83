// The notes at the end of a transfer on what it left out or what a configuration file
// will not keep of what it received, and on a transfer that stopped part-way.
#include <QStringList>
#include <algorithm>

#include "ConfigFile.h"
#include "NoteLines.h"
#include "TransferSession.h"
#include "classTPanel.h"

namespace {

// An output of a received configuration: onboard (loop 0, address 0) or of a device.
struct TNotedOutput {
  quint8 Loop = 0;  // as the panel numbers it; 0 onboard
  quint8 Address = 0;
  quint8 Output = 0;
};

// {0, 0, 3} reads "onboard output 3". Device outputs name the address by NoteAddressText, then add
// ", output N".
QString NotedOutputText(const TNotedOutput& o) {
  if (o.Loop == 0) return QStringLiteral("onboard output %1").arg(o.Output);
  return QStringLiteral("%1, output %2").arg(NoteAddressText(o.Loop, o.Address)).arg(o.Output);
}

}  // namespace

QString TTransferSession::LeftOutOnboardText() const {
  if (LeftOutOnboard.empty()) return QString();
  // The list is sorted and its duplicates dropped, so a number noted twice is listed once. "was"
  // is used only when a single distinct number remains.
  std::vector<quint16> numbers = LeftOutOnboard;
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  QStringList listed;
  for (const quint16 n : numbers) listed << QString::number(n);
  const int held = Model().OnboardOutputs.Count();
  return QStringLiteral("The configuration has only %1 onboard outputs.\n\n%2 of the panel %3 not received.")
      .arg(held)
      .arg(NoteOnboardOutputs(listed))
      .arg(numbers.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QString TTransferSession::UnkeptDevicesText() const {
  // Only a full receive has cause for this note; a send or a devices-only receive returns an empty
  // text.
  if (Direction != TO_PC || DevicesOnly) return QString();
  std::vector<TUnreadRecords::TAddress> unkept;
  for (int l = 0; l <= LoopsInUse; ++l) {
    // Loop 0 of the model is the peripheral loop. It is named by its wire number so that it can be
    // compared with the entries of Unread.Points.
    const quint8 wire = l == 0 ? PointCommand::PERIPHERAL_LOOP : quint8(l);
    const TLoop& loop = l == 0 ? Model().PeripheralLoop : *Model().Loops.Item(quint8(l));
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      // Devices whose type the file keeps need no note.
      if (FileKeepsDeviceType(*loop.Item(quint8(a)))) continue;
      // An address whose record did not come keeps what the configuration held there.
      const bool unread = std::any_of(Unread.Points.begin(), Unread.Points.end(), [&](const auto& p) {
        return p.Loop == wire && p.Address == a;
      });
      if (!unread) unkept.push_back({wire, quint8(a)});
    }
  }
  if (unkept.empty()) return QString();
  QString text = QStringLiteral(
      "A configuration file does not keep the type of a device without inputs and outputs, such as a display, "
      "printer or network module of the peripheral loop. These were received:\n\n");
  text += NoteListedLines(unkept, [](const TUnreadRecords::TAddress& a) { return NoteAddressText(a.Loop, a.Address); },
                          "devices");
  text += QStringLiteral("\nOnce the configuration is saved and opened again, these addresses have no device, and "
                         "sending that configuration removes the devices from the panel.");
  return text;
}

QString TTransferSession::UnkeptAttributesText() const {
  if (Direction != TO_PC || DevicesOnly) return QString();
  std::vector<TNotedOutput> outputs;
  const TOnboardOutputs& onboard = Model().OnboardOutputs;
  for (int o = 1; o <= onboard.Count(); ++o)
    if (onboard.Item(quint8(o))->Attribute != 0) outputs.push_back({0, 0, quint8(o)});
  for (int l = 0; l <= LoopsInUse; ++l) {
    const TLoop& loop = l == 0 ? Model().PeripheralLoop : *Model().Loops.Item(quint8(l));
    for (int a = 1; a <= loop.Slots.Count(); ++a) {
      const TOutputPoints& points = loop.Item(quint8(a))->OutputPoints;
      for (int o = 1; o <= points.Count(); ++o)
        if (points.Item(quint8(o))->Attribute != 0)
          outputs.push_back({l == 0 ? PointCommand::PERIPHERAL_LOOP : quint8(l), quint8(a), quint8(o)});
    }
  }
  if (outputs.empty()) return QString();
  QString text = QStringLiteral(
      "The panel holds a setting for these outputs that this program does not show and a configuration file "
      "does not keep (the output attribute):\n\n");
  // NoteListedLines lists each output through NotedOutputText, and "outputs" names the kind that
  // is listed.
  text += NoteListedLines(outputs, NotedOutputText, "outputs");
  text += QStringLiteral("\nA send of this configuration as it stands returns the setting to the panel unchanged, "
                         "but once the configuration is saved and opened again the setting is 0, and the next send "
                         "writes 0 in its place.");
  return text;
}

QString TTransferSession::StoppedText(bool connectionLost) const {
  // A receive that stopped has a fixed note; a send's note comes from what Sent records of the
  // parts written.
  if (Direction == TO_PC)
    return QStringLiteral("The configuration was only partly received, and the configuration on the PC "
                          "has been left as it was.");
  // The closing sentence depends on whether the connection was lost or the panel stopped
  // answering.
  return PartlySentText(Sent, connectionLost ? QStringLiteral("Send the configuration again once the panel is connected.")
                                             : QStringLiteral("Send the configuration again once the panel answers."));
}
