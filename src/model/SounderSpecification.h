#pragma once
// On Apollo and protocol-5 loops a sounder's level is also part of its device type:
// the specification bits (0 to 5) of its DBRef name the level variant. Storing an
// output's level therefore rewrites those bits.
#include <cstdint>

// The DBRef after storing an output level of a device on a loop of the given protocol.
// Only sounders (base type 2) of family 3 on Apollo (protocol 0) and of family 2 on
// protocol 5, with a specification other than 0, change; every other DBRef comes back
// as it was. The result never leaves the 6 specification bits: a level whose
// specification would not fit keeps the old one.
uint32_t SpecificationForLevel(uint32_t dbref, uint8_t protocol, int level);
