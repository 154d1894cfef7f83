/*
 * Prints the address slots of one loop, chosen by Tag, in landscape. Prepare sets the title, the
 * footer key and the device-type list that RowCells looks each slot's type up in, so it has to run
 * before any row is drawn. The peripheral loop, Tag 0, gets no key and no markers.
 */
#include "InputActions.h"
#include "ReportForms.h"
#include "WorkingTableAccess.h"
#include "classTPanel.h"

namespace {
// Loop protocols whose devices may carry an ancillary base fitting, marked "*".
bool HasBaseMarker(int protocol) { return protocol == 0 || protocol == 2 || protocol == 5; }
}  // namespace

TrepLoop::TrepLoop() {
  Orientation = QPageLayout::Landscape;
  FontPointSize = 8;
  Columns = {{QString(), 5, Qt::AlignHCenter},
             {QStringLiteral("Address"), 15, Qt::AlignRight},
             {QStringLiteral("Description"), 50},
             {QStringLiteral("Zone"), 12, Qt::AlignRight},
             {QStringLiteral("Event"), 13, Qt::AlignRight},
             {QStringLiteral("Group"), 13, Qt::AlignRight},
             {QStringLiteral("Input Action"), 29},
             {QStringLiteral("Device Type"), 52},
             {QStringLiteral("Inputs"), 13, Qt::AlignRight},
             {QStringLiteral("Outputs"), 15, Qt::AlignRight},
             {QStringLiteral("Pre-Alarm"), 18, Qt::AlignRight},
             {QStringLiteral("Alarm"), 13, Qt::AlignRight},
             {QStringLiteral("Sensitivity"), 20, Qt::AlignRight}};
  PageFooter.Line = true;
}

QString TrepLoop::KeyText(int protocol) {
  switch (protocol) {
    case 0: return QStringLiteral("- Remote LED Ancillary Base Sounder Fitted");
    case 5: return QStringLiteral("- Ancillary LED Fitted");
    case 2: return QStringLiteral("- Base Sounder Fitted");
    default: return QString();
  }
}

void TrepLoop::Prepare() {
  TRowReport::Prepare();
  // For example, Tag 3 gives "Loop 3 Details".
  Title = Tag == 0 ? QStringLiteral("Peripheral Loop Details") : QStringLiteral("Loop %1 Details").arg(Tag);
  // The key follows the configuration's protocol (that of loop 1).
  const QString key = Tag == 0 ? QString() : KeyText(Panel().Loops.Item(1)->Protocol);
  // An empty key clears LeftItems. A protocol without a marker, or the peripheral loop, therefore
  // leaves no key behind from an earlier loop's print.
  PageFooter.LeftItems = key.isEmpty() ? QStringList() : QStringList{QStringLiteral("Key:"), QStringLiteral("*"), key};
  // The device types as the loop editor lists them for this loop, so that every address
  // prints the type text its grid shows (the reserved text of an expanded device's
  // further addresses included).
  const TLoop& loop = Tag == 0 ? Panel().PeripheralLoop : *Panel().Loops.Item(Tag);
  types_.Fill(SupportedDevicesTable(), loop.Protocol, loop.Variant);
}

QStringList TrepLoop::RowCells(int index) const {
  const TLYPanel& panel = Panel();
  const bool peripheral = Tag == 0;
  const TLoop& loop = peripheral ? panel.PeripheralLoop : *panel.Loops.Item(Tag);
  const TAddressSlot& slot = *loop.Item(index);
  const bool inputs = slot.HasInputs();
  // input1 stays null for a slot without inputs. Every use of it below is guarded by inputs, so
  // such a slot prints blank pre-alarm, alarm and sensitivity cells.
  const TInputPoint* input1 = inputs ? slot.InputPoints.Item(1) : nullptr;

  int action = 0;
  // The first input point's action is used when there are inputs. Otherwise, a non-peripheral slot
  // shows action 1 when its base type is 2, or when its base type is nonzero and its fault warning
  // is set; every other case stays at 0.
  if (inputs)
    action = input1->Action;
  else if (!peripheral && (slot.BaseType == 2 || (slot.BaseType != 0 && slot.FaultWarning)))
    action = 1;  // "Fault Warning"

  // Peripheral slots never get the marker, whatever their base sounder flag.
  const bool marker = !peripheral && HasBaseMarker(loop.Protocol) && slot.BaseSounder;
  return {marker ? QStringLiteral("*") : QString(),
          Number2(index),
          ToQString(slot.Description),
          QString::number(slot.Zone),
          QString::number(slot.Event),
          QString::number(slot.Group),
          ToQString(InputActionText(action)),
          ToQString(types_.Lookup(slot.DBRef).DisplayText),
          QString::number(slot.InputPoints.Count()),
          QString::number(slot.OutputPoints.Count()),
          inputs ? QString::number(input1->PreAlarmLevel) : QString(),
          inputs ? QString::number(input1->AlarmLevel) : QString(),
          inputs && input1->HasSensBand ? QString::number(input1->SensBand) : QString()};
}
