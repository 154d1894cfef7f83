/*
 * Builds the message by putting the number in decimal before the fixed text, and keeps the number
 * for Number().
 */
#include "ModelError.h"

#include <string>

EModelRangeError::EModelRangeError(long long number, const char* text)
    : std::runtime_error(std::to_string(number) + text), number_(number) {}
