#pragma once
// Virtual cameras: in-process PTP responders behind a loopback transport, on a process-wide virtual bus:
// PowerShots of the release-control family, and a camera of standard PTP capture. This header is the test API: attach
// and unplug cameras, script faults and camera-side events, and look at the camera's state.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/device_bus.h"
#include "virtual/camera_model.h"

namespace vcam {

// What a virtual camera is: a model's data (what the real camera reports over PTP, sdk/virtual/models/),
// and the knobs tests turn. The knobs start from the model; a test may change any of them.
struct CameraSpec {
  CameraSpec();  // the SX100 IS
  explicit CameraSpec(std::shared_ptr<const CameraModel> model);

  std::shared_ptr<const CameraModel> modelData;
  std::u16string model;             // DeviceInfo's model string and the device list's name
  std::uint32_t modelId = 0;        // the USB product id
  std::uint16_t vendorId = 0x04A9;  // the USB vendor id
  std::u16string deviceVersion;
  std::u16string serial;           // empty: a unique one is made at attach
  std::uint16_t zoomMax = 0;       // zoom position range 0..zoomMax
  std::uint32_t frameWidth = 320;  // live view frame size
  std::uint32_t frameHeight = 240;
  int framesPerSecond = 15;
  // Picture size for each value of the image size property (0xD008).
  std::map<std::uint8_t, PictureSize> pictureSizes;
  // ... and for each value of the standard image size property (0x5003, "WxH") of a standard camera.
  std::map<std::u16string, PictureSize> standardPictureSizes;
  std::chrono::milliseconds releaseDelay{30};  // from release to the stored picture
  // After release control starts, the camera announces its new mode (0x400C) this much later.
  std::chrono::milliseconds modeChangeDelay{100};
  // The events that announce a stored picture (with its handle in P1), in order, before CaptureComplete
  // (0x400D): PowerShots send 0xC009, which the SDK delivers as the full-view-released event; a camera of
  // standard capture sends ObjectAdded (0x4002).
  std::vector<std::uint16_t> releasedEvents = {0xC009};
  // CaptureComplete follows them (after InitiateCapture with the capture's transaction id in P1). The
  // standard's sequence; libgphoto2 records the real Coolpix 3700 as sending none (coolpix3700.md).
  bool captureCompleteEvent = true;
  // Later PowerShots lack the release-control extension: their DeviceInfo lists none of its operations
  // (0x9008 and the rest), which they answer as unknown. On a model without the extension it changes
  // nothing.
  bool releaseControl = true;
  // While a picture is being taken, a release (or InitiateCapture) or a property write answers "device
  // busy" (0x2019); off, the camera takes them in turn.
  bool busyWhileCapturing = false;
  // The memory card: pictures taken while the capture transfer mode keeps them on the camera stay there
  // until deleted; a full card refuses the release with "store full".
  std::uint64_t cardCapacity = 256u << 20;
};

// The remote-controllable models a virtual or emulated camera can be, the SX100 IS first (the default),
// then the G9, S5 IS, A640, A95 and S60 (PowerShots of release control), and the Coolpix 3700 (standard
// PTP capture, StandardPtpSpec); LUM_VIRTUAL_CAMERAS and lum-usb-camera give their camera i model i
// (modulo the count), so that cameras side by side can be told apart in the camera list.
std::vector<CameraSpec> ModelSpecs();
// A later model (SX200 IS, 0x31C0), without the release-control extension; no dump of it is published, so
// it reports the SX100 IS's data without the vendor operations.
CameraSpec ModelWithoutRemoteControl();
// A camera of standard PTP capture, without the PowerShot extension: the Nikon Coolpix 3700 (USB
// 04b0:011d, docs/cameras/coolpix3700.md). It takes pictures through InitiateCapture at the size of its
// standard image size property and sends its events on the interrupt endpoint. Not one of ModelSpecs:
// LUM_VIRTUAL_CAMERAS and the tests of every model stay PowerShots.
CameraSpec StandardPtpSpec();

class VirtualCamera {
 public:
  virtual ~VirtualCamera() = default;

  virtual std::u16string InternalName() const = 0;
  virtual const CameraSpec& Spec() const = 0;
  virtual bool Attached() const = 0;
  // Removes the camera from the bus: its link goes down and every call in progress fails.
  virtual void Unplug() = 0;

  // Faults. The next call of `operation` answers `responseCode` instead of doing its work.
  virtual void InjectResponse(std::uint16_t operation, std::uint16_t responseCode) = 0;
  // Every call of `operation` waits this long before answering (0 removes the delay).
  virtual void SetDelay(std::uint16_t operation, std::chrono::milliseconds delay) = 0;
  // The next data phase sent to the host stops after `bytes` of its bytes and the link goes down.
  virtual void CutLinkAfter(std::size_t bytes) = 0;
  // Descriptions, reads and writes of this property answer "property not supported" (0x200A).
  virtual void RefuseProperty(std::uint16_t code) = 0;
  // The camera stops answering, staying on the bus, as a camera whose firmware hangs: commands, the host's
  // cancellations and resets go unanswered and no event comes; the transaction it was serving is lost.
  // False lets it answer again (new transactions).
  virtual void Freeze(bool frozen) = 0;
  // The camera freezes as it receives the next call of `operation`, which it does not answer.
  virtual void FreezeAt(std::uint16_t operation) = 0;

  // Camera-side events.
  virtual void SendShutdown() = 0;                          // the connection ends (0xD001)
  virtual void SendBatteryStatus(std::uint32_t level) = 0;  // 0xC00A with the level in P3
  // The camera changes a property itself (as by its own buttons) and reports it with 0xC00C.
  virtual bool ChangeProperty(std::uint16_t code, std::int64_t value) = 0;

  // State.
  virtual std::optional<std::int64_t> PropertyValue(std::uint16_t code) const = 0;
  virtual bool ReleaseControlActive() const = 0;
  virtual bool ViewFinderActive() const = 0;
  virtual bool SessionOpen() const = 0;
  // Bytes of the latest picture taken (what a transfer must deliver), also once the host deleted it.
  virtual std::vector<std::uint8_t> LastPicture() const = 0;
  // The next release delivers exactly these bytes instead of a rendered picture.
  virtual void SetNextPicture(std::vector<std::uint8_t> jpeg) = 0;
  // How many times each operation was called since attach.
  virtual int OperationCount(std::uint16_t operation) const = 0;
  // Frames rendered for the live view so far.
  virtual std::uint64_t FramesServed() const = 0;
};

// Attaches a new camera to the virtual bus and announces the device change.
std::shared_ptr<VirtualCamera> Attach(const CameraSpec& spec = {});
// Cameras currently attached, in attach order.
std::vector<std::shared_ptr<VirtualCamera>> AttachedCameras();
// Unplugs every attached camera (test teardown).
void UnplugAll();

// The bus as the SDK sees it.
sdkcore::DeviceBus& Bus();

// Renders one live-view style JPEG of the scene (for benchmarks and fixtures).
std::vector<std::uint8_t> RenderFrameJpeg(std::uint32_t width, std::uint32_t height, std::uint64_t frameIndex,
                                          int quality = 80);

}  // namespace vcam
