#pragma once
// The model's one error: a number outside a container's range. The message is the
// refused number in decimal followed by the container's fixed text, for example
// "0 is an invalid loop number.". Nothing in the model catches it; it reaches the
// handler of the command that asked and is shown there.
#include <stdexcept>

#include "AnsiString.h"

class EModelRangeError : public std::runtime_error {
 public:
  EModelRangeError(long long number, const char* text);
  long long Number() const { return number_; }
  // The message as a single-byte text.
  AnsiString Message() const { return AnsiString(what()); }

 private:
  long long number_;
};

// The fixed texts of the range errors.
namespace RangeText {
inline constexpr const char* Loop = " is an invalid loop number.";
inline constexpr const char* Address = " is an invalid address.";
inline constexpr const char* Input = " is an invalid input number.";
inline constexpr const char* Output = " is an invalid output number.";
inline constexpr const char* Zone = " is an invalid zone number.";
inline constexpr const char* PatternZonalSetting = " is an invalid pattern zonal setting number.";
inline constexpr const char* Setting = " is an invalid setting number.";
inline constexpr const char* Pattern = " is an invalid pattern number.";
inline constexpr const char* LogicCause = " is an invalid logic sequence input event number.";
inline constexpr const char* LogicSequence = " is an invalid logic sequence number.";
}  // namespace RangeText

// Throws EModelRangeError unless low <= n <= high.
inline void CheckItemRange(long long n, long long low, long long high, const char* text) {
  if (n < low || n > high) throw EModelRangeError(n, text);
}
