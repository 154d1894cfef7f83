#pragma once
// Copies every setting of one configuration into another of the same shape (panel type
// and loop protocol). A receive reads the panel into a copy of the model and puts the
// result into the model only when the whole configuration has arrived, so that an
// aborted or failed receive leaves the model as it was.
class TLYPanel;

// False, copying nothing, when the two differ in shape.
bool SameShape(const TLYPanel& a, const TLYPanel& b);
bool CopyPanelContents(const TLYPanel& source, TLYPanel& target);

#include <memory>
// A new configuration of the same panel type and loop protocol holding the same
// settings; null when the shape matches no panel type or protocol row.
std::unique_ptr<TLYPanel> ClonePanel(const TLYPanel& source);
