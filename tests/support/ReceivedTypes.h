#pragma once
// The catalogue row each shipped device type comes back as when it is sent to a panel
// and received into a new configuration, by part number. Shared by the tests of the
// receive, so that a new catalogue row needs one line here.
#include <QHash>
#include <QString>

// A type told from its twin only by specification bits, which no panel reports, comes
// back as the twin without them.
inline const QHash<QString, QString> kReceivedAs{
    {"OS-A100", "OS-A100"}, {"OS-A110", "OS-A110"}, {"OS-A120", "OS-A120"}, {"OS-A130", "OS-A130"},
    {"OS-A140", "OS-A140"}, {"OS-A150", "OS-A150"}, {"OS-A160", "OS-A160"}, {"OS-A101", "OS-A101"},
    {"OS-A102", "OS-A101"}, {"OS-A103", "OS-A103"}, {"OS-A330", "OS-A330"}, {"OS-A331", "OS-A330"},
    {"OS-A300", "OS-A300"}, {"OS-A098", "OS-A098"}, {"OS-A099", "OS-A098"},
    {"OS-H100", "OS-H100"}, {"OS-H110", "OS-H110"}, {"OS-H120", "OS-H120"}, {"OS-H130", "OS-H130"},
    {"OS-H140", "OS-H140"}, {"OS-H150", "OS-H150"}, {"OS-H160", "OS-H160"}, {"OS-H131", "OS-H131"},
    {"OS-H170", "OS-H170"}, {"OS-H099", "OS-H099"}, {"OS-H902", "OS-H902"}, {"OS-H903", "OS-H903"},
    {"OS-H905", "OS-H905"}, {"OS-H906", "OS-H906"}, {"OS-H907", "OS-H907"}, {"OS-H908", "OS-H908"},
    {"OS-H909", "OS-H909"}, {"OS-H918", "OS-H918"},
    {"OS-N100", "OS-N100"}, {"OS-N110", "OS-N110"}, {"OS-N120", "OS-N120"}, {"OS-N130", "OS-N130"},
    {"OS-N140", "OS-N140"}, {"OS-N150", "OS-N150"}, {"OS-N160", "OS-N160"},
    {"OS-M100", "OS-M100"}, {"OS-M110", "OS-M110"}, {"OS-M120", "OS-M120"}, {"OS-M130", "OS-M130"},
    {"OS-M140", "OS-M140"}, {"OS-M150", "OS-M150"}, {"OS-M160", "OS-M160"}, {"OS-M230", "OS-M230"},
    {"OS-M231", "OS-M230"}, {"OS-K100", "OS-K100"},
    {"OS-T100", "OS-T100"}, {"OS-T110", "OS-T110"}, {"OS-T120", "OS-T120"}, {"OS-T130", "OS-T130"},
    {"OS-T140", "OS-T140"}, {"OS-T150", "OS-T150"}, {"OS-T160", "OS-T160"}, {"OS-T230", "OS-T230"},
    {"OS-T231", "OS-T230"},
    {"OS-B100", "OS-B100"}, {"OS-B110", "OS-B110"}, {"OS-B120", "OS-B120"}, {"OS-B130", "OS-B130"},
    {"OS-B140", "OS-B140"}, {"OS-B150", "OS-B150"}, {"OS-B160", "OS-B160"},
    {"OS-P011", "OS-P011"}, {"OS-P012", "OS-P012"}, {"OS-P013", "OS-P013"}, {"OS-P014", "OS-P014"},
    {"OS-P015", "OS-P015"}, {"OS-P016", "OS-P016"}, {"OS-P017", "OS-P017"},
};

