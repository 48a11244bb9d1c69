// The cameras the virtual bus and the USB emulation make: a built-in model and the knobs that start from it.

#include "ptp/codes.h"
#include "virtual/built_in_models.h"
#include "virtual/virtual_camera.h"

namespace vcam {

namespace {

// The models in the order of ModelSpecs: the SX100 IS first, the camera LUM's tests were first written for,
// the PowerShots of release control, then the camera of standard PTP capture.
constexpr std::string_view kModelOrder[] = {"sx100is", "g9", "s5is", "a640", "a95", "s60", "coolpix3700"};

}  // namespace

CameraSpec::CameraSpec() : CameraSpec(BuiltInModel(kModelOrder[0])) {}

CameraSpec::CameraSpec(std::shared_ptr<const CameraModel> data)
    : modelData(std::move(data)),
      model(modelData->model),
      modelId(modelData->usbProduct),
      vendorId(modelData->usbVendor),
      deviceVersion(modelData->deviceVersion),
      zoomMax(ZoomMaxOf(*modelData)),
      pictureSizes(PictureSizesOf(*modelData)),
      standardPictureSizes(StandardPictureSizesOf(*modelData)),
      cardCapacity(modelData->cardCapacity) {
  if (!modelData->HasReleaseControl()) releasedEvents = {ptp::ev::ObjectAdded};
}

std::vector<CameraSpec> ModelSpecs() {
  std::vector<CameraSpec> specs;
  for (const std::string_view name : kModelOrder) specs.emplace_back(BuiltInModel(name));
  return specs;
}

CameraSpec StandardPtpSpec() { return CameraSpec(BuiltInModel("coolpix3700")); }

CameraSpec ModelWithoutRemoteControl() {
  CameraSpec spec;
  spec.model = u"Canon PowerShot SX200 IS";
  spec.modelId = 0x31C0;
  spec.deviceVersion = u"1-1.0.2.0";
  spec.releaseControl = false;
  return spec;
}

}  // namespace vcam
