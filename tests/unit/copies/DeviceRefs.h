#pragma once
// Catalogue references of the devices the copy tests place in loop slots.
#include <cstdint>

constexpr uint32_t kOptical = (6u << 14) | (10u << 6);  // an OPT sensor
constexpr uint32_t kRelay = (9u << 14) | (20u << 6);
constexpr uint32_t kIoUnit = (3u << 14) | (30u << 6);
