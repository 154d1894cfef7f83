#pragma once
// Where a read request names the record it asks for and where its reply names the
// record it carries: a point-record read asks with "d", loop, address and the record
// holds its loop and address at the same offsets; a zone-text read names its zone.
// Replies that name nothing (a logic sequence, the panel information, a write's
// status) have no key.
#include <QtGlobal>

#include "AnsiString.h"

struct TRecordKey {
  int RequestOffset = 0;
  int ReplyOffset = 0;
  int Size = 0;  // 0: the reply names nothing

  bool Names() const { return Size > 0; }
  // The name in a request's or a reply's data; empty when the data is too short to hold it.
  AnsiString OfRequest(const AnsiString& data) const { return Take(data, RequestOffset); }
  AnsiString OfReply(const AnsiString& data) const { return Take(data, ReplyOffset); }
  // Whether a reply answers the request: it names the record asked, or it names nothing
  // that can be read (too short to hold a name; the reader then finds it too short).
  bool Answers(const AnsiString& request, const AnsiString& reply) const {
    const AnsiString named = OfReply(reply);
    const AnsiString asked = OfRequest(request);
    return named.isEmpty() || asked.isEmpty() || named == asked;
  }
  bool operator==(const TRecordKey&) const = default;

 private:
  AnsiString Take(const AnsiString& data, int offset) const {
    if (!Names() || data.size() < offset + Size) return {};
    return data.mid(offset, Size);
  }
};

// The read requests whose replies name their record.
namespace RecordKeys {
// "d", loop, address; the point record holds loop and address at offsets 1 and 2.
inline constexpr TRecordKey Point{1, 1, 2};
// "d", zone; the zone-text reply holds its zone at offset 1.
inline constexpr TRecordKey Zone{1, 1, 1};
// "d" and the record number low byte first; the output record holds it at offsets 1 to 2.
inline constexpr TRecordKey Output{1, 1, 2};
// The entry number, high byte first; the log entry record begins with it.
inline constexpr TRecordKey LogEntry{0, 0, 2};
}  // namespace RecordKeys
