#include "virtual/property_model.h"

#include <algorithm>
#include <utility>

#include "ptp/codes.h"

namespace vcam {

namespace {

using ptp::DataType;
using ptp::PropForm;
namespace prop = ptp::prop;

const std::vector<std::int64_t> kAvValues = {0x20, 0x23, 0x25, 0x28, 0x2B, 0x2D, 0x30, 0x33, 0x35, 0x38};
const std::vector<std::int64_t> kTvValues = {0x10, 0x18, 0x38, 0x40, 0x48, 0x50, 0x58,
                                             0x60, 0x68, 0x70, 0x78, 0x80, 0x88, 0x90};
// Exposure and flash compensation, +2 EV to -2 EV in thirds.
const std::vector<std::int64_t> kCompensationValues = {0x08, 0x0B, 0x0D, 0x10, 0x13, 0x15, 0x18,
                                                       0x1B, 0x1D, 0x20, 0x23, 0x25, 0x28};

// Exposure modes (0xD00C): 1 program, 2 shutter priority, 3 aperture priority, 4 manual.
constexpr std::int64_t kModeTv = 2;
constexpr std::int64_t kModeAv = 3;
constexpr std::int64_t kModeManual = 4;

// Capture transfer mode (0xD029) bits: 2 image to the PC, 4 thumbnail kept, 8 image kept on the camera.
constexpr std::int64_t kTransferModeBits = 0x000E;

}  // namespace

PropertyModel::PropertyModel(std::uint16_t zoomMax) {
  auto enumerated = [](DataType type, std::int64_t value, std::vector<std::int64_t> values) {
    Property p;
    p.type = type;
    p.factoryDefault = p.current = value;
    p.values = std::move(values);
    return p;
  };
  auto readOnly = [](DataType type, std::int64_t value) {
    Property p;
    p.type = type;
    p.writable = false;
    p.factoryDefault = p.current = value;
    p.form = PropForm::None;
    p.values = {value};
    return p;
  };

  Add(prop::BatteryKind, readOnly(DataType::UInt16, 5));     // alkaline
  Add(prop::BatteryStatus, readOnly(DataType::UInt32, 1));   // normal
  Add(prop::Quality, enumerated(DataType::UInt8, 3, {5, 3, 2, 1}));
  Add(prop::ImageSize, enumerated(DataType::UInt8, 0, {0, 1, 3, 7, 2}));
  Add(prop::SelfTimer, enumerated(DataType::UInt16, 0, {0, 20, 100}));  // tenths of a second
  Add(prop::Flash, enumerated(DataType::UInt8, 1, {0, 1, 2, 3, 4, 5, 6}));
  Add(prop::ExposureMode, enumerated(DataType::UInt8, 1, {1, 2, 3, 4}));
  Add(prop::Metering, enumerated(DataType::UInt8, 0, {0, 1, 2}));
  Add(prop::AfDistance, enumerated(DataType::UInt8, 1, {0, 1, 3, 4, 7}));
  Add(prop::FocusPoint,
      enumerated(DataType::UInt16, 0x3001, {0x1000, 0x1001, 0x3000, 0x3001, 0x3002, 0x3003, 0x3004}));
  Add(prop::WhiteBalance, enumerated(DataType::UInt8, 0, {0, 1, 2, 3, 4, 7, 6, 9}));
  Add(prop::Iso, enumerated(DataType::UInt16, 0, {0, 0x45, 0x48, 0x50, 0x58, 0x60, 0x68}));
  Add(prop::Av, enumerated(DataType::UInt16, 0x20, kAvValues));
  Add(prop::Tv, enumerated(DataType::UInt16, 0x60, kTvValues));
  Add(prop::ExposureComp, enumerated(DataType::UInt8, 0x18, kCompensationValues));
  Add(prop::FlashComp, enumerated(DataType::UInt8, 0x18, kCompensationValues));

  Property transferMode;
  transferMode.type = DataType::UInt16;
  transferMode.factoryDefault = transferMode.current = 0x0008;
  transferMode.form = PropForm::None;
  Add(prop::CaptureTransferMode, transferMode);

  Property zoom;
  zoom.type = DataType::UInt16;
  zoom.form = PropForm::Range;
  zoom.min = 0;
  zoom.max = zoomMax;
  zoom.step = 1;
  Add(prop::ZoomPosition, zoom);

  Add(prop::PhotoEffect, enumerated(DataType::UInt16, 0, {0, 1, 2, 3, 4, 5}));
  Add(prop::AfLight, enumerated(DataType::UInt16, 1, {0, 1}));
  // Event routing: 3 to 5 send events on the interrupt endpoint, 7 only to the check-event queue.
  Add(prop::EventRouting, enumerated(DataType::UInt16, 3, {3, 4, 5, 7}));
}

void PropertyModel::Add(std::uint16_t code, Property property) { properties_[code] = std::move(property); }

std::vector<std::uint16_t> PropertyModel::Codes() const {
  std::vector<std::uint16_t> codes;
  for (const auto& entry : properties_) codes.push_back(entry.first);
  return codes;
}

std::vector<std::uint16_t> PropertyModel::BasicCodes() {
  return {prop::BatteryKind, prop::BatteryStatus, prop::EventRouting};
}

bool PropertyModel::Has(std::uint16_t code) const { return properties_.count(code) != 0; }

bool PropertyModel::WritableNow(std::uint16_t code, const Property& property) const {
  if (!property.writable) return false;
  const std::int64_t mode = properties_.at(prop::ExposureMode).current;
  if (code == prop::Av) return mode == kModeAv || mode == kModeManual;
  if (code == prop::Tv) return mode == kModeTv || mode == kModeManual;
  return true;
}

std::vector<std::int64_t> PropertyModel::OfferedNow(std::uint16_t code, const Property& property) const {
  // In the modes where the camera chooses the aperture or the shutter speed it offers no choice.
  if ((code == prop::Av || code == prop::Tv) && !WritableNow(code, property)) return {};
  return property.values;
}

bool PropertyModel::Holds(std::uint16_t code, const Property& property, std::int64_t value) {
  if (code == prop::CaptureTransferMode) return value != 0 && (value & ~kTransferModeBits) == 0;
  if (property.form == PropForm::Range)
    return value >= property.min && value <= property.max && (value - property.min) % property.step == 0;
  return std::find(property.values.begin(), property.values.end(), value) != property.values.end();
}

std::optional<ptp::DevicePropDesc> PropertyModel::Describe(std::uint16_t code) const {
  const auto found = properties_.find(code);
  if (found == properties_.end()) return std::nullopt;
  const Property& p = found->second;
  ptp::DevicePropDesc desc;
  desc.code = code;
  desc.dataType = p.type;
  desc.getSet = WritableNow(code, p) ? 1 : 0;
  desc.factoryDefault = ptp::MakeValue(p.type, p.factoryDefault);
  desc.current = ptp::MakeValue(p.type, p.current);
  desc.form = p.form;
  if (p.form == PropForm::Range) {
    desc.rangeMin = ptp::MakeValue(p.type, p.min);
    desc.rangeMax = ptp::MakeValue(p.type, p.max);
    desc.rangeStep = ptp::MakeValue(p.type, p.step);
  } else if (p.form == PropForm::Enumeration) {
    for (std::int64_t value : OfferedNow(code, p)) desc.enumeration.push_back(ptp::MakeValue(p.type, value));
  }
  return desc;
}

std::optional<ptp::PropValue> PropertyModel::Value(std::uint16_t code) const {
  const auto found = properties_.find(code);
  if (found == properties_.end()) return std::nullopt;
  return ptp::MakeValue(found->second.type, found->second.current);
}

std::optional<std::int64_t> PropertyModel::Number(std::uint16_t code) const {
  const auto found = properties_.find(code);
  if (found == properties_.end()) return std::nullopt;
  return found->second.current;
}

std::uint16_t PropertyModel::Set(std::uint16_t code, std::span<const std::uint8_t> bytes) {
  const auto found = properties_.find(code);
  if (found == properties_.end()) return ptp::rc::DevicePropNotSupported;
  const Property& p = found->second;
  if (bytes.size() != ptp::DataTypeWidth(p.type)) return ptp::rc::InvalidDevicePropValue;
  if (!WritableNow(code, p)) return ptp::rc::InvalidDevicePropValue;
  const auto value = ptp::ValueAsInteger(p.type, ptp::PropValue{{bytes.begin(), bytes.end()}});
  if (!value || !Holds(code, p, *value)) return ptp::rc::InvalidDevicePropValue;
  Assign(code, *value);
  return ptp::rc::OK;
}

bool PropertyModel::ChangeByCamera(std::uint16_t code, std::int64_t value) {
  const auto found = properties_.find(code);
  if (found == properties_.end() || !Holds(code, found->second, value)) return false;
  Assign(code, value);
  return true;
}

void PropertyModel::Assign(std::uint16_t code, std::int64_t value) {
  Property& p = properties_.at(code);
  const bool modeChanged = code == prop::ExposureMode && p.current != value;
  p.current = value;
  MarkChanged(code);
  if (modeChanged) {  // the descriptions of Av and Tv follow the exposure mode
    MarkChanged(prop::Av);
    MarkChanged(prop::Tv);
  }
}

void PropertyModel::MarkChanged(std::uint16_t code) {
  if (std::find(changed_.begin(), changed_.end(), code) == changed_.end()) changed_.push_back(code);
}

std::vector<std::uint16_t> PropertyModel::TakeChanged() { return std::exchange(changed_, {}); }

}  // namespace vcam
