#pragma once
// A text image of everything a model holds, so that tests can show that an
// operation changed nothing (or exactly what it changed).
#include <string>

class TLYPanel;
class TLoop;
class TAddressSlot;
class TRingingPattern;

std::string DumpSlot(const TAddressSlot& slot);
std::string DumpLoop(const TLoop& loop);
std::string DumpPattern(const TRingingPattern& pattern);
std::string DumpPanel(const TLYPanel& panel);
