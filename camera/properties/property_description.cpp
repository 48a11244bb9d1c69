#include "properties/property_description.h"

#include <algorithm>
#include <vector>

#include "platform/little_endian.h"
#include "properties/data_type.h"

namespace camera {

using platform::LittleEndianReader;

namespace {

constexpr std::uint8_t kFormRange = 1;
constexpr std::uint8_t kFormEnumeration = 2;

bool ReadValue(LittleEndianReader& reader, std::int32_t dataType, PropertyValue& value) {
  std::size_t count = Width(dataType);
  if (dataType == Code(DataType::WString)) {
    // The count is in UTF-16 units, not bytes: 3 units take 6 bytes.
    std::uint8_t units = 0;
    if (!reader.U8(units)) return false;
    count = 2u * units;
  } else if (count == 0) {
    return false;  // 64-bit signed, arrays and unknown types have no value layout the library knows
  }
  std::span<const std::uint8_t> bytes;
  // An empty string takes no bytes; SetFromBytes then still gets a valid address along with the
  // count 0.
  static const std::uint8_t kEmpty = 0;
  return reader.Take(count, bytes) &&
         value.SetFromBytes(dataType, bytes.empty() ? &kEmpty : bytes.data(), {}, static_cast<std::int32_t>(count));
}

}  // namespace

std::optional<PropertyDescription> ParseDescription(std::span<const std::uint8_t> bytes) {
  LittleEndianReader reader(bytes);
  std::uint16_t code = 0;
  std::uint16_t type = 0;
  std::uint8_t getSet = 0;
  std::uint8_t form = 0;
  PropertyDescription description;
  if (!reader.U16(code) || !reader.U16(type) || !reader.U8(getSet)) return std::nullopt;
  description.dataType = type;
  description.settable = getSet != 0;
  if (!ReadValue(reader, type, description.factoryDefault) || !ReadValue(reader, type, description.current) ||
      !reader.U8(form))
    return std::nullopt;

  if (form == kFormRange) {
    auto range = std::make_shared<PropertyDefinitionRange>();
    range->m_dataType = type;
    if (!ReadValue(reader, type, range->m_min) || !ReadValue(reader, type, range->m_max) ||
        !ReadValue(reader, type, range->m_step))
      return std::nullopt;
    description.definition = range;
  } else if (form == kFormEnumeration) {
    auto list = std::make_shared<PropertyDefinitionEnum>();
    list->m_dataType = type;
    std::uint16_t count = 0;
    if (!reader.U16(count)) return std::nullopt;
    for (std::uint16_t i = 0; i < count; ++i) {
      PropertyValue value;
      if (!ReadValue(reader, type, value)) return std::nullopt;
      list->m_availProps.push_back(value);
    }
    description.definition = list;
  }
  return description;
}

std::shared_ptr<PropertyDefinition> BuildDefinition(std::span<const std::uint8_t> bytes) {
  auto description = ParseDescription(bytes);
  return description ? description->definition : nullptr;
}

PropertyDescription DescribeProperty(prHandle camera, std::uint16_t code) {
  std::uint32_t size = 0;
  const prResponse query = PR_GetDevicePropDesc(camera, code, &size, nullptr);
  // The size query passes no buffer, and every bit of the mask must be set in its answer.
  if ((query & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK || size == 0) throw property_create_exception();
  std::vector<std::uint8_t> buffer(size);
  if (PR_GetDevicePropDesc(camera, code, &size, buffer.data()) != prOK) throw property_create_exception();
  // The second call may report another size. A smaller one drops the unused tail; a larger one is
  // held to the bytes allocated, so no zeros are appended and parsed.
  buffer.resize(std::min<std::size_t>(size, buffer.size()));
  auto description = ParseDescription(buffer);
  if (!description || !description->definition) throw property_create_exception();
  return std::move(*description);
}

}  // namespace camera
