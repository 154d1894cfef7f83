#pragma once
// One site contact of the "ContactDetails" table as a value: what the main window
// needs to dial a distant panel, read from the row the engineer chose.
#include <optional>

#include "AnsiString.h"

class TTable;

struct TSiteContact {
  AnsiString SiteName;
  AnsiString Connection;  // the number the modem dials
  int NetAddress = 0;     // as stored; a usable one is 1 to 99
};

// The contact under the table's cursor; nothing when the table is closed or empty.
std::optional<TSiteContact> CurrentSiteContact(TTable& table);

// The panel network addresses a request can be sent to.
inline constexpr int MIN_NET_ADDRESS = 1;
inline constexpr int MAX_NET_ADDRESS = 99;
inline bool IsValidNetAddress(int address) {
  return address >= MIN_NET_ADDRESS && address <= MAX_NET_ADDRESS;
}

// A number the modem can dial: not empty and made only of the digits 0 to 9.
bool HasValidNumber(const AnsiString& number);
