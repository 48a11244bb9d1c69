/*
 * Keeps a umockdev testbed holding one root hub and the cameras plugged into its ports. Plugging
 * builds a virtual camera, opens its link, puts a usbdevfs node in front of it and announces the
 * device through a umockdev record. Unplugging fails the transfers and removes the device at once,
 * but its entry stays listed until a sweep finds the node closed. mutex_ guards that list; a
 * camera that drops off by itself queues its unplug under choresMutex_, for the chores thread to
 * carry out.
 */
#include "usb/emulator/usb_testbed.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "platform/mutex.h"
#include "usb/emulator/emulated_camera.h"
#include "usb/emulator/usb_descriptors.h"
#include "usb/emulator/usbdevfs_node.h"
#include "usb/usb_names.h"
#include "virtual/camera_device.h"

namespace usbemu {
namespace {

constexpr unsigned kBus = 1;
constexpr unsigned kPorts = 15;  // the root hub's ports; one camera each
constexpr std::string_view kRootHubPath = "/devices/pci0000:00/0000:00:14.0/usb1";
constexpr unsigned kUsbDeviceMajor = 189;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

std::string Decimal3(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%03u", value);
  return text;
}

std::string HexShort(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", value);
  return text;
}

std::string Hex4(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

// One '?' stands for each UTF-16 unit outside ASCII, so a character made of a surrogate pair
// becomes two.
std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

// A root hub: programs that follow a device's parent (its port path) find it there.
std::vector<std::uint8_t> RootHubDescriptors() {
  return {0x12, 0x01, 0x00, 0x02, 0x09, 0x00, 0x01, 0x40, 0x6B, 0x1D, 0x02, 0x00, 0x00, 0x06, 0x03,
          0x02, 0x01, 0x01, 0x09, 0x02, 0x19, 0x00, 0x01, 0x01, 0x00, 0xE0, 0x00, 0x09, 0x04, 0x00,
          0x00, 0x01, 0x09, 0x00, 0x00, 0x00, 0x07, 0x05, 0x81, 0x03, 0x04, 0x00, 0x0C};
}

// The device's sysfs attributes and udev properties, in umockdev's record format.
std::string CameraRecord(unsigned port, unsigned address, const DeviceIdentity& identity,
                         const std::vector<std::uint8_t>& descriptors) {
  const std::uint16_t vendorId = identity.vendorId, productId = identity.productId;
  const std::string serial = Narrow(identity.serial);
  const std::string devnum = Decimal3(address);
  // Minor numbers run 128 to a bus, counted from 0: address 2 on bus 1 gets minor 1, next to the
  // root hub's 0.
  const unsigned minor = (kBus - 1) * 128 + address - 1;
  const std::string hex = Hex(descriptors);
  std::string record;
  record += "P: " + std::string(kRootHubPath) + "/1-" + std::to_string(port) + "\n";
  // The node's content follows the equals sign as hex; the same bytes go into the descriptors
  // attribute at the end of the record, so both views of the device agree.
  record += "N: bus/usb/" + Decimal3(kBus) + "/" + devnum + "=" + hex + "\n";
  record += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\n";
  record += "E: DEVNAME=/dev/bus/usb/" + Decimal3(kBus) + "/" + devnum + "\n";
  record += "E: BUSNUM=" + Decimal3(kBus) + "\nE: DEVNUM=" + devnum + "\n";
  record += "E: MAJOR=" + std::to_string(kUsbDeviceMajor) + "\nE: MINOR=" + std::to_string(minor) + "\n";
  // PRODUCT carries hex without leading zeros, the ID_ properties four digits: 0x04a9 is 4a9 here
  // and 04a9 below. The release 2 matches bcdDevice and the device descriptor, and has to change
  // along with them.
  record += "E: PRODUCT=" + HexShort(vendorId) + "/" + HexShort(productId) + "/2\nE: TYPE=0/0/0\n";
  record += "E: ID_VENDOR_ID=" + Hex4(vendorId) + "\nE: ID_MODEL_ID=" + Hex4(productId) + "\n";
  record += "E: ID_SERIAL_SHORT=" + serial + "\nE: ID_USB_INTERFACES=:060101:\n";
  record += "A: authorized=1\nA: bConfigurationValue=1\nA: bDeviceClass=00\nA: bDeviceProtocol=00\n";
  record += "A: bDeviceSubClass=00\nA: bMaxPacketSize0=64\nA: bNumConfigurations=1\nA: bNumInterfaces= 1\n";
  record += "A: bcdDevice=0002\nA: bmAttributes=c0\nA: busnum=" + std::to_string(kBus) + "\n";
  record += "A: devnum=" + std::to_string(address) + "\nA: devpath=" + std::to_string(port) + "\n";
  record += "A: idProduct=" + Hex4(productId) + "\nA: idVendor=" + Hex4(vendorId) + "\n";
  record += "A: manufacturer=" + Narrow(identity.manufacturer) + "\nA: product=" + Narrow(identity.product) + "\n";
  record += "A: serial=" + serial + "\nA: speed=480\nA: version= 2.00\n";
  record += "A: dev=" + std::to_string(kUsbDeviceMajor) + ":" + std::to_string(minor) + "\n";
  record += "H: descriptors=" + hex + "\n\n";
  return record;
}

}  // namespace

// One camera, plugged or already pulled. A pulled one keeps its address reserved for as long as it
// is listed, while its port is free as soon as plugged is false.
struct UsbTestbed::Device {
  unsigned port = 0;
  unsigned address = 0;
  std::string syspath;
  std::shared_ptr<vcam::CameraDevice> camera;
  std::shared_ptr<UsbdevfsNode> node;
  std::shared_ptr<EmulatedCamera> handle;
  bool plugged = true;
};

// Null means failure, with the reason in error. A half-built testbed then goes through the
// destructor, which is why that one checks testbed_ for null.
std::shared_ptr<UsbTestbed> UsbTestbed::Create(std::string& error) {
  std::shared_ptr<UsbTestbed> testbed(new UsbTestbed);
  testbed->testbed_ = umockdev_testbed_new();
  if (testbed->testbed_ == nullptr) {
    error = "umockdev cannot make a testbed";
    return nullptr;
  }
  gchar* root = umockdev_testbed_get_root_dir(testbed->testbed_);
  testbed->root_ = root;
  g_free(root);
  // Other users may pass through (not list) the testbed: a program running as another user then meets
  // the nodes' own permissions, as on a real system, instead of a folder it cannot enter.
  ::chmod(testbed->root_.c_str(), 0711);
  if (!testbed->AddRootHub(error)) return nullptr;
  // The thread gets a raw pointer: a shared one would keep the testbed alive while the loop runs,
  // and the destructor that ends the loop would never start.
  if (!testbed->choresThread_.Start([raw = testbed.get()] { raw->RunChores(); })) {
    error = "no thread for the testbed's chores";
    return nullptr;
  }
  return testbed;
}

UsbTestbed::~UsbTestbed() {
  {
    // The flag changes under the mutex so that the chores thread cannot miss the wakeup between
    // its check and its wait. The join comes before mutex_ is taken, because a running chore needs
    // mutex_ and would otherwise deadlock with it. Chores still queued are dropped; the loop below
    // pulls their cameras anyway.
    platform::MutexLock lock(choresMutex_);
    stopping_ = true;
  }
  choresWake_.NotifyAll();
  choresThread_.Join();
  // Takes over the list, so that its references are let go after mutex_ is released.
  std::vector<std::shared_ptr<Device>> devices;
  {
    platform::MutexLock lock(mutex_);
    for (auto& device : devices_) {
      if (device->plugged) UnplugLocked(*device);
      // Unlike the sweep, this detaches nodes that are still in use, since the testbed itself is
      // going away.
      device->node->Detach(testbed_);
    }
    devices.swap(devices_);
  }
  if (testbed_ != nullptr) g_object_unref(testbed_);
}

// The cameras' paths lie below this device, so Create adds it before any camera can be plugged.
bool UsbTestbed::AddRootHub(std::string& error) {
  const std::string hex = Hex(RootHubDescriptors());
  std::string record = "P: " + std::string(kRootHubPath) + "\nN: bus/usb/001/001=" + hex + "\n";
  record += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DRIVER=usb\nE: DEVNAME=/dev/bus/usb/001/001\n";
  record += "E: BUSNUM=001\nE: DEVNUM=001\nE: MAJOR=189\nE: MINOR=0\nE: PRODUCT=1d6b/2/600\nE: TYPE=9/0/1\n";
  record += "A: busnum=1\nA: devnum=1\nA: devpath=0\nA: idVendor=1d6b\nA: idProduct=0002\nA: speed=480\n";
  record +=
      "A: bConfigurationValue=1\nA: bNumConfigurations=1\nA: bDeviceClass=09\nA: maxchild=" + std::to_string(kPorts) +
      "\nA: dev=189:0\nH: descriptors=" + hex + "\n\n";
  GError* failure = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), &failure)) {
    error = failure != nullptr ? failure->message : "umockdev refused the root hub";
    if (failure != nullptr) g_error_free(failure);
    return false;
  }
  return true;
}

bool UsbTestbed::SeenByThisProcess() const {
  // The preload makes /sys the testbed's sys folder.
  struct stat seen {
  }, testbed{};
  // Equal inode and device numbers mean that both paths reach the same folder. A folder missing on
  // either side counts as not seen.
  return ::stat("/sys/bus", &seen) == 0 && ::stat((root_ + "/sys/bus").c_str(), &testbed) == 0 &&
         seen.st_ino == testbed.st_ino && seen.st_dev == testbed.st_dev;
}

std::shared_ptr<EmulatedCamera> UsbTestbed::Plug(vcam::CameraSpec spec, std::string& error,
                                                 std::vector<std::uint8_t> configuration) {
  // Held for the whole call, so two plugs cannot choose the same port or address, and an unplug
  // chore for the new camera waits until the device is listed.
  platform::MutexLock lock(mutex_);
  SweepLocked();
  unsigned port = 1;
  // The lowest port without a plugged camera: with cameras in 1 and 3, the next one gets 2.
  while (port <= kPorts &&
         std::any_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d->plugged && d->port == port; })) {
    ++port;
  }
  if (port > kPorts) {
    error = "every port of the emulated hub is taken";
    return nullptr;
  }
  // Device numbers count up as the kernel's do; a number whose node is still open stays taken.
  unsigned address = nextAddress_;
  // Addresses wrap from 127 to 2, because 1 belongs to the root hub. Pulled cameras still listed
  // count as taken here, unlike in the port search.
  for (int tries = 0; tries < 127; ++tries) {
    if (std::none_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d->address == address; })) break;
    address = address >= 127 ? 2 : address + 1;
  }
  nextAddress_ = address >= 127 ? 2 : address + 1;
  // Has to come before the name, the identity and the camera are made, as all three take the
  // serial from spec. With serialCount_ at 0 the made-up serial is UC100000001.
  if (spec.serial.empty()) {
    const std::string serial = "UC" + std::to_string(100000000u + ++serialCount_);
    spec.serial.assign(serial.begin(), serial.end());
  }

  auto device = std::make_shared<Device>();
  device->port = port;
  device->address = address;
  device->syspath = "/sys" + std::string(kRootHubPath) + "/1-" + std::to_string(port);
  const std::uint8_t ports[] = {static_cast<std::uint8_t>(port)};
  const std::u16string name = usb::InternalName(kBus, ports, spec.serial);
  const DeviceIdentity identity{spec.vendorId,
                                static_cast<std::uint16_t>(spec.modelId),
                                spec.modelData->usbManufacturer,
                                spec.modelData->usbProductName,
                                spec.serial,
                                std::move(configuration)};
  device->camera = std::make_shared<vcam::CameraDevice>(spec, name);
  sdkcore::OpenError openError = sdkcore::OpenError::None;
  auto link = device->camera->OpenLink(openError);
  if (!link) {
    error = "the virtual camera did not open its link";
    return nullptr;
  }
  const std::string devnode = usb::DeviceNode(kBus, static_cast<std::uint8_t>(address));
  // A camera that ends its link by itself falls off the bus; the unplug runs off the camera's thread.
  std::weak_ptr<UsbTestbed> self = weak_from_this();
  // Weak, because the device owns the node that is given this callback: a strong reference would
  // make a cycle that keeps both alive.
  std::weak_ptr<Device> weakDevice = device;
  device->node = std::make_shared<UsbdevfsNode>(devnode, root_ + devnode, identity, link, [self, weakDevice] {
    auto testbed = self.lock();
    if (!testbed) return;
    {
      platform::MutexLock chores(testbed->choresMutex_);
      // The raw pointer holds for as long as a chore can run, since the destructor joins the
      // chores thread first. The plugged flag is read under mutex_ because Unplug may have got
      // there earlier.
      testbed->chores_.push_back([testbed = testbed.get(), weakDevice] {
        auto gone = weakDevice.lock();
        platform::MutexLock guard(testbed->mutex_);
        if (gone && gone->plugged) testbed->UnplugLocked(*gone);
      });
    }
    testbed->choresWake_.NotifyAll();
  });

  const std::string record = CameraRecord(port, address, identity, device->node->Function().Descriptors());
  GError* failure = nullptr;
  if (!umockdev_testbed_add_from_string(testbed_, record.c_str(), &failure)) {
    // The message is copied before g_error_free releases it.
    error = failure != nullptr ? failure->message : "umockdev refused the camera";
    if (failure != nullptr) g_error_free(failure);
    device->camera->Shutdown();
    return nullptr;
  }
  if (!device->node->Attach(testbed_, error)) {
    // Takes the record out again; otherwise programs would keep finding a device with no node
    // behind it, at a path the next plug would use again.
    umockdev_testbed_remove_device(testbed_, device->syspath.c_str());
    device->camera->Shutdown();
    return nullptr;
  }
  // Adding a device tells the programs under the preload (this one, when it is one of them); otherwise
  // the uevent goes out here.
  if (!umockdev_in_mock_environment()) umockdev_testbed_uevent(testbed_, device->syspath.c_str(), "add");

  // The list and the caller share this handle. It refers to the testbed weakly, so a handle that a
  // caller keeps does not keep the testbed alive.
  auto camera =
      std::make_shared<EmulatedCamera>(weak_from_this(), device->camera, device->node, static_cast<int>(port), name);
  device->handle = camera;
  devices_.push_back(device);
  return camera;
}

void UsbTestbed::Unplug(const EmulatedCamera& camera) {
  platform::MutexLock lock(mutex_);
  for (auto& device : devices_) {
    // Compared by node rather than port, since a port may hold another camera by now: an old
    // handle for port 1 does not pull its successor. A camera pulled before is skipped.
    if (device->node == camera.node_ && device->plugged) UnplugLocked(*device);
  }
  SweepLocked();
}

// The caller holds mutex_ and has checked that the device is plugged. The remove event goes out
// before the device is removed, because umockdev needs the device's entry in the testbed to send
// it.
void UsbTestbed::UnplugLocked(Device& device) {
  device.plugged = false;
  device.node->Unplug();  // transfers in flight fail at once
  umockdev_testbed_uevent(testbed_, device.syspath.c_str(), "remove");
  umockdev_testbed_remove_device(testbed_, device.syspath.c_str());
  device.camera->Shutdown();
}

// Called with mutex_ held, from Plug and Unplug. The unplug chore does not sweep, so a camera that
// dropped off by itself stays listed until one of those calls.
void UsbTestbed::SweepLocked() {
  // A node is detached once no program has it open any more (umockdev ends a program whose node
  // connection goes away).
  std::erase_if(devices_, [&](const std::shared_ptr<Device>& device) {
    if (device->plugged || device->node->InUse()) return false;
    device->node->Detach(testbed_);
    return true;
  });
}

std::vector<std::shared_ptr<EmulatedCamera>> UsbTestbed::Cameras() const {
  platform::MutexLock lock(mutex_);
  std::vector<std::shared_ptr<Device>> plugged;
  for (const auto& device : devices_) {
    if (device->plugged) plugged.push_back(device);
  }
  // The list is in the order of plugging, which differs from port order once a port is used again.
  std::sort(plugged.begin(), plugged.end(), [](const auto& a, const auto& b) { return a->port < b->port; });
  std::vector<std::shared_ptr<EmulatedCamera>> cameras;
  for (const auto& device : plugged) {
    cameras.push_back(device->handle);
  }
  return cameras;
}

void UsbTestbed::RunChores() {
  platform::MutexLock lock(choresMutex_);
  for (;;) {
    choresWake_.Wait(choresMutex_, [this]() LUM_REQUIRES(choresMutex_) { return stopping_ || !chores_.empty(); });
    // Stopping wins over waiting chores.
    if (stopping_) return;
    auto chore = std::move(chores_.front());
    chores_.pop_front();
    // The chore runs without choresMutex_, so cameras can queue further unplugs while it waits for
    // mutex_. It was moved out of the queue beforehand, as the queue may change meanwhile.
    lock.Unlock();
    chore();
    lock.Lock();
  }
}

}  // namespace usbemu
