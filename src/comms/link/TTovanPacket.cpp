/*
 * Builds request packets as Qt children of their owner, which deletes them, and copies frames
 * between packets; qobject_cast skips any destination that is not a packet.
 */
#include "TTovanPacket.h"

TTovanPacket::TTovanPacket(QObject* owner) : QObject(owner) {}

void TTovanPacket::AssignTo(QObject* dest) const {
  if (auto* packet = qobject_cast<TTovanPacket*>(dest)) packet->SetPacket(frame_);
}

TTovanPacket* NewRequestPacket(QObject* owner, const char* name, const char* description, quint8 command) {
  auto* p = new TTovanPacket(owner);
  p->setObjectName(QString::fromLatin1(name));
  p->Description = QString::fromLatin1(description);
  p->SetID(command);
  p->SetTo(1);
  return p;
}
