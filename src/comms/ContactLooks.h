#pragma once
// Looks shared by the contact dialogs.
class QWidget;

// A required field is highlighted in the info-tip colour.
void MarkRequired(QWidget* field);
