#include "usb/usb_bus.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/mutex.h"
#include "usb/powershot_models.h"
#include "usb/usb_names.h"

namespace usb {
namespace {

constexpr std::uint8_t kStillImageClass = 6;
constexpr std::uint8_t kStillImageSubclass = 1;
constexpr std::uint8_t kPtpProtocol = 1;
constexpr std::size_t kMaxSerialUnits = 64;
constexpr std::size_t kMaxProductUnits = 31;  // the device list's model name field
// The deepest port path libusb documents for USB 3.0. With a longer path libusb_get_port_numbers
// fails, and the camera's name then holds no ports.
constexpr int kMaxPortDepth = 7;

// The still-image interface of the active configuration and its endpoints; false when there is none.
bool FindStillImageInterface(libusb_device* device, Endpoints& endpoints) {
  libusb_config_descriptor* config = nullptr;
  // A device without an active configuration is judged by its first one instead.
  if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS &&
      libusb_get_config_descriptor(device, 0, &config) != LIBUSB_SUCCESS) {
    return false;
  }
  bool found = false;
  // The counts come from the device; libusb leaves an array null where a malformed descriptor ends early.
  for (int i = 0; i < config->bNumInterfaces && config->interface != nullptr && !found; ++i) {
    const libusb_interface& interface = config->interface[i];
    for (int a = 0; a < interface.num_altsetting && interface.altsetting != nullptr && !found; ++a) {
      const libusb_interface_descriptor& setting = interface.altsetting[a];
      if (setting.bInterfaceClass != kStillImageClass || setting.bInterfaceSubClass != kStillImageSubclass ||
          setting.bInterfaceProtocol != kPtpProtocol || setting.endpoint == nullptr) {
        continue;
      }
      // Starts afresh for each alternate setting, so endpoints of two settings are not mixed. The
      // caller's endpoints are written only on success.
      Endpoints candidate;
      candidate.interface = setting.bInterfaceNumber;
      for (int e = 0; e < setting.bNumEndpoints; ++e) {
        const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
        const auto type = endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        const bool in = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) != 0;
        // Bits 0 to 10 hold the packet size, the bits above them something else: 0x0200 gives 512.
        // The floor of 1 matters because Transport::BulkOut divides by the OUT size.
        const std::size_t packet = std::max<std::size_t>(endpoint.wMaxPacketSize & 0x7FF, 1);
        if (type == LIBUSB_TRANSFER_TYPE_BULK && in) {
          candidate.bulkIn = endpoint.bEndpointAddress;
          candidate.bulkInPacket = packet;
        } else if (type == LIBUSB_TRANSFER_TYPE_BULK) {
          candidate.bulkOut = endpoint.bEndpointAddress;
          candidate.bulkOutPacket = packet;
        } else if (type == LIBUSB_TRANSFER_TYPE_INTERRUPT && in) {
          candidate.interruptIn = endpoint.bEndpointAddress;
        }
      }
      // Both bulk pipes are required, the interrupt pipe is not: Transport::InterruptIn copes with
      // an address of 0. The first setting that qualifies ends both loops.
      if (candidate.bulkIn != 0 && candidate.bulkOut != 0) {
        endpoints = candidate;
        found = true;
      }
    }
  }
  libusb_free_config_descriptor(config);
  return found;
}

// A string descriptor's text, printable ASCII only (spaces too when `spaces`), bounded: a serial number fit
// for a device name, a product name fit for the camera list.
std::u16string CleanString(const std::uint8_t* descriptor, int length, std::size_t maxUnits, bool spaces) {
  std::u16string text;
  if (length < 2 || descriptor[1] != LIBUSB_DT_STRING) return text;
  const int end = std::min<int>(length, descriptor[0]);
  for (int i = 2; i + 1 < end && text.size() < maxUnits; i += 2) {
    const char16_t unit = static_cast<char16_t>(descriptor[i] | descriptor[i + 1] << 8);
    if ((unit > 0x20 && unit < 0x7F) || (spaces && unit == 0x20 && !text.empty())) text += unit;
  }
  while (!text.empty() && text.back() == u' ') text.pop_back();
  return text;
}

std::u16string ReadString(libusb_device_handle* handle, std::uint8_t index, std::size_t maxUnits, bool spaces) {
  if (index == 0) return {};
  std::array<std::uint8_t, 255> bytes{};
  const int length =
      libusb_get_string_descriptor(handle, index, 0x0409, bytes.data(), static_cast<int>(bytes.size()));
  return length > 0 ? CleanString(bytes.data(), length, maxUnits, spaces) : std::u16string();
}

// The name the camera list shows before a camera is connected: the PowerShot's model by its product id, a
// camera of another maker by the product name it gives, or its vendor and product ids.
std::u16string ModelNameOf(const libusb_device_descriptor& descriptor, const std::u16string& product) {
  if (descriptor.idVendor == kCanonVendorId) return ModelName(descriptor.idProduct);
  if (!product.empty()) return product;
  char text[32];
  std::snprintf(text, sizeof text, "PTP camera %04x:%04x", static_cast<unsigned>(descriptor.idVendor),
                static_cast<unsigned>(descriptor.idProduct));
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace

Bus::~Bus() { Stop(); }

void Bus::Start() {
  platform::MutexLock lock(mutex_);
  if (context_) return;
  std::string error;
  context_ = Context::Start(error);
  if (!context_) return;  // no USB here: the bus lists nothing
  if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG) != 0 &&
      libusb_hotplug_register_callback(context_->Get(),
                                       LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT,
                                       LIBUSB_HOTPLUG_NO_FLAGS, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
                                       LIBUSB_HOTPLUG_MATCH_ANY, &Bus::OnHotplug, this, &hotplug_) == LIBUSB_SUCCESS) {
    hotplugRegistered_ = true;
  }
}

void Bus::Stop() {
  std::shared_ptr<Context> context;
  {
    platform::MutexLock lock(mutex_);
    if (!context_) return;
    ++stops_;  // a scan still running sees it between devices and ends
    if (hotplugRegistered_) libusb_hotplug_deregister_callback(context_->Get(), hotplug_);
    hotplugRegistered_ = false;
    for (auto& [device, strings] : strings_) libusb_unref_device(device);
    strings_.clear();
    context = std::move(context_);
  }
  // The event thread ends here, or with the last scan or transport still using the context.
}

int LIBUSB_CALL Bus::OnHotplug(libusb_context*, libusb_device* device, libusb_hotplug_event, void* bus) {
  // Only cameras change the list: a keyboard or a memory stick does not. (No lock is taken here: libusb
  // may hold its own while it calls, and Stop deregisters under the bus's.) A device whose descriptors
  // cannot be read any more counts as a camera.
  libusb_config_descriptor* config = nullptr;
  const bool readable = libusb_get_config_descriptor(device, 0, &config) == LIBUSB_SUCCESS;
  if (readable) libusb_free_config_descriptor(config);
  Endpoints endpoints;
  if (!readable || FindStillImageInterface(device, endpoints)) static_cast<Bus*>(bus)->NotifyChanged();
  return 0;  // stay registered
}

Bus::Strings Bus::StringsOf(libusb_device* device, const libusb_device_descriptor& descriptor, std::uint64_t stops) {
  {
    platform::MutexLock lock(mutex_);
    if (const auto found = strings_.find(device); found != strings_.end()) return found->second;
  }
  Strings strings;
  // The PowerShot's name comes from its product id; another maker's camera names itself.
  const bool wantsProduct = descriptor.idVendor != kCanonVendorId && descriptor.iProduct != 0;
  libusb_device_handle* handle = nullptr;
  // A camera this user may not open keeps a name without its serial number while it stays attached.
  if ((descriptor.iSerialNumber != 0 || wantsProduct) && libusb_open(device, &handle) == LIBUSB_SUCCESS) {
    strings.serial = ReadString(handle, descriptor.iSerialNumber, kMaxSerialUnits, false);
    if (wantsProduct) strings.product = ReadString(handle, descriptor.iProduct, kMaxProductUnits, true);
    libusb_close(handle);
  }
  platform::MutexLock lock(mutex_);
  // Devices of a context the bus has let go of are not kept: the next start reads them again.
  if (!StoppedSince(stops) && strings_.emplace(device, strings).second) libusb_ref_device(device);
  return strings;
}

void Bus::ForgetLeft(libusb_device* const* list, std::size_t count, std::uint64_t stops) {
  platform::MutexLock lock(mutex_);
  if (StoppedSince(stops)) return;  // Stop has emptied the table already
  for (auto it = strings_.begin(); it != strings_.end();) {
    if (std::find(list, list + count, it->first) != list + count) {
      ++it;
    } else {
      libusb_unref_device(it->first);
      it = strings_.erase(it);
    }
  }
}

std::vector<Bus::Camera> Bus::Scan(std::shared_ptr<Context>& context) {
  std::vector<Camera> cameras;
  std::uint64_t stops = 0;
  {
    platform::MutexLock lock(mutex_);
    context = context_;
    stops = stops_.load();
  }
  if (!context) return cameras;
  libusb_device** list = nullptr;
  const ssize_t count = libusb_get_device_list(context->Get(), &list);
  if (count < 0) return cameras;
  for (ssize_t i = 0; i < count && !StoppedSince(stops); ++i) {
    libusb_device* device = list[i];
    libusb_device_descriptor descriptor{};
    if (libusb_get_device_descriptor(device, &descriptor) != LIBUSB_SUCCESS) continue;
    Camera camera;
    if (!FindStillImageInterface(device, camera.endpoints)) continue;
    std::array<std::uint8_t, kMaxPortDepth> ports{};
    const int depth = libusb_get_port_numbers(device, ports.data(), static_cast<int>(ports.size()));
    const Strings strings = StringsOf(device, descriptor, stops);
    camera.entry.internalName =
        InternalName(libusb_get_bus_number(device), std::span(ports.data(), static_cast<std::size_t>(std::max(depth, 0))),
                     strings.serial);
    camera.entry.modelName = ModelNameOf(descriptor, strings.product).substr(0, 31);
    // A PowerShot by its product id, as the PowerShot tables know it; another maker's by both ids.
    camera.entry.modelId = descriptor.idVendor == kCanonVendorId
                               ? descriptor.idProduct
                               : static_cast<std::uint32_t>(descriptor.idVendor) << 16 | descriptor.idProduct;
    camera.device = libusb_ref_device(device);
    camera.place.assign(ports.begin(), ports.begin() + std::max(depth, 0));
    camera.place.insert(camera.place.begin(), libusb_get_bus_number(device));
    cameras.push_back(std::move(camera));
  }
  ForgetLeft(list, static_cast<std::size_t>(count), stops);
  libusb_free_device_list(list, 1);
  // A scan the bus's stop overtook lists nothing: what it found may be half the bus.
  if (StoppedSince(stops)) Release(cameras);
  // Listed in the order of their places on the bus, so the list does not depend on libusb's order.
  std::sort(cameras.begin(), cameras.end(), [](const Camera& a, const Camera& b) { return a.place < b.place; });
  return cameras;
}

void Bus::Release(std::vector<Camera>& cameras) {
  for (Camera& camera : cameras) libusb_unref_device(camera.device);
  cameras.clear();
}

std::vector<sdkcore::DeviceEntry> Bus::List() {
  platform::MutexLock lock(scanMutex_);
  std::shared_ptr<Context> context;
  auto cameras = Scan(context);
  std::vector<sdkcore::DeviceEntry> entries;
  for (const Camera& camera : cameras) entries.push_back(camera.entry);
  Release(cameras);
  return entries;
}

// Keeps scanMutex_ to the end, so no other Open can slip in between the check of open_->names and
// the insertion of the name. `detail` is set only once the camera has been found and is not busy;
// from then on it holds the device node, also when opening or claiming fails.
std::unique_ptr<ptp::Transport> Bus::Open(const std::u16string& internalName, sdkcore::OpenError& error,
                                          std::u16string& detail) {
  platform::MutexLock lock(scanMutex_);
  std::shared_ptr<Context> context;
  auto cameras = Scan(context);
  const auto found = std::find_if(cameras.begin(), cameras.end(),
                                  [&](const Camera& camera) { return camera.entry.internalName == internalName; });
  if (found == cameras.end()) {
    Release(cameras);
    error = sdkcore::OpenError::NotFound;
    return nullptr;
  }
  {
    platform::MutexLock openLock(open_->mutex);
    if (open_->names.count(internalName) != 0) {
      Release(cameras);
      error = sdkcore::OpenError::Busy;
      return nullptr;
    }
  }
  // Node and endpoints are copied out first, because Release empties the vector `found` points
  // into. The open handle holds its own reference to the device.
  const std::string node = DeviceNode(libusb_get_bus_number(found->device), libusb_get_device_address(found->device));
  const Endpoints endpoints = found->endpoints;
  libusb_device_handle* handle = nullptr;
  const int opened = libusb_open(found->device, &handle);
  Release(cameras);
  detail.assign(node.begin(), node.end());
  if (opened != LIBUSB_SUCCESS) {
    error = opened == LIBUSB_ERROR_ACCESS      ? sdkcore::OpenError::AccessDenied
            : opened == LIBUSB_ERROR_NO_DEVICE ? sdkcore::OpenError::NotFound
                                               : sdkcore::OpenError::Failed;
    return nullptr;
  }
  // A kernel driver bound to the interface is set aside; another program's claim is not.
  libusb_set_auto_detach_kernel_driver(handle, 1);
  const int claimed = libusb_claim_interface(handle, endpoints.interface);
  if (claimed != LIBUSB_SUCCESS) {
    // From here on a failure has to close the handle; after a successful claim the transport takes
    // it over.
    libusb_close(handle);
    error = claimed == LIBUSB_ERROR_BUSY        ? sdkcore::OpenError::InUse
            : claimed == LIBUSB_ERROR_ACCESS    ? sdkcore::OpenError::AccessDenied
            : claimed == LIBUSB_ERROR_NO_DEVICE ? sdkcore::OpenError::NotFound
                                                : sdkcore::OpenError::Failed;
    return nullptr;
  }
  error = sdkcore::OpenError::None;
  {
    platform::MutexLock openLock(open_->mutex);
    open_->names.insert(internalName);
  }
  // The callback shares ownership of the name set and the transport shares the context, so a
  // transport may outlive the bus. The name is freed when the transport is destroyed, not at its
  // Close.
  return std::make_unique<Transport>(context, handle, endpoints, [open = open_, internalName] {
    platform::MutexLock openLock(open->mutex);
    open->names.erase(internalName);
  });
}

}  // namespace usb
