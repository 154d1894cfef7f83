#pragma once
// The one rule for every text field: the configuration file, the contact list and the
// panel keep texts as single-byte characters, so a character beyond them is refused as
// it is typed (or pasted), with the reason shown at the field, instead of being kept
// as '?' without a word. A field may refuse further characters of its own.
#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// Where a refused text would have been kept, as the refusal names it.
inline const char* const kConfigurationFile = "the configuration file";
inline const char* const kContactList = "the contact list";

// Why the character cannot be taken; empty when it can. `alsoRefused` lists the
// field's own refused characters; ';' and '~' give their own reasons.
QString TextRefusal(QChar c, const QString& alsoRefused = {}, const QString& keptIn = kConfigurationFile);

class TFileTextValidator : public QValidator {
 public:
  using Report = std::function<void(const QString& reason)>;
  // Without a report the reason is shown at `field` (ShowInputRefusal).
  TFileTextValidator(QWidget* field, QString alsoRefused = {}, QString keptIn = kConfigurationFile,
                     Report report = {});
  State validate(QString& input, int& pos) const override;

 private:
  QWidget* field_;
  QString alsoRefused_;
  QString keptIn_;
  Report report_;
};

// Fits the rule on a line edit.
void KeepStorableText(QLineEdit* edit, const QString& alsoRefused = {}, const QString& keptIn = kConfigurationFile);
// A memo has no validator: what it refuses is taken out again as soon as it arrives
// (typed or pasted), line breaks excepted, and the reason is shown once.
void KeepStorableText(QPlainTextEdit* memo, const QString& alsoRefused = {}, const QString& keptIn = kConfigurationFile,
                      TFileTextValidator::Report report = {});
