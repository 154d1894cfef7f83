/*
 * Checks typed or pasted text against TextRefusal, character by character. A line edit gets a
 * TFileTextValidator, which rejects the whole input at the first refused character and reports its
 * reason. A plain-text memo has no validator, so its text is checked after each change, the reason
 * is reported once and the refused characters are then removed. Reports go to the given callback
 * or, without one, to ShowInputRefusal at the field.
 */
#include "FileTextValidator.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

#include "InputRefusal.h"

QString TextRefusal(QChar c, const QString& alsoRefused, const QString& keptIn) {
  const bool own = alsoRefused.contains(c);
  if (own && c == QLatin1Char(';'))
    return QStringLiteral("\";\" cannot be used here: the configuration file would end the text at it.");
  if (own && c == QLatin1Char(' ')) return QStringLiteral("Blanks cannot be used here.");
  if (own && c == QLatin1Char('~'))
    return QStringLiteral("\"~\" cannot be used in the notes: the configuration file separates their lines with it.");
  // Any character above 0xFF is refused, even one the field does not list; e.g. 'é' (0xE9) passes,
  // while '€' (0x20AC) gets "cannot be kept in the configuration file". A listed character other
  // than ';', blank or '~' gets this same generic reason.
  if (own || c.unicode() > 0xFF) return QStringLiteral("\"%1\" cannot be kept in %2.").arg(c).arg(keptIn);
  return {};
}

TFileTextValidator::TFileTextValidator(QWidget* field, QString alsoRefused, QString keptIn, Report report)
    : QValidator(field), field_(field), alsoRefused_(std::move(alsoRefused)), keptIn_(std::move(keptIn)),
      report_(std::move(report)) {}

// Returning Invalid makes the line edit drop the change, so it keeps its earlier text.
QValidator::State TFileTextValidator::validate(QString& input, int&) const {
  for (QChar c : input) {
    const QString reason = TextRefusal(c, alsoRefused_, keptIn_);
    if (reason.isEmpty()) continue;
    if (report_)
      report_(reason);
    else
      ShowInputRefusal(field_, reason);
    return Invalid;
  }
  return Acceptable;
}

void KeepStorableText(QLineEdit* edit, const QString& alsoRefused, const QString& keptIn) {
  edit->setValidator(new TFileTextValidator(edit, alsoRefused, keptIn));
}

void KeepStorableText(QPlainTextEdit* memo, const QString& alsoRefused, const QString& keptIn,
                      TFileTextValidator::Report report) {
  // Shared by every copy of the handler, so that the textChanged signals raised by the removals
  // below return at once instead of reporting again.
  auto cleaning = std::make_shared<bool>(false);
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [=] {
    if (*cleaning) return;
    auto refusal = [&](QChar c) { return c == QLatin1Char('\n') ? QString() : TextRefusal(c, alsoRefused, keptIn); };
    const QString text = memo->toPlainText();
    QString reason;
    for (QChar c : text)
      if (const QString r = refusal(c); !r.isEmpty()) reason = r;
    if (reason.isEmpty()) return;
    if (report)
      report(reason);
    else
      ShowInputRefusal(memo, reason);
    *cleaning = true;
    // Document positions match the plain text's indexes, one per block separator.
    QTextCursor cursor(memo->document());
    cursor.beginEditBlock();
    // Working from the end keeps the indexes still to be visited valid; e.g. in "a€b€", index 3 is
    // removed before index 1. The edit block makes all removals a single undo step.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
      if (refusal(text[i]).isEmpty()) continue;
      cursor.setPosition(int(i));
      cursor.setPosition(int(i) + 1, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    *cleaning = false;
  });
}
