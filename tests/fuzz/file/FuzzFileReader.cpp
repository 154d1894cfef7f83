// Feeds arbitrary bytes to the configuration-file reader. A file it accepts must
// write back and read again to the very same bytes; anything it refuses must come
// with a reason. The sanitizers catch every read outside the file.
#include <cstdlib>
#include <cstdio>

#include "ConfigFile.h"
#include "DeviceCatalogue.h"
#include "classTPanel.h"

namespace {

const TListDeviceCatalogue& Catalogue() {
  static const TListDeviceCatalogue c({
      {(5u << 26) | (8u << 14) | (20u << 6) | 1, 5108, {}},
      {(5u << 26) | (6u << 14) | (21u << 6) | 1, 5106, {}},
      {(5u << 26) | (2u << 14) | (22u << 6), 5102, {}},
      {(0u << 26) | (1u << 19) | (6u << 14) | (13u << 6), 1106, {{"ConvertOffset612to614", 1}}},
      {(2u << 26) | (1u << 19) | (6u << 14) | (40u << 6), 2106, {}},
  });
  return c;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_file_reader: %s\n", what);
  std::abort();
}

TFileProtocol ProtocolOf(const TNewPanel& m) {
  return TFileProtocol{m.Protocol.Protocol, m.Protocol.Variant, m.Protocol.Name};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TReadFile first = ReadConfigBytes(file, &Catalogue(), 1);
  if (!first.Error.isEmpty()) {
    if (first.Model.Panel) Fail("a refused file left a model");
    return 0;
  }
  if (!first.Model.Panel) Fail("an accepted file gave no model");
  const TWrittenFile w1 = WriteConfigBytes(*first.Model.Panel, ProtocolOf(first.Model));
  if (!w1.Error.isEmpty()) Fail("an accepted file cannot be written back");
  TReadFile second = ReadConfigBytes(w1.Bytes, &Catalogue(), 1);
  if (!second.Error.isEmpty()) {
    std::fprintf(stderr, "%s\n", second.Error.toLocal8Bit().constData());
    Fail("a written file is refused");
  }
  const TWrittenFile w2 = WriteConfigBytes(*second.Model.Panel, ProtocolOf(second.Model));
  if (w2.Bytes != w1.Bytes) Fail("writing what was read changes the file");
  return 0;
}
