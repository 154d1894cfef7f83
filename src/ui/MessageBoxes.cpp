#include "MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <algorithm>

#include "ProductNames.h"

namespace {
struct ButtonMap {
  MsgButton ours;
  QMessageBox::StandardButton qt;
  int result;
};
constexpr ButtonMap kButtons[] = {
    {mbYes, QMessageBox::Yes, mrYes},       {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},          {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
};

QMessageBox::Icon IconOf(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QMessageBox::Warning;
    case MsgType::Error: return QMessageBox::Critical;
    case MsgType::Information: return QMessageBox::Information;
    case MsgType::Confirmation: return QMessageBox::Question;
    case MsgType::Custom: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// The answer when the box is closed without a button: the cautious one.
int EscapeResult(MsgButtons buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  if (buttons & mbAbort) return mrAbort;
  if (buttons & mbOK) return mrOk;
  return mrCancel;
}

QWidget* MessageOwner() {
  // The dialog whose handler is asking holds the innermost modal loop; the window
  // manager's idea of the active window may lag behind it or be another window.
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) return modal;
  return QApplication::activeWindow();
}

bool StaysOnTop(const QWidget* owner) {
  return owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}
}  // namespace

std::optional<FileChoice> ShowFileDialog(const FileDialogRequest& req) {
  QFileDialog dlg(MessageOwner(), req.title, req.initialDir, QtFileFilter(req.filter));
  dlg.setAcceptMode(req.kind == FileDialogRequest::Save ? QFileDialog::AcceptSave
                                                        : QFileDialog::AcceptOpen);
  dlg.setFileMode(req.kind == FileDialogRequest::Save ? QFileDialog::AnyFile
                                                      : QFileDialog::ExistingFile);
  auto filterIndex = [&dlg] { return std::max(0, int(dlg.nameFilters().indexOf(dlg.selectedNameFilter()))); };
  // A name typed without an extension takes the chosen filter's, as it is chosen; the
  // dialog then also asks about overwriting the file that will really be written.
  auto followFilter = [&] {
    if (req.defaultExt.isEmpty()) return;
    const QString ext = FilterExtension(req.filter, filterIndex());
    dlg.setDefaultSuffix(ext.isEmpty() ? req.defaultExt : ext);
  };
  followFilter();
  QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, [&](const QString&) { followFilter(); });
  if (!req.fileName.isEmpty()) dlg.selectFile(req.fileName);
  // The callers ask their own overwrite question where the program has one.
  if (!req.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return FileChoice{dlg.selectedFiles().first(), filterIndex()};
}

QString QtFileFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    const QString description = parts[i].trimmed();
    const QString listed = QStringLiteral("(%1)").arg(patterns.join(' '));
    // A description that already ends in its patterns shows them once.
    out << (description.endsWith(listed) ? description : description + ' ' + listed);
  }
  // A lone description or pattern without its pair is kept as a pattern.
  if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty()) out << parts.last().trimmed();
  return out.join(";;");
}

QString MessageCaption(MsgType type) {
  switch (type) {
    case MsgType::Warning: return QStringLiteral("Warning");
    case MsgType::Error: return QStringLiteral("Error");
    case MsgType::Information: return QStringLiteral("Information");
    case MsgType::Confirmation: return QStringLiteral("Confirm");
    case MsgType::Custom: break;
  }
  return QString::fromLatin1(ApplicationTitle);
}

int ShowMessageBox(const MessageRequest& req) {
  QWidget* owner = MessageOwner();
  // On the heap and watched: the owner may be destroyed while the box is up, and would
  // take its child with it.
  QPointer<QMessageBox> box = new QMessageBox(
      IconOf(req.type), req.caption.isEmpty() ? MessageCaption(req.type) : req.caption, req.text,
      QMessageBox::NoButton, owner);
  for (const ButtonMap& b : kButtons)
    if (req.buttons & b.ours) box->addButton(b.qt);
  if (box->buttons().isEmpty()) box->addButton(QMessageBox::Ok);
  // A box of a dialog that stays on top would otherwise open underneath it. A box that
  // no window of this copy stands behind (onTop) must come above other programs' windows.
  if (req.onTop || StaysOnTop(owner)) {
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->show();
    box->raise();
    box->activateWindow();
  }
  box->exec();
  if (!box) return EscapeResult(req.buttons);
  const auto clicked = box->standardButton(box->clickedButton());
  delete box.data();
  for (const ButtonMap& b : kButtons)
    if (b.qt == clicked) return b.result;
  return EscapeResult(req.buttons);
}

void InstallMessageBoxes() {
  SetMessageHandler(ShowMessageBox);
  SetFileDialogHandler(ShowFileDialog);
}
