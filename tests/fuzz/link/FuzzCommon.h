#pragma once
// Shared by the link's fuzz targets: stop with a reason on a broken rule, and a reader
// that takes bytes off the fuzz input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "AnsiString.h"

[[noreturn]] inline void FuzzFail(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  // The next `n` bytes (fewer at the end).
  AnsiString Bytes(size_t n) {
    if (n > size_ - at_) n = size_ - at_;
    AnsiString s(reinterpret_cast<const char*>(data_ + at_), static_cast<qsizetype>(n));
    at_ += n;
    return s;
  }
  // A length byte, then that many bytes.
  AnsiString Chunk() { return Bytes(Byte()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
