#include "TTovanPacket.h"

TTovanPacket::TTovanPacket(QObject* owner) : QObject(owner) {}

void TTovanPacket::AssignTo(QObject* dest) const {
  if (auto* packet = qobject_cast<TTovanPacket*>(dest)) packet->SetPacket(frame_);
}
