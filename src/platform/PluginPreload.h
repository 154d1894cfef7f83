#pragma once
// Loads Qt plugin libraries on a worker thread, so that the dynamic loading of a plugin
// and of the libraries it pulls in (SQLite for the tables, libcups and its company for
// printing) is done beside the GUI thread instead of on its way. The plugins themselves
// are set up later, where they are used, by Qt's plugin loader: their libraries are then
// already in place. The object waits for the worker when it is destroyed.
#include <QStringList>
#include <QThread>

class TPluginPreload : public QThread {
 public:
  // kind: the plugin folder ("sqldrivers", "printsupport"); prefix: the start of the
  // file names to load there (empty: every plugin of the kind).
  TPluginPreload(QString kind, QString prefix, QObject* parent = nullptr);
  ~TPluginPreload() override;

 protected:
  void run() override;

 private:
  const QString kind_;
  const QString prefix_;
};
