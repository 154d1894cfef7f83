#pragma once
// Why a file could not be written, in the engineer's words: "the disk is full", "the
// folder cannot be written" ... Asked after the embedded database refused a write, with
// the engine's result code (0 when there is none): the engine says "disk I/O error" for
// most refusals, so the folder, the disk and the process's file-size limit are looked at.
#include <QString>

QString WriteFailureReason(const QString& file, int engineCode);
