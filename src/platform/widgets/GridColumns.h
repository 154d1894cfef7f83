#pragma once
// Grid columns laid out in characters, as the forms give them: each column is that many
// digits of the grid's font wide (plus the cell's margins) and never narrower than its
// heading. The widths are applied again whenever the grid's model is reset, since the
// grid's heading forgets its column widths then.
#include <QList>
#include <QString>
#include <QStringList>

class QTableView;

void SetColumnChars(QTableView* grid, const QList<int>& chars);
// The width of one such column with its heading, in pixels.
int ColumnWidthForChars(const QTableView* grid, int chars, const QString& heading);
// The width a grid needs to show columns of these many characters under these headings
// side by side, as SetColumnChars lays them out, with its frame, its row headings when
// shown and room for its vertical scroll bar. It holds before the grid has its table.
int GridWidthForColumnChars(const QTableView* grid, const QList<int>& chars, const QStringList& headings);
