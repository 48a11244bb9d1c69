#pragma once
// The device properties of a virtual camera: the descriptions of its model (sdk/virtual/models/), the
// current values, and the rules a real camera applies when the host or the camera itself changes them. Not
// thread-safe: its owner locks.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ptp/datasets.h"
#include "virtual/camera_model.h"

namespace vcam {

class PropertyModel {
 public:
  // `zoomMax` is the top of the zoom position's range, in place of the model's.
  PropertyModel(std::shared_ptr<const CameraModel> model, std::uint16_t zoomMax);

  bool Has(std::uint16_t code) const;
  // The camera's model name properties (0xD032, 0xD402) say `model`, as its DeviceInfo does.
  void NameModel(const std::u16string& model);

  // The description as the camera reports it now: in some exposure modes the camera offers other values,
  // or none.
  std::optional<ptp::DevicePropDesc> Describe(std::uint16_t code) const;
  std::optional<ptp::PropValue> Value(std::uint16_t code) const;
  // The current value of a numeric property; nullopt for others.
  std::optional<std::int64_t> Number(std::uint16_t code) const;

  // A write from the host: the PTP response code (OK; InvalidDevicePropValue for a value that is not one
  // of the type, a read-only property or a value the description does not offer; DevicePropNotSupported
  // for an unknown code). A camera of standard capture answers InvalidDevicePropFormat for a value that is
  // not one of the type, AccessDenied for a read-only property, and checks the standard's date syntax.
  std::uint16_t Set(std::uint16_t code, std::span<const std::uint8_t> bytes);
  // A change made by the camera itself (its own buttons): any value the camera offers in some exposure
  // mode, whatever the host may write now. False for an unknown code, a property that is no number or
  // an impossible value.
  bool ChangeByCamera(std::uint16_t code, std::int64_t value);

  // The codes changed since the last call, each once, in order of change; the list is then empty. A new
  // exposure mode changes the descriptions that depend on it.
  std::vector<std::uint16_t> TakeChanged();

 private:
  // The description that applies in the current exposure mode.
  const ModelProperty* Row(std::uint16_t code) const;
  const ModelProperty* RowInMode(std::uint16_t code, std::optional<std::int64_t> mode) const;
  bool Offers(const ModelProperty& row, const ptp::PropValue& value) const;
  bool Accepts(std::uint16_t code, const ptp::PropValue& value) const;
  ptp::PropValue RangeMax(const ModelProperty& row) const;
  void Assign(std::uint16_t code, ptp::PropValue value);
  void EnterMode(std::optional<std::int64_t> from, std::optional<std::int64_t> to);
  void MarkChanged(std::uint16_t code);

  std::shared_ptr<const CameraModel> model_;
  std::uint16_t zoomMax_;
  std::map<std::uint16_t, ptp::PropValue> current_;
  std::vector<std::uint16_t> changed_;
};

}  // namespace vcam
