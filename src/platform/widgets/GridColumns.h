#pragma once
// Grid columns laid out in characters, as the forms give them: each column is that many
// digits of the grid's font wide (plus the cell's margins) and never narrower than its
// heading. The widths are applied again whenever the grid's model is reset, since the
// grid's heading forgets its column widths then.
#include <QList>
#include <QString>

class QTableView;

void SetColumnChars(QTableView* grid, const QList<int>& chars);
// The width of one such column with its heading, in pixels.
int ColumnWidthForChars(const QTableView* grid, int chars, const QString& heading);
