#pragma once
// Shared pieces of the configuration-file tests: a main window that records what
// it was asked, a small device catalogue, a maximal configuration, a deep
// comparison of two models, and a builder of files of every version, made from
// the file format itself rather than from the program's writer.
#include <gtest/gtest.h>

#include <QList>
#include <memory>
#include <optional>

#include "AnsiString.h"
#include "DeviceCatalogue.h"
#include "MainWindowLink.h"

class TLYPanel;

// Byte arrays print as their text in failure messages.
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }

// Records the main-window calls of the model.
class TRecordingMainWindow : public IMainWindow {
 public:
  void HideMismatchReport() override { ++MismatchHidden; }
  void SetLoopCommandEnabled(int loop, bool enabled) override { LoopEnabled[loop] = enabled; }
  void SetPrintActionsEnabled(bool enabled) override { PrintEnabled = enabled; }
  void StoreOpenEditor() override { ++EditorStored; }
  void RestoreEditorRow() override { ++RowRestored; }

  int MismatchHidden = 0;
  bool LoopEnabled[6] = {true, true, true, true, true, true};
  std::optional<bool> PrintEnabled;
  int EditorStored = 0;
  int RowRestored = 0;
};

// The bytes of a file, empty when it cannot be read.
QByteArray ReadAll(const QString& path);

// DBRef from its fields (protocol, family, base type, raw type, specification).
uint32_t MakeDBRef(unsigned protocol, unsigned family, unsigned baseType, unsigned rawType,
                   unsigned spec);

// A handful of catalogue rows: Maltrex, Apollo, Nittan and Hochiki types with old
// type numbers and one version-12 offset.
namespace Cat {
inline constexpr uint32_t MaltrexMcp = (5u << 26) | (8u << 14) | (20u << 6) | 1;  // old type 5108
inline constexpr uint32_t MaltrexOpt = (5u << 26) | (6u << 14) | (21u << 6) | 1;  // old 5106
inline constexpr uint32_t MaltrexSounder = (5u << 26) | (2u << 14) | (22u << 6) | 0;  // old 5102
inline constexpr uint32_t MaltrexIO = (5u << 26) | (3u << 14) | (23u << 6) | 0;  // old 5203
inline constexpr uint32_t ApolloOpt = (0u << 26) | (6u << 14) | (30u << 6) | 0;
inline constexpr uint32_t NittanOpt = (3u << 26) | (6u << 14) | (31u << 6) | 0;
inline constexpr uint32_t HochikiOpt = (2u << 26) | (6u << 14) | (240u << 6) | 0;
inline constexpr uint32_t OffsetFrom = (5u << 26) | (4u << 14) | (24u << 6) | 0;  // +3 from 6.12
inline constexpr uint32_t Old623424 = 623424;
inline constexpr uint32_t New623425 = 623425;
}  // namespace Cat
std::unique_ptr<TListDeviceCatalogue> MakeTestCatalogue();

// A 5-loop Maltrex configuration with a device at every address of every loop and
// of the peripheral loop, descriptions everywhere, 200 zone texts, several ringing
// patterns with many runs, all 60 logic sequences and notes of several lines.
std::unique_ptr<TLYPanel> BuildMaximalPanel();

// Every value of two models that the file carries.
void ExpectPanelsEqual(const TLYPanel& a, const TLYPanel& b);

// One device record of a file of `version`, laid out as that version lays it out.
struct TRecordInput {
  uint8_t Action, Pre, Alarm, Band;
};
struct TDeviceRecordSpec {
  uint8_t Loop = 1, Address = 1;
  AnsiString Description;
  uint16_t Zone = 1, Event = 0;
  uint8_t Group = 0;
  bool HasDevice = false;
  uint8_t NOut = 0;
  uint8_t BaseType = 0, RawType = 0;
  uint32_t Type = 0;  // the DBRef, or the old 16-bit type number for version 0
  uint8_t Flags = 0;
  QList<TRecordInput> Inputs;
  uint8_t FaultWarning = 0;  // written where the version has the byte
  uint8_t Mask = 0;
};
QByteArray DeviceRecord(int version, const TDeviceRecordSpec& d);

// A whole file: header, then the five sections.
struct TFileSpec {
  QByteArray VersionLine = "version=6-20a";  // empty: no version line
  QByteArray CommentLine = "; Panel configuration file created by OSTLE 6.23A";
  QByteArray PanelType = "5Lp";
  QByteArray Protocol = "5     ;Maltrex";
  QByteArray Variant = "0";
  QList<QByteArray> ExtraHeaderLines;
  QByteArray Devices;      // records, without the end byte
  QByteArray ZoneTexts;    // records, without the end byte
  int OnboardOutputs = 6;  // zeroed onboard records written
  QByteArray Outputs;      // loop output records, without the end byte
  QByteArray Patterns;     // records, without the end byte
  int LogicSequences = 60;
};
QByteArray BuildFile(const TFileSpec& spec);

// Test fixture: a clean set of globals, the recording main window, the test
// catalogue; removes the model afterwards.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes bytes to a file in a temporary folder and returns its path.
  QString WriteTemp(const QString& name, const QByteArray& bytes);
  QString TempPath(const QString& name) const;

  TRecordingMainWindow window;
  std::unique_ptr<TListDeviceCatalogue> catalogue;
  QString tempDir;
};
