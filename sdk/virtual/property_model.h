#pragma once
// The device properties of a virtual PowerShot (codes, data types, value lists and defaults from the table
// of the camera properties) and the rules a real camera applies when the host or the camera itself changes
// them. Not thread-safe: its owner locks.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "ptp/datasets.h"

namespace vcam {

class PropertyModel {
 public:
  explicit PropertyModel(std::uint16_t zoomMax);

  // Every property the camera has, in ascending order (listed once release control is on).
  std::vector<std::uint16_t> Codes() const;
  // The few properties listed before release control.
  static std::vector<std::uint16_t> BasicCodes();
  bool Has(std::uint16_t code) const;

  // The description as the camera reports it now (Av and Tv depend on the exposure mode).
  std::optional<ptp::DevicePropDesc> Describe(std::uint16_t code) const;
  std::optional<ptp::PropValue> Value(std::uint16_t code) const;
  std::optional<std::int64_t> Number(std::uint16_t code) const;

  // A write from the host: the PTP response code (OK, or InvalidDevicePropValue for a value of the
  // wrong size, a read-only property or a value outside the description; DevicePropNotSupported for
  // an unknown code).
  std::uint16_t Set(std::uint16_t code, std::span<const std::uint8_t> bytes);
  // A change made by the camera itself (its own buttons): any value the camera can hold, whatever the
  // host may write now. False for an unknown code or an impossible value.
  bool ChangeByCamera(std::uint16_t code, std::int64_t value);

  // The codes changed since the last call, each once, in order of change; the list is then empty.
  std::vector<std::uint16_t> TakeChanged();

 private:
  struct Property {
    ptp::DataType type = ptp::DataType::UInt8;
    bool writable = true;
    std::int64_t factoryDefault = 0;
    std::int64_t current = 0;
    ptp::PropForm form = ptp::PropForm::Enumeration;
    std::vector<std::int64_t> values;  // enumeration, or the values a form-less property may hold
    std::int64_t min = 0, max = 0, step = 1;
  };

  void Add(std::uint16_t code, Property property);
  bool WritableNow(std::uint16_t code, const Property& property) const;
  std::vector<std::int64_t> OfferedNow(std::uint16_t code, const Property& property) const;
  static bool Holds(std::uint16_t code, const Property& property, std::int64_t value);
  void Assign(std::uint16_t code, std::int64_t value);
  void MarkChanged(std::uint16_t code);

  std::map<std::uint16_t, Property> properties_;
  std::vector<std::uint16_t> changed_;
};

}  // namespace vcam
