// The keys of the six front-panel looks as a screen reader finds them: every key is
// named after what it does, whether it carries a digit, a sign, a word or a picture.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "Facia.h"

namespace {

struct LookKeysCase {
  const char* name;
  TFacia look;
  bool ownAcceptKey;  // the older looks' Mute key serves as Accept too
};
void PrintTo(const LookKeysCase& c, std::ostream* os) { *os << c.name; }

class LookKeys : public ::testing::TestWithParam<LookKeysCase> {};

TEST_P(LookKeys, EveryKeyIsNamedForScreenReaders) {
  const LookKeysCase& c = GetParam();
  TFaciaLook look(c.look);
  look.show();
  const QString mute = c.ownAcceptKey ? "Mute" : "Mute / Accept";
  const QStringList expected = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Right", "Left", "Change", "Yes",
                                "No", "Enter", "Shift", "Shift 2", "Sound Alarms", "Silence / Resound", mute,
                                c.ownAcceptKey ? "Accept" : mute, "System Reset"};
  QAccessibleInterface* front = QAccessible::queryAccessibleInterface(&look);
  ASSERT_NE(front, nullptr);
  QStringList names;
  for (quint8 k = 0; k < FaciaKey::COUNT; ++k) {
    TShape* key = look.KeyShape(k);
    ASSERT_NE(key, nullptr) << int(k);
    QAccessibleInterface* ai = QAccessible::queryAccessibleInterface(key);
    ASSERT_TRUE(ai && ai->isValid()) << int(k);
    names << ai->text(QAccessible::Name);
    // A key on show is reached from the look, as a screen reader walks it.
    if (key->isVisibleTo(&look)) {
      EXPECT_GE(front->indexOfChild(ai), 0) << key->objectName().toStdString();
    }
    // The picture on a key stands for the key's name.
    for (const QLabel* picture : key->findChildren<QLabel*>(key->objectName() + "Picture"))
      EXPECT_EQ(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(picture))->text(QAccessible::Name),
                names.last());
  }
  EXPECT_EQ(names, expected);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, LookKeys,
                         ::testing::Values(LookKeysCase{"NewTovan", TFacia::NewTovan, true},
                                           LookKeysCase{"OldTovan", TFacia::OldTovan, false},
                                           LookKeysCase{"NewBrennic", TFacia::NewBrennic, true},
                                           LookKeysCase{"OldBrennic", TFacia::OldBrennic, false},
                                           LookKeysCase{"NewPellow", TFacia::NewPellow, true},
                                           LookKeysCase{"OldPellow", TFacia::OldPellow, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The keys the newer Tovan look marks with pictures alone.
TEST(NewTovanLook, PictureKeysAreNamed) {
  TFaciaLook look(TFacia::NewTovan);
  const struct {
    quint8 key;
    const char* name;
  } pictured[] = {{FaciaKey::Shift, "Shift"}, {FaciaKey::Change, "Change"}, {FaciaKey::Enter, "Enter"},
                  {FaciaKey::No, "No"},       {FaciaKey::Yes, "Yes"}};
  for (const auto& p : pictured) {
    TShape* key = look.KeyShape(p.key);
    ASSERT_NE(key->findChild<QLabel*>(key->objectName() + "Picture"), nullptr) << p.name;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(key)->text(QAccessible::Name), p.name);
  }
}

}  // namespace
