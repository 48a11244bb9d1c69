#include "virtual/property_model.h"

#include <algorithm>
#include <utility>

#include "ptp/codes.h"

namespace vcam {

namespace {

using ptp::PropForm;
namespace prop = ptp::prop;

// Exposure modes: 1 program, 2 shutter priority, 3 aperture priority, 4 manual.
constexpr std::int64_t kModeTv = 2;
constexpr std::int64_t kModeAv = 3;
constexpr std::int64_t kModeManual = 4;

// Capture transfer mode bits: 2 image to the PC, 4 thumbnail kept, 8 image kept on the camera.
constexpr std::int64_t kTransferModeBits = 0x000E;

}  // namespace

PropertyModel::PropertyModel(std::uint16_t zoomMax) {
  for (const catalog::Property& row : catalog::kProperties) {
    Property p;
    p.type = row.type;
    p.factoryDefault = p.current = row.factoryDefault;
    switch (row.offer) {
      case catalog::Offer::None: continue;
      case catalog::Offer::List:
        for (const catalog::Value& value : row.values) {
          if (value.onVirtualCamera) p.values.push_back(value.number);
        }
        break;
      case catalog::Offer::ReadOnly:
        p.writable = false;
        p.form = PropForm::None;
        p.values = {row.factoryDefault};
        break;
      case catalog::Offer::Free: p.form = PropForm::None; break;
      case catalog::Offer::ZoomRange:
        p.form = PropForm::Range;
        p.min = 0;
        p.max = zoomMax;
        p.step = 1;
        break;
    }
    Add(row.code, std::move(p));
  }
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
