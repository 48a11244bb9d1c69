#include "access/device_table.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace camera {

namespace {

// Copies `units` UTF-16 units from `offset` of the table and cuts them at the first zero.
std::u16string FixedText(const prDeviceInfoTable& table, std::size_t offset, std::size_t units) {
  std::u16string text(units, u'\0');
  std::memcpy(text.data(), reinterpret_cast<const unsigned char*>(&table) + offset, units * sizeof(char16_t));
  text.resize(std::min(text.find(u'\0'), units));
  return text;
}

}  // namespace

std::u16string TableInternalName(const prDeviceInfoTable& table) {
  return FixedText(table, offsetof(prDeviceInfoTable, internalName),
                   sizeof(prDeviceInfoTable::internalName) / sizeof(char16_t));
}

std::u16string TableModelName(const prDeviceInfoTable& table) {
  return FixedText(table, offsetof(prDeviceInfoTable, modelName),
                   sizeof(prDeviceInfoTable::modelName) / sizeof(char16_t));
}

}  // namespace camera
