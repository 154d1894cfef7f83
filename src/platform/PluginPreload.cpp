/*
 * Preloads plugin libraries on a worker thread by loading each matching file in the named folder
 * under every Qt library path.
 */
#include "PluginPreload.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

TPluginPreload::TPluginPreload(QString kind, QString prefix, QObject* parent)
    : QThread(parent), kind_(std::move(kind)), prefix_(std::move(prefix)) {}

// Waiting keeps the thread object alive until run has finished.
TPluginPreload::~TPluginPreload() { wait(); }

void TPluginPreload::run() {
  for (const QString& dir : QCoreApplication::libraryPaths()) {
    const QDir folder(dir + QLatin1Char('/') + kind_);
    for (const QFileInfo& file : folder.entryInfoList({prefix_ + QStringLiteral("*.so")}, QDir::Files)) {
      QLibrary library(file.absoluteFilePath());
      library.load();  // stays loaded for the plugin loader
    }
  }
}
