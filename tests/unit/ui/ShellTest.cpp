// The application's exception display and the file-dialog filters of the message seam.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <bit>
#include <stdexcept>

#include "Application.h"
#include "MessageBoxes.h"
#include "MessageScript.h"

namespace {
TEST(ExceptionDisplayTest, AnExceptionEscapingAHandlerIsShownAsAnErrorAndTheLoopGoesOn) {
  MessageScript::Current()
      .ExpectExactly("Table \"Zones\" cannot be opened.", MsgType::Error, mbOK, mrOk)
      .ExpectExactly("An unexpected error occurred.", MsgType::Error, mbOK, mrOk);
  EXPECT_FALSE(TApplication::RunGuarded(
      []() -> bool { throw std::runtime_error("Table \"Zones\" cannot be opened."); }));
  EXPECT_FALSE(TApplication::RunGuarded([]() -> bool { throw 42; }));
  EXPECT_TRUE(TApplication::RunGuarded([] { return true; }));
}

struct FilterCase {
  const char* ours;
  const char* qt;
};

TEST(FileFilterTest, PairsOfDescriptionAndPatternBecomeQtFilters) {
  const FilterCase cases[] = {
      {"Panel Configuration Files|*.lyf", "Panel Configuration Files (*.lyf)"},
      {"Text|*.txt|CSV files|*.csv", "Text (*.txt);;CSV files (*.csv)"},
      {"Pictures|*.bmp;*.jpg|All|*.*", "Pictures (*.bmp *.jpg);;All (*.*)"},
      // A description that names its pattern already shows it once.
      {"Text (*.txt)|*.txt|CSV (Comma delimited)|*.csv|Web Page|*.html",
       "Text (*.txt);;CSV (Comma delimited) (*.csv);;Web Page (*.html)"},
      {"", ""},
  };
  for (const FilterCase& c : cases) EXPECT_EQ(QtFileFilter(c.ours), c.qt) << c.ours;
}
}  // namespace

namespace {
struct BoxCase {
  const char* name;
  MsgType type;
  MsgButtons buttons;
  QMessageBox::StandardButton click;  // NoButton: the box is closed with Escape
  int expected;
};

// The real message boxes: the buttons offered and the answer each gives.
TEST(MessageBoxTest, EachButtonGivesItsAnswer) {
  const BoxCase cases[] = {
      {"YesNoYes", MsgType::Confirmation, mbYesNo, QMessageBox::Yes, mrYes},
      {"YesNoNo", MsgType::Confirmation, mbYesNo, QMessageBox::No, mrNo},
      {"OkCancelCancel", MsgType::Confirmation, mbOKCancel, QMessageBox::Cancel, mrCancel},
      {"AbortRetryRetry", MsgType::Error, mbAbortRetry, QMessageBox::Retry, mrRetry},
      {"OkOnly", MsgType::Warning, mbOK, QMessageBox::Ok, mrOk},
      {"OkCancelEscape", MsgType::Confirmation, mbOKCancel, QMessageBox::NoButton, mrCancel},
  };
  for (const BoxCase& c : cases) {
    QStringList offered;
    QString caption;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr) << c.name;
      caption = box->windowTitle();
      for (QAbstractButton* b : box->buttons()) offered << b->text().remove('&');
      if (c.click == QMessageBox::NoButton)
        QTest::keyClick(box, Qt::Key_Escape);
      else
        box->button(c.click)->click();
    });
    EXPECT_EQ(ShowMessageBox(MessageRequest{"text", c.type, c.buttons, QString()}), c.expected) << c.name;
    EXPECT_EQ(offered.size(), std::popcount(c.buttons)) << c.name;
    EXPECT_EQ(caption, MessageCaption(c.type)) << c.name;
  }
}

// A message asked to stand on top carries the window flag that keeps it above other
// programs' windows; ordinary messages do not.
TEST(MessageBoxTest, AnOnTopMessageStaysAboveOtherWindows) {
  for (bool onTop : {false, true}) {
    bool staysOnTop = !onTop;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      box->button(QMessageBox::Ok)->click();
    });
    MessageRequest req{"text", MsgType::Custom, mbOK, QString()};
    req.onTop = onTop;
    EXPECT_EQ(ShowMessageBox(req), mrOk);
    EXPECT_EQ(staysOnTop, onTop);
  }
}

// A message raised while a dialog runs belongs to that dialog, and stays on top exactly
// when the dialog does: a box under an always-on-top dialog could not be seen.
TEST(MessageBoxTest, AMessageBelongsToTheDialogThatRaisedIt) {
  for (bool dialogOnTop : {false, true}) {
    QDialog raiser;
    raiser.setWindowFlag(Qt::WindowStaysOnTopHint, dialogOnTop);
    QWidget* parent = nullptr;
    bool staysOnTop = !dialogOnTop;
    int answer = mrNone;
    QTimer::singleShot(0, &raiser, [&] {
      QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        parent = box->parentWidget();
        staysOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->button(QMessageBox::Yes)->click();
      });
      answer = ShowMessageBox(MessageRequest{"text", MsgType::Confirmation, mbYesNo, QString()});
      raiser.accept();
    });
    raiser.exec();
    EXPECT_EQ(answer, mrYes) << dialogOnTop;
    EXPECT_EQ(parent, &raiser) << dialogOnTop;
    EXPECT_EQ(staysOnTop, dialogOnTop);
  }
}

// Captions of the boxes by kind; a plain message carries the application's title. The
// title is never Qt's display name, which the desktop would append to every caption.
TEST(MessageBoxTest, CaptionsByKindAndTheApplicationTitle) {
  EXPECT_EQ(MessageCaption(MsgType::Warning), "Warning");
  EXPECT_EQ(MessageCaption(MsgType::Error), "Error");
  EXPECT_EQ(MessageCaption(MsgType::Information), "Information");
  EXPECT_EQ(MessageCaption(MsgType::Confirmation), "Confirm");
  EXPECT_EQ(MessageCaption(MsgType::Custom), "LY Configuration tool v6.23A");
}
}  // namespace
