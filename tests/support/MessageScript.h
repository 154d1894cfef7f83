#pragma once
// Scripted answers for the program's message boxes and file dialogs.
// Every test runs under a strict script (installed by the test main): a message
// that the test did not announce fails the test; an announced message that never
// came fails it too. Expectations are consumed in order.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

#include "Messages.h"

class MessageScript {
 public:
  struct Expected {
    QString text;
    int answer = mrOk;
    bool contains = false;                 // match a part of the text
    std::optional<MsgType> type{};         // check the kind when given
    std::optional<MsgButtons> buttons{};   // check the buttons when given
    // Runs while the message is up, before it is answered (the engineer takes time:
    // timers fire and replies arrive meanwhile).
    std::function<void()> whileShown{};
  };

  // Expects the exact text next, answered with `answer`.
  MessageScript& Expect(const QString& text, int answer = mrOk);
  // Expects a message that contains `part`.
  MessageScript& ExpectContaining(const QString& part, int answer = mrOk);
  // Expects the exact text, kind and buttons.
  MessageScript& ExpectExactly(const QString& text, MsgType type, MsgButtons buttons, int answer);
  // Expects the exact text next; `whileShown` runs (it may wait in the event loop)
  // before `answer` is given.
  MessageScript& ExpectHeld(const QString& text, int answer, std::function<void()> whileShown);
  // Answers every further message with this text (for loops of prompts) until cleared.
  MessageScript& AlwaysAnswer(const QString& text, int answer);
  // Expects a file dialog next; nothing = the engineer cancels.
  MessageScript& ExpectFileDialog(std::optional<QString> answer);
  // Expects a file dialog next, answered with a name and the filter chosen (from 0).
  MessageScript& ExpectFileDialog(const QString& answer, int filterIndex);

  // Every message shown so far, in order.
  const QStringList& Seen() const { return seen_; }
  const QList<MessageRequest>& SeenRequests() const { return seenRequests_; }
  const QList<FileDialogRequest>& SeenFileDialogs() const { return seenFiles_; }
  int Count(const QString& text) const { return seen_.count(text); }
  // Fails the running test for each expectation still waiting, then forgets them.
  void VerifyAllShown();
  void Reset();

  // The script of the running test.
  static MessageScript& Current();
  // Installs the strict handlers (done by the test main before each test).
  static void Install();

 private:
  int Answer(const MessageRequest& req);
  std::optional<FileChoice> AnswerFile(const FileDialogRequest& req);

  std::deque<Expected> expected_;
  std::deque<std::optional<FileChoice>> files_;
  QList<QPair<QString, int>> always_;
  QStringList seen_;
  QList<MessageRequest> seenRequests_;
  QList<FileDialogRequest> seenFiles_;
};
