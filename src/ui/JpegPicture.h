#pragma once
// JPEG pictures decoded with libjpeg. A file that cannot be read or decoded gives a
// null image: libjpeg's default is to end the process on a bad file, which we never allow.
#include <QImage>
#include <QString>

QImage LoadJpegPicture(const QString& path);
QImage DecodeJpegPicture(const QByteArray& data);
