#pragma once
// The report forms and windows, made once after the main window and freed at exit:
// the six report forms, the report selection dialog, the preview and its report list.
class QWidget;

void CreateReportWindows(QWidget* mainWindow);
void FreeReportWindows();
