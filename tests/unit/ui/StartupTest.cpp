// The start-up dialog: each choice writes the panel type, the loop protocol and the
// main window's caption; Open and Cancel write nothing; later showings offer only New.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "Globals.h"
#include "Main.h"
#include "Startup.h"
#include "TempProgramFolder.h"

namespace {
// Each test gets a fresh main window and start-up dialog. They are published through the globals
// frmMain and frmStartup so that the dialog's code can reach them.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.CopyShippedFiles();  // the main window opens the tables of the program folder
    // The main window is built after the shipped files are copied and before the dialog, so it
    // exists when the dialog is created.
    main = std::make_unique<TfrmMain>();
    frmMain = main.get();
    dialog = std::make_unique<TfrmStartup>();
    frmStartup = dialog.get();
    // Values no choice produces, to see what is written.
    PanelType = 99;
    // Sentinels: 99, 77 and 66 match no choice's values, so any write by the dialog shows up.
    ProtocolId = 77;
    ProtocolVariant = 66;
  }
  // Clears the global before destroying the dialog so it never points at a freed object, then
  // destroys dialog and main window in reverse order of creation.
  void TearDown() override {
    frmStartup = nullptr;
    dialog.reset();
    main.reset();
  }
  // Shows the dialog as callers do (modally), lets `choose` act on it, and returns the result.
  int Run(const std::function<void()>& choose) {
    // The single-shot timer fires once exec() has started its event loop. With the dialog as
    // context, the callback is dropped if the dialog is gone. The visibility check makes `choose`
    // act only on a dialog that is actually shown.
    QTimer::singleShot(0, dialog.get(), [&] {
      if (!dialog->isVisible()) return;
      choose();
    });
    // exec() blocks until `choose` accepts or rejects the dialog, and returns QDialog::Accepted or
    // QDialog::Rejected.
    return dialog->exec();
  }
  // Checks that the sentinels from SetUp are untouched and the main window's caption lacks the
  // "New File - " prefix.
  void ExpectUnwritten() {
    EXPECT_EQ(PanelType, 99);
    EXPECT_EQ(ProtocolId, 77);
    EXPECT_EQ(ProtocolVariant, 66);
    EXPECT_EQ(main->windowTitle(), "Ostle 6.23A");
  }

  TempProgramFolder folder;
  std::unique_ptr<TfrmMain> main;
  std::unique_ptr<TfrmStartup> dialog;
};

// One new-configuration choice: the combo-box texts to select and the three global values they
// must produce.
struct Choice {
  const char* name;
  const char* type;
  const char* manufacturer;
  int panelType;
  int protocolId;
  int protocolVariant;
};
void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }


class StartupChoiceTest : public StartupTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(StartupChoiceTest, NewConfigurationWritesPanelTypeProtocolAndCaption) {
  const Choice& c = GetParam();
  const int result = Run([&] {
    dialog->cbxType->setCurrentText(c.type);
    dialog->cbxManufacturer->setCurrentText(c.manufacturer);
    ASSERT_EQ(dialog->cbxType->currentText(), c.type);
    ASSERT_EQ(dialog->cbxManufacturer->currentText(), c.manufacturer);
    dialog->butOk->click();
  });
  // OK on the new choice accepts the dialog and leaves the open choice unchecked.
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_FALSE(dialog->rbxOpen->isChecked());
  EXPECT_EQ(PanelType, c.panelType);
  EXPECT_EQ(ProtocolId, c.protocolId);
  EXPECT_EQ(ProtocolVariant, c.protocolVariant);
  // A new configuration prefixes "New File - " to the program title in the main window's caption.
  EXPECT_EQ(main->windowTitle(), "New File - Ostle 6.23A");
}

// The loop count picks the panel type (1 Loop gives 1, 2 Loop gives 2, 5 Loop gives 3). The
// manufacturer picks protocol and variant; for example, Brennic gives protocol 5, variant 3.
INSTANTIATE_TEST_SUITE_P(
    Choices, StartupChoiceTest,
    ::testing::Values(Choice{"Apollo1Loop", "1 Loop", "Apollo", 1, 0, 0},
                      Choice{"Brennic5Loop", "5 Loop", "Brennic", 3, 5, 3},
                      Choice{"Hochiki2Loop", "2 Loop", "Hochiki", 2, 2, 0},
                      Choice{"Maltrex1Loop", "1 Loop", "Maltrex", 1, 5, 0},
                      Choice{"Nittan5Loop", "5 Loop", "Nittan", 3, 3, 0},
                      Choice{"Tovan2Loop", "2 Loop", "Tovan", 2, 5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, ListsHoldTheTypesAndTheManufacturersInAlphabeticalOrder) {
  QStringList types, makers;
  for (int i = 0; i < dialog->cbxType->count(); ++i) types << dialog->cbxType->itemText(i);
  for (int i = 0; i < dialog->cbxManufacturer->count(); ++i)
    makers << dialog->cbxManufacturer->itemText(i);
  EXPECT_EQ(types, QStringList({"1 Loop", "2 Loop", "5 Loop"}));
  EXPECT_EQ(makers, QStringList({"Apollo", "Brennic", "Hochiki", "Maltrex", "Nittan", "Tovan"}));
  // Every manufacturer names a row of the loop-protocol table.
  for (const QString& m : makers) EXPECT_NE(TfrmStartup::ProtocolOfManufacturer(m), nullptr) << m.toStdString();
  // The lookup is case-sensitive: "apollo" matches no row and gives nullptr.
  EXPECT_EQ(TfrmStartup::ProtocolOfManufacturer("apollo"), nullptr) << "names compare exactly";
}

TEST_F(StartupTest, OpenAnExistingConfigurationWritesNothing) {
  const int result = Run([&] {
    // Index 2 ("5 Loop") changes the selection first, so a write would show if choosing Open did
    // not suppress it.
    dialog->cbxType->setCurrentIndex(2);
    dialog->rbxOpen->click();
    EXPECT_FALSE(dialog->cbxType->isEnabled());
    EXPECT_FALSE(dialog->cbxManufacturer->isEnabled());
    EXPECT_FALSE(dialog->lblType->isEnabled());
    dialog->butOk->click();
  });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_TRUE(dialog->rbxOpen->isChecked());
  ExpectUnwritten();
}

TEST_F(StartupTest, CancelAndTheCloseBoxWriteNothing) {
  EXPECT_EQ(Run([&] {
              dialog->cbxManufacturer->setCurrentText("Tovan");
              dialog->butCancel->click();
            }),
            QDialog::Rejected);
  ExpectUnwritten();
  // The same dialog is shown again; closing it through close() counts as rejection, like Cancel.
  EXPECT_EQ(Run([&] { dialog->close(); }), QDialog::Rejected);
  ExpectUnwritten();
}

TEST_F(StartupTest, FirstShowingOffersBothChoicesAndLaterShowingsOnlyNew) {
  int firstHeight = 0;
  // The first showing: after choosing Open and a manufacturer, it is cancelled, which does not
  // count as a later showing's configuration.
  Run([&] {
    EXPECT_EQ(dialog->windowTitle(), "Ostle 6.23A");
    EXPECT_TRUE(dialog->rbxOpen->isVisible());
    EXPECT_TRUE(dialog->Image2->isVisible());
    EXPECT_TRUE(dialog->rbxNew->isChecked());
    firstHeight = dialog->height();
    dialog->rbxOpen->click();
    dialog->cbxManufacturer->setCurrentText("Nittan");
    dialog->butCancel->click();
  });
  // The second showing of the same dialog object: the title changes, the open choice and Image2
  // are hidden, and both lists are back at their first entries despite the earlier "Nittan".
  Run([&] {
    EXPECT_EQ(dialog->windowTitle(), "New Project");
    EXPECT_TRUE(dialog->rbxNew->isChecked());
    EXPECT_FALSE(dialog->rbxOpen->isVisible());
    EXPECT_FALSE(dialog->rbxOpen->isEnabled());
    EXPECT_FALSE(dialog->Image2->isVisible());
    EXPECT_TRUE(dialog->cbxManufacturer->isEnabled());
    EXPECT_EQ(dialog->cbxType->currentText(), "1 Loop");
    EXPECT_EQ(dialog->cbxManufacturer->currentText(), "Apollo");
    EXPECT_LT(dialog->height(), firstHeight) << "the dialog shrinks without the open choice";
    dialog->butOk->click();
  });
  // OK on the defaults, "1 Loop" and Apollo, writes 1, 0, 0, the same as the Apollo1Loop choice.
  EXPECT_EQ(PanelType, 1);
  EXPECT_EQ(ProtocolId, 0);
  EXPECT_EQ(ProtocolVariant, 0);
}
}  // namespace
