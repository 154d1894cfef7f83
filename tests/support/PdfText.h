#pragma once
// Reads a rendered report back as text with pdftotext (-layout keeps a row on one
// line); pages are separated by form feeds. The text is normalised (NFKC) so that a
// font's ligatures ("fi" drawn as one glyph) read back as their letters.
#include <QProcess>
#include <QString>
#include <QStringList>

inline QString PdfText(const QString& pdfFile) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfFile, QStringLiteral("-")});
  if (!p.waitForFinished(20000) || p.exitCode() != 0) return QStringLiteral("<pdftotext failed>");
  return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The text of each page.
inline QStringList PdfPages(const QString& pdfFile) {
  QStringList pages = PdfText(pdfFile).split(QChar('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// The lines of a page with runs of blanks reduced to one, for comparing rows.
inline QStringList SimplifiedLines(const QString& page) {
  QStringList out;
  for (const QString& l : page.split('\n')) {
    const QString s = l.simplified();
    if (!s.isEmpty()) out << s;
  }
  return out;
}
