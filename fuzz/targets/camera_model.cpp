// A virtual camera's model file (sdk/virtual/models/*.model) as ParseCameraModel reads it, and the property
// model made of what it accepts: a malformed file is refused, never read past its end, and every
// description a model yields encodes and parses back as the PTP data set a host receives.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "ptp/datasets.h"
#include "virtual/camera_model.h"
#include "virtual/property_model.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto model = vcam::ParseCameraModel(text, error);
  Check(model.has_value() == error.empty());
  if (!model) return 0;
  vcam::PictureSizesOf(*model);
  const auto shared = std::make_shared<const vcam::CameraModel>(std::move(*model));
  vcam::PropertyModel properties(shared, vcam::ZoomMaxOf(*shared));
  const auto describeAll = [&] {
    for (const auto& [code, row] : shared->descriptions) {
      const auto desc = properties.Describe(code);
      Check(desc.has_value());
      const auto parsed = ptp::ParseDevicePropDesc(ptp::EncodeDevicePropDesc(*desc));
      Check(parsed && parsed->current == desc->current && parsed->enumeration == desc->enumeration);
      properties.Set(code, row.current.bytes);
    }
  };
  describeAll();
  for (const auto& [mode, rows] : shared->modeDescriptions) {
    properties.Set(ptp::prop::ExposureMode, ptp::MakeValue(ptp::DataType::UInt8, mode).bytes);
    describeAll();
  }
  return 0;
}
