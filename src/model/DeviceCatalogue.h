#pragma once
// The lookups in the catalogue of supported device types that the configuration
// file reader needs. The program answers them from the shipped table
// "SupportedDevices"; tests may hand the reader a small catalogue of their own.
#include <cstdint>
#include <QHash>
#include <QList>
#include <memory>
#include <optional>

#include "AnsiString.h"

class TDeviceCatalogue {
 public:
  virtual ~TDeviceCatalogue() = default;
  // True when a row has this DBRef.
  virtual bool HasDBRef(uint32_t dbref) const = 0;
  // The DBRef of the first row, in table order, whose "OldDBRef" is oldType.
  virtual std::optional<uint32_t> FindByOldDBRef(uint32_t oldType) const = 0;
  // The integer field `field` of the row with this DBRef; nothing when no row has it.
  virtual std::optional<int32_t> IntField(uint32_t dbref, const AnsiString& field) const = 0;
};

// The catalogue the file reader uses; null until the program (or a test) sets one.
TDeviceCatalogue* DeviceCatalogue();
// Installs a catalogue (not owned); returns the previous one.
TDeviceCatalogue* SetDeviceCatalogue(TDeviceCatalogue* catalogue);

// A catalogue held in memory, in table order: what tests build by hand, and what
// the program reads once from the table before a load.
class TListDeviceCatalogue : public TDeviceCatalogue {
 public:
  struct Row {
    uint32_t DBRef = 0;
    uint32_t OldDBRef = 0;
    QHash<AnsiString, int32_t> IntFields;  // "ConvertOffset612to614" and its kin
  };
  TListDeviceCatalogue() = default;
  explicit TListDeviceCatalogue(QList<Row> rows);
  void Append(const Row& row);
  const QList<Row>& Rows() const { return rows_; }

  bool HasDBRef(uint32_t dbref) const override;
  std::optional<uint32_t> FindByOldDBRef(uint32_t oldType) const override;
  std::optional<int32_t> IntField(uint32_t dbref, const AnsiString& field) const override;

 private:
  QList<Row> rows_;
  QHash<uint32_t, qsizetype> byDBRef_;    // first row of each DBRef
  QHash<uint32_t, qsizetype> byOldType_;  // first row of each OldDBRef
};

class TTable;
// The lookups the reader needs, read once from the catalogue table "SupportedDevices"
// in its current order. The table's cursor and current index are left as they were.
std::unique_ptr<TListDeviceCatalogue> ReadDeviceCatalogue(TTable& supportedDevices);
// The catalogue for a load: the installed one, else the main window's open table
// "SupportedDevices"; null when there is neither.
std::unique_ptr<TListDeviceCatalogue> CatalogueFromWorkingTables();
