#pragma once
// A configuration file written straight from a model by the program's own file writer, as
// an earlier session of the program left it. Header only: it needs the model, which the
// support library does not link.
#include <gtest/gtest.h>

#include <QFile>

#include "ConfigFile.h"
#include "Constants.h"
#include "classTPanel.h"

// Writes `model` as a configuration of `protocol` to `path` and returns `path`. The test
// fails here, with the reason, when the writer refuses the model or the file cannot be
// written.
inline QString WriteConfigurationFile(const QString& path, const TLYPanel& model, const TLpProtocolDetails& protocol) {
  const TWrittenFile written = WriteConfigBytes(model, TFileProtocol{protocol.Protocol, protocol.Variant, protocol.Name});
  if (!written.Error.isEmpty()) {
    ADD_FAILURE() << "the writer refused the model: " << written.Error.toStdString();
    return path;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(written.Bytes) != written.Bytes.size() ||
      !file.flush())
    ADD_FAILURE() << "cannot write " << path.toStdString() << ": " << file.errorString().toStdString();
  return path;
}
