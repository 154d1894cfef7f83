/*
 * Holds one process-wide script that answers the program's message boxes and file dialogs through
 * handlers set by Install. Expect calls queue expectations that Answer consumes strictly from the
 * front. AlwaysAnswer adds standing answers for exact texts. VerifyAllShown fails the test for
 * whatever is still queued.
 */
#include "MessageScript.h"

#include <gtest/gtest.h>

MessageScript& MessageScript::Current() {
  // The script is created on first use and shared across tests; Install clears it before each
  // test.
  static MessageScript script;
  return script;
}

void MessageScript::Install() {
  Current().Reset();
  // The handlers look up Current() on each call rather than capturing it.
  SetMessageHandler([](const MessageRequest& r) { return Current().Answer(r); });
  SetFileDialogHandler([](const FileDialogRequest& r) { return Current().AnswerFile(r); });
}

MessageScript& MessageScript::Expect(const QString& text, int answer) {
  expected_.push_back({text, answer});
  return *this;
}

MessageScript& MessageScript::ExpectContaining(const QString& part, int answer) {
  expected_.push_back({part, answer, true});
  return *this;
}

MessageScript& MessageScript::ExpectExactly(const QString& text, MsgType type, MsgButtons buttons,
                                            int answer) {
  expected_.push_back({text, answer, false, type, buttons, {}});
  return *this;
}

MessageScript& MessageScript::ExpectHeld(const QString& text, int answer, std::function<void()> whileShown) {
  Expected e;
  e.text = text;
  e.answer = answer;
  e.whileShown = std::move(whileShown);
  expected_.push_back(std::move(e));
  return *this;
}

MessageScript& MessageScript::AlwaysAnswer(const QString& text, int answer) {
  always_.append({text, answer});
  return *this;
}

// A queued nullopt makes that dialog answer as cancelled.
MessageScript& MessageScript::ExpectFileDialog(std::optional<QString> answer) {
  if (answer)
    files_.push_back(FileChoice{*answer, 0});
  else
    files_.push_back(std::nullopt);
  return *this;
}

MessageScript& MessageScript::ExpectFileDialog(const QString& answer, int filterIndex) {
  files_.push_back(FileChoice{answer, filterIndex});
  return *this;
}

int MessageScript::Answer(const MessageRequest& req) {
  // Every request is recorded before matching, so Seen also lists unexpected messages.
  seen_ << req.text;
  seenRequests_ << req;
  if (!expected_.empty()) {
    // Only the front expectation is compared. A message that is expected later does not match out
    // of order, and a mismatch leaves the queue untouched.
    const Expected e = expected_.front();
    bool match = e.contains ? req.text.contains(e.text) : req.text == e.text;
    if (match) {
      expected_.pop_front();
      // A wrong kind or wrong buttons fails the test, but the message is still consumed and
      // answered.
      if (e.type) {
        EXPECT_EQ(int(*e.type), int(req.type)) << "kind of message \"" << req.text.toStdString() << "\"";
      }
      if (e.buttons) {
        EXPECT_EQ(*e.buttons, req.buttons) << "buttons of message \"" << req.text.toStdString() << "\"";
      }
      if (e.whileShown) e.whileShown();
      return e.answer;
    }
  }
  // Standing answers match exact text only and are tried after the front expectation.
  for (const auto& a : always_)
    if (a.first == req.text) return a.second;
  ADD_FAILURE() << "unexpected message: \"" << req.text.toStdString() << "\""
                << (expected_.empty() ? std::string()
                                      : " (expected \"" + expected_.front().text.toStdString() + "\")");
  // The cautious answer, so that an unexpected question does not destroy anything.
  if (req.buttons & mbCancel) return mrCancel;
  if (req.buttons & mbNo) return mrNo;
  if (req.buttons & mbAbort) return mrAbort;
  return mrOk;
}

std::optional<FileChoice> MessageScript::AnswerFile(const FileDialogRequest& req) {
  seen_ << QStringLiteral("<file dialog> ") + req.title;
  seenFiles_ << req;
  if (files_.empty()) {
    // An unannounced file dialog fails the test and is answered as cancelled.
    ADD_FAILURE() << "unexpected file dialog: \"" << req.title.toStdString() << "\"";
    return std::nullopt;
  }
  std::optional<FileChoice> a = std::move(files_.front());
  files_.pop_front();
  return a;
}

void MessageScript::VerifyAllShown() {
  for (const auto& e : expected_)
    ADD_FAILURE() << "message never shown: \"" << e.text.toStdString() << "\"";
  for (size_t i = 0; i < files_.size(); ++i) ADD_FAILURE() << "file dialog never shown";
  // The queues are cleared so that a second call does not report them again. Standing answers and
  // the record of what was seen are kept.
  expected_.clear();
  files_.clear();
}

void MessageScript::Reset() {
  expected_.clear();
  files_.clear();
  always_.clear();
  seen_.clear();
  seenRequests_.clear();
  seenFiles_.clear();
}
