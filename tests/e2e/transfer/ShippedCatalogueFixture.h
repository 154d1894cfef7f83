#pragma once
// The transfer tests' fixture with the shipped device catalogue "SupportedDevices": the
// transfer looks types up in the test's own copy of it as the program does in its
// working tables (input and output counts, a new device's input, the catalogued type a report is
// taken as, whether a type is listed).
#include <QHash>

#include "DeviceLookups.h"
#include "NearestDeviceType.h"
#include "TransferFixture.h"

class ShippedCatalogueTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    folder.CopyShippedFiles();
    catalogue.Open();
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
      const auto dbref = quint32(catalogue.FieldByName("DBRef").AsInteger());
      if (!inputs.contains(dbref)) inputs.insert(dbref, catalogue.FieldByName("Inputs").AsInteger());
    }
    transfer->DeviceInputCount = [this](quint32 dbref) { return inputs.value(dbref, 0); };
    transfer->IsCatalogued = [this](quint32 dbref) { return inputs.contains(dbref); };
    transfer->NewInputPoint = [this](quint32 dbref) { return CatalogueInputPoint(catalogue, dbref); };
    transfer->CataloguedType = [this](quint32 dbref, quint8 base) { return NearestCataloguedType(catalogue, dbref, base); };
    transfer->DeviceOutputCount = [this](quint32 dbref) { return CatalogueOutputCount(catalogue, dbref); };
    transfer->ClearUsedPatterns = [] {};
    transfer->AddUsedPattern = [](int) {};
  }
  TTable catalogue{TableSchemas::SupportedDevices()};
  QHash<quint32, int> inputs;  // the catalogue's input count of each type
};
