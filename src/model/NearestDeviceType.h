#pragma once
// The catalogued device type that a device read back from a panel is taken as. A panel
// reports a device's base and raw type; its family and specification only as far as the
// flag bits of the point record tell them (an Apollo device of the XP90 family or one
// reported without family bits reads as family 0, an Apollo sounder with its base
// sounder as specification 1). The reference built from them may name no catalogued
// type even though the device is one the catalogue knows.
#include <QList>
#include <cstdint>

class TTable;

// `dbref` is the reference built from the panel's report; `reportedBase` the base type
// the panel reported, which differs from dbref's only where the receive reads a
// protocol-5 I/O unit of old panel software as a relay. The type taken:
//  1. dbref itself when the catalogue holds it (also 0 and the expanded-address mark);
//  2. else a catalogued type with dbref's protocol code, base type and raw type: one of
//     dbref's family before one of another family, one without specification bits
//     before one with them, otherwise the first in catalogue order;
//  3. else the same with the reported base type;
//  4. else dbref unchanged: the catalogue does not know the device.
uint32_t NearestCataloguedType(const QList<uint32_t>& catalogued, uint32_t dbref, uint8_t reportedBase);
// The same over the DBRefs of a catalogue table; its cursor stays where it is.
uint32_t NearestCataloguedType(TTable& catalogue, uint32_t dbref, uint8_t reportedBase);
// The same over the working tables' catalogue; dbref unchanged while it is not open.
uint32_t NearestCataloguedType(uint32_t dbref, uint8_t reportedBase);
