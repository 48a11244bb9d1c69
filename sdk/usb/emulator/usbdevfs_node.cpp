#include "usb/emulator/usbdevfs_node.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/mutex.h"

namespace usbemu {
namespace {

// What a current kernel on a scatter-gather host controller offers: one URB carries a whole transfer.
constexpr std::uint32_t kCapabilities = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                                        USBDEVFS_CAP_NO_PACKET_SIZE_LIM | USBDEVFS_CAP_BULK_SCATTER_GATHER |
                                        USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
constexpr unsigned kUsbSpeedHigh = 3;
// usbdevfs refuses larger buffers (its default memory limit is 16 MiB for all URBs of a device).
constexpr int kMaxUrbLength = 16 << 20;

void Finish(UMockdevIoctlClient* client, long result, int error = 0) {
  umockdev_ioctl_client_complete(client, result, error);
}
void Fail(UMockdevIoctlClient* client, int error) { Finish(client, -1, error); }

// Resolves the memory an ioctl argument points to; null (the client's call fails with EFAULT) when the
// client gave a bad address.
UMockdevIoctlData* Resolve(UMockdevIoctlData* data, std::size_t offset, std::size_t length) {
  GError* error = nullptr;
  UMockdevIoctlData* resolved = umockdev_ioctl_data_resolve(data, offset, length, &error);
  if (error != nullptr) g_error_free(error);
  return resolved;
}

// The client's memory that an argument points to, seen as a T for the time of one request; written back
// when the request completes.
template <typename T>
class Mapped {
 public:
  explicit Mapped(UMockdevIoctlData* data) : data_(Resolve(data, 0, sizeof(T))) {}
  ~Mapped() {
    if (data_ != nullptr) g_object_unref(data_);
  }
  Mapped(const Mapped&) = delete;
  Mapped& operator=(const Mapped&) = delete;
  explicit operator bool() const { return data_ != nullptr; }
  T* operator->() const { return reinterpret_cast<T*>(data_->data); }
  T& operator*() const { return *operator->(); }

 private:
  UMockdevIoctlData* data_;
};

}  // namespace

struct UsbdevfsNode::Urb {
  UMockdevIoctlClient* client = nullptr;
  UMockdevIoctlData* data = nullptr;    // the client's struct usbdevfs_urb
  UMockdevIoctlData* buffer = nullptr;  // its buffer, resolved when it is read or written
  unsigned long address = 0;            // the struct's address in the client
  std::uint8_t type = 0;
  std::uint8_t endpoint = 0;
  int length = 0;
  unsigned flags = 0;
  std::vector<std::uint8_t> bytes;  // what an IN URB received (the setup and data of a control URB)
  int status = 0;
  int actual = 0;
};

void UsbdevfsNode::UrbRelease::operator()(Urb* urb) const {
  if (urb->buffer != nullptr) g_object_unref(urb->buffer);
  if (urb->data != nullptr) g_object_unref(urb->data);
  delete urb;
}

UsbdevfsNode::UsbdevfsNode(std::string devnode, std::string fifo, DeviceIdentity identity,
                           std::shared_ptr<vcam::LoopbackLink> link, std::function<void()> onCameraGone)
    : devnode_(std::move(devnode)),
      fifoPath_(std::move(fifo)),
      onCameraGone_(std::move(onCameraGone)),
      function_(std::move(identity), link) {
  link->SetHostNotifier([this] { OnLinkActivity(); });
}

UsbdevfsNode::~UsbdevfsNode() {
  if (handler_ != nullptr) g_signal_handlers_disconnect_by_data(handler_, this);  // nothing calls in any more
  {
    platform::MutexLock lock(mutex_);
    bulkIn_.clear();
    interruptIn_.clear();
    for (auto& [client, state] : clients_) {
      state.reapable.clear();
      g_object_unref(client);
    }
    clients_.clear();
  }
  if (handler_ != nullptr) g_object_unref(handler_);
  if (fifo_ >= 0) ::close(fifo_);
}

bool UsbdevfsNode::Attach(UMockdevTestbed* testbed, std::string& error) {
  // umockdev made the node a plain file holding the descriptors; a FIFO takes its place so that poll()
  // tells when URBs wait to be reaped.
  ::unlink(fifoPath_.c_str());
  // Owned by root and writable by root only, as the kernel makes USB nodes: a user needs a udev rule.
  if (::mkfifo(fifoPath_.c_str(), 0664) != 0 || ::chmod(fifoPath_.c_str(), 0664) != 0 ||
      (fifo_ = ::open(fifoPath_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0) {
    error = "cannot make the node " + fifoPath_ + ": " + std::strerror(errno);
    return false;
  }
  // One page: a single byte fills it, so writability follows that byte.
  if (::fcntl(fifo_, F_SETPIPE_SZ, 4096) < 0) {
    error = std::string("cannot size the node's pipe: ") + std::strerror(errno);
    return false;
  }
  {
    platform::MutexLock lock(mutex_);  // nothing else runs yet; the lock only satisfies SignalReapable's rule
    SignalReapable(false);
  }

  handler_ = umockdev_ioctl_base_new();
  g_signal_connect(handler_, "handle-ioctl", G_CALLBACK(&UsbdevfsNode::OnIoctl), this);
  g_signal_connect(handler_, "handle-read", G_CALLBACK(&UsbdevfsNode::OnRead), this);
  g_signal_connect(handler_, "client-connected", G_CALLBACK(&UsbdevfsNode::OnConnected), this);
  g_signal_connect(handler_, "client-vanished", G_CALLBACK(&UsbdevfsNode::OnVanished), this);
  GError* failure = nullptr;
  if (!umockdev_testbed_attach_ioctl(testbed, devnode_.c_str(), handler_, &failure)) {
    error = failure != nullptr ? failure->message : "cannot attach the ioctl handler";
    if (failure != nullptr) g_error_free(failure);
    return false;
  }
  // umockdev's preload connects to the handler's socket after every open of the node, even one that the
  // node's permissions refused, and ends the program when it cannot: every user may connect.
  gchar* root = umockdev_testbed_get_root_dir(testbed);
  ::chmod((std::string(root) + "/ioctl" + devnode_).c_str(), 0666);
  g_free(root);
  return true;
}

void UsbdevfsNode::Detach(UMockdevTestbed* testbed) {
  if (handler_ == nullptr) return;
  GError* failure = nullptr;
  umockdev_testbed_detach_ioctl(testbed, devnode_.c_str(), &failure);
  if (failure != nullptr) g_error_free(failure);
}

bool UsbdevfsNode::Plugged() const {
  platform::MutexLock lock(mutex_);
  return plugged_;
}

bool UsbdevfsNode::InUse() const {
  platform::MutexLock lock(mutex_);
  return !clients_.empty();
}

void UsbdevfsNode::StallNext(std::uint8_t endpoint) {
  platform::MutexLock lock(mutex_);
  stallNext_.insert(endpoint);
}

void UsbdevfsNode::SetHeldElsewhere(bool held) {
  platform::MutexLock lock(mutex_);
  heldElsewhere_ = held;
}

void UsbdevfsNode::Freeze(bool frozen) {
  platform::MutexLock lock(mutex_);
  frozen_ = frozen;
  if (frozen) return;
  while (!frozenOut_.empty() && plugged_) {
    UrbPtr urb = std::move(frozenOut_.front());
    frozenOut_.pop_front();
    ServeOut(std::move(urb));
  }
  ServeIn();
}

void UsbdevfsNode::HoldRequests(bool held) {
  platform::MutexLock lock(holdMutex_);
  held_ = held;
  heldRequests_ = 0;
  letGo_.NotifyAll();
}

std::size_t UsbdevfsNode::HeldRequests() const {
  platform::MutexLock lock(holdMutex_);
  return heldRequests_;
}

void UsbdevfsNode::FaultAt(std::uint16_t operation, Fault fault, std::size_t afterBytes, std::size_t occurrence) {
  platform::MutexLock lock(mutex_);
  armed_ = ArmedFault{operation, fault, afterBytes, std::max<std::size_t>(occurrence, 1)};
}

void UsbdevfsNode::NoteCommand(std::span<const std::uint8_t> bytes) {
  // A command container: length, type 1, the operation code, little-endian.
  if (!armed_ || armed_->commandSeen || bytes.size() < 12 || bytes[4] != 1 || bytes[5] != 0) return;
  if ((bytes[6] | bytes[7] << 8) == armed_->operation) armed_->commandSeen = --armed_->commandsToCome == 0;
}

bool UsbdevfsNode::FireFaultWhenDue() {
  if (!armed_ || !armed_->commandSeen || armed_->delivered < armed_->afterBytes) return false;
  const Fault fault = armed_->fault;
  armed_.reset();
  switch (fault) {
    case Fault::Unplug: CameraGone(); return true;
    case Fault::Freeze: frozen_ = true; return true;
    case Fault::Stall: stallNext_.insert(kBulkIn); return false;
    case Fault::Short:
    case Fault::Overlong: mangleNext_ = fault; return false;
  }
  return false;
}

void UsbdevfsNode::Unplug() {
  platform::MutexLock lock(mutex_);
  UnplugLocked();
}

void UsbdevfsNode::UnplugLocked() {
  if (!plugged_) return;
  plugged_ = false;
  // The host controller gives back every URB of a device that is gone.
  for (auto* queue : {&bulkIn_, &interruptIn_, &frozenOut_}) {
    while (!queue->empty()) {
      UrbPtr urb = std::move(queue->front());
      queue->pop_front();
      Complete(std::move(urb), -ESHUTDOWN, 0);
    }
  }
  owner_ = nullptr;
  UpdateReadiness();
}

// ---- umockdev signals (worker thread) ----

gboolean UsbdevfsNode::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  auto& node = *static_cast<UsbdevfsNode*>(self);
  {
    platform::MutexLock hold(node.holdMutex_);
    if (node.held_) ++node.heldRequests_;
    node.letGo_.Wait(node.holdMutex_, [&]() LUM_REQUIRES(node.holdMutex_) { return !node.held_; });
  }
  platform::MutexLock lock(node.mutex_);
  node.Ioctl(client);
  return TRUE;
}

gboolean UsbdevfsNode::OnRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  // A read of the node gives the descriptors, as usbdevfs does (libusb reads them so without sysfs).
  auto& node = *static_cast<UsbdevfsNode*>(self);
  platform::MutexLock lock(node.mutex_);
  UMockdevIoctlData* buffer = umockdev_ioctl_client_get_arg(client);
  Client& state = node.clients_[client];
  const auto& descriptors = node.function_.Descriptors();
  const std::size_t offset = std::min(state.descriptorReadOffset, descriptors.size());
  const std::size_t count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(buffer->data_len, 0)), descriptors.size() - offset);
  if (count > 0) std::memcpy(buffer->data, descriptors.data() + offset, count);
  state.descriptorReadOffset = offset + count;
  Finish(client, static_cast<long>(count));
  return TRUE;
}

void UsbdevfsNode::OnConnected(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  auto& node = *static_cast<UsbdevfsNode*>(self);
  platform::MutexLock lock(node.mutex_);
  if (node.clients_.count(client) == 0) {
    g_object_ref(client);
    node.clients_.emplace(client, Client{});
  }
}

void UsbdevfsNode::OnVanished(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer self) {
  // The program closed the node (or ended): its claim and its URBs go with it.
  auto& node = *static_cast<UsbdevfsNode*>(self);
  platform::MutexLock lock(node.mutex_);
  if (node.owner_ == client) node.owner_ = nullptr;
  for (auto* queue : {&node.bulkIn_, &node.interruptIn_}) {
    std::erase_if(*queue, [&](const UrbPtr& urb) { return urb->client == client; });
  }
  if (auto found = node.clients_.find(client); found != node.clients_.end()) {
    found->second.reapable.clear();
    node.clients_.erase(found);
    g_object_unref(client);
  }
  node.UpdateReadiness();
}

// ---- the camera side (responder thread) ----

void UsbdevfsNode::OnLinkActivity() {
  platform::MutexLock lock(mutex_);
  ServeIn();
  if (function_.Down()) CameraGone();
}

void UsbdevfsNode::CameraGone() {
  // The camera ended the link by itself (a scripted cut): it drops off the bus like a camera whose cable
  // came loose. The node goes at once; the testbed removes the device off this thread.
  if (!plugged_) return;
  UnplugLocked();
  if (onCameraGone_) onCameraGone_();
}

// ---- requests ----

void UsbdevfsNode::Ioctl(UMockdevIoctlClient* client) {
  if (clients_.count(client) == 0) {
    g_object_ref(client);
    clients_.emplace(client, Client{});
  }
  const unsigned long request = umockdev_ioctl_client_get_request(client);
  UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
  const unsigned long value = *reinterpret_cast<const unsigned long*>(arg->data);

  // Answered for a device that is gone too (programs ask them while cleaning up).
  switch (request) {
    case USBDEVFS_REAPURBNDELAY: Reap(client, false); return;
    case USBDEVFS_REAPURB: Reap(client, true); return;
    case USBDEVFS_DISCARDURB: Discard(client, value); return;
    case USBDEVFS_RELEASEINTERFACE: Release(client, arg); return;
    default: break;
  }
  if (!plugged_) {
    Fail(client, ENODEV);
    return;
  }
  // A frozen camera answers no request on the wire; the kernel gives up after the request's time-out.
  if (frozen_ && (request == USBDEVFS_CONTROL || request == USBDEVFS_CLEAR_HALT || request == USBDEVFS_RESETEP)) {
    Fail(client, ETIMEDOUT);
    return;
  }
  switch (request) {
    case USBDEVFS_SUBMITURB: Submit(client, arg); return;
    case USBDEVFS_CONTROL: SyncControl(client, arg); return;
    case USBDEVFS_CLAIMINTERFACE: Claim(client, arg, false); return;
    case USBDEVFS_DISCONNECT_CLAIM: Claim(client, arg, true); return;
    case USBDEVFS_GET_CAPABILITIES: {
      Mapped<std::uint32_t> caps(arg);
      if (!caps) return Fail(client, EFAULT);
      *caps = kCapabilities;
      return Finish(client, 0);
    }
    case USBDEVFS_GETDRIVER: {
      Mapped<usbdevfs_getdriver> driver(arg);
      if (!driver) return Fail(client, EFAULT);
      // A program that claimed the interface shows as the "usbfs" driver; otherwise no driver is bound.
      const bool claimed = driver->interface == 0 && (heldElsewhere_ || owner_ != nullptr);
      if (!claimed) return Fail(client, ENODATA);
      std::snprintf(driver->driver, sizeof driver->driver, "usbfs");
      return Finish(client, 0);
    }
    case USBDEVFS_IOCTL:  // detach or attach a kernel driver: none is bound
      Fail(client, ENODATA);
      return;
    case USBDEVFS_CLEAR_HALT:
    case USBDEVFS_RESETEP: {
      Mapped<unsigned int> endpoint(arg);
      if (!endpoint) return Fail(client, EFAULT);
      halted_.erase(static_cast<std::uint8_t>(*endpoint));
      return Finish(client, 0);
    }
    case USBDEVFS_SETINTERFACE:
    case USBDEVFS_SETCONFIGURATION:
    case USBDEVFS_DROP_PRIVILEGES: Finish(client, 0); return;
    case USBDEVFS_RESET:
      // A port reset: the camera drops the transaction under way, halts are cleared.
      halted_.clear();
      function_.Control({0x21, 0x66, 0, 0, 0}, {});
      Finish(client, 0);
      return;
    case USBDEVFS_GET_SPEED: Finish(client, kUsbSpeedHigh); return;
    case USBDEVFS_CONNECTINFO: {
      Mapped<usbdevfs_connectinfo> info(arg);
      if (!info) return Fail(client, EFAULT);
      info->devnum = static_cast<unsigned>(std::atoi(devnode_.substr(devnode_.rfind('/') + 1).c_str()));
      info->slow = 0;
      return Finish(client, 0);
    }
    default: Fail(client, ENOTTY); return;
  }
}

void UsbdevfsNode::Claim(UMockdevIoctlClient* client, UMockdevIoctlData* arg, bool disconnectClaim) {
  unsigned interface = 0;
  if (disconnectClaim) {
    Mapped<usbdevfs_disconnect_claim> claim(arg);
    if (!claim) return Fail(client, EFAULT);
    interface = claim->interface;
  } else {
    Mapped<unsigned int> claim(arg);
    if (!claim) return Fail(client, EFAULT);
    interface = *claim;
  }
  if (interface != 0) {
    Fail(client, ENOENT);
  } else if (heldElsewhere_ || (owner_ != nullptr && owner_ != client)) {
    Fail(client, EBUSY);  // claimed through another open of the node: another program has it
  } else {
    owner_ = client;
    Finish(client, 0);
  }
}

void UsbdevfsNode::Release(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  Mapped<unsigned int> interface(arg);
  if (!interface) return Fail(client, EFAULT);
  if (*interface != 0 || owner_ != client) {
    Fail(client, EINVAL);
    return;
  }
  owner_ = nullptr;
  Finish(client, 0);
}

bool UsbdevfsNode::Halted(std::uint8_t endpoint) {
  if (stallNext_.erase(endpoint) != 0) halted_.insert(endpoint);
  return halted_.count(endpoint) != 0;
}

void UsbdevfsNode::Submit(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_urb));
  if (data == nullptr) {
    Fail(client, EFAULT);
    return;
  }
  UrbPtr urb(new Urb);
  urb->client = client;
  urb->data = data;
  urb->address = data->client_addr;
  const auto* fields = reinterpret_cast<const usbdevfs_urb*>(data->data);
  urb->type = fields->type;
  urb->endpoint = fields->endpoint;
  urb->length = fields->buffer_length;
  urb->flags = fields->flags;

  const bool control = urb->type == USBDEVFS_URB_TYPE_CONTROL && urb->endpoint == 0;
  const bool bulkOut = urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kBulkOut;
  const bool bulkIn = urb->type == USBDEVFS_URB_TYPE_BULK && urb->endpoint == kBulkIn;
  const bool interrupt = urb->type == USBDEVFS_URB_TYPE_INTERRUPT && urb->endpoint == kInterruptIn;
  if (!(control || bulkOut || bulkIn || interrupt) || urb->length < 0 || urb->length > kMaxUrbLength ||
      (control && urb->length < 8)) {
    Fail(client, EINVAL);
    return;
  }
  if (!control && owner_ != client) {
    // usbdevfs claims a free interface for a program that uses it unclaimed.
    if (owner_ != nullptr || heldElsewhere_) {
      Fail(client, EBUSY);
      return;
    }
    owner_ = client;
  }
  // The client's buffer: read now for data to the device; for data to the host it is written when the
  // URB is reaped.
  if ((control || bulkOut) && urb->length > 0) {
    urb->buffer = Resolve(data, offsetof(usbdevfs_urb, buffer), static_cast<std::size_t>(urb->length));
    if (urb->buffer == nullptr) {
      Fail(client, EFAULT);
      return;
    }
  }
  Finish(client, 0);

  if (control || bulkOut) {
    if (frozen_) {
      frozenOut_.push_back(std::move(urb));  // never answered while frozen: the host's time-out discards it
      return;
    }
    ServeOut(std::move(urb));
  } else {
    (bulkIn ? bulkIn_ : interruptIn_).push_back(std::move(urb));
    ServeIn();
  }
}

void UsbdevfsNode::ServeOut(UrbPtr urb) {
  if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
    ServeControl(*urb);
    const int status = urb->status, actual = urb->actual;
    Complete(std::move(urb), status, actual);
  } else if (Halted(urb->endpoint)) {
    Complete(std::move(urb), -EPIPE, 0);
  } else {
    const std::span<const std::uint8_t> bytes(urb->buffer != nullptr ? urb->buffer->data : nullptr,
                                              static_cast<std::size_t>(urb->length));
    NoteCommand(bytes);
    bool sent = function_.BulkOut(bytes);
    if (sent && (urb->flags & USBDEVFS_URB_ZERO_PACKET) != 0 && urb->length % kBulkPacketSize == 0) {
      sent = function_.BulkOut({});
    }
    const int length = urb->length;
    Complete(std::move(urb), sent ? 0 : -EPROTO, sent ? length : 0);
    if (!sent) CameraGone();
    FireFaultWhenDue();
  }
}

void UsbdevfsNode::ServeControl(Urb& urb) {
  const std::span<const std::uint8_t> bytes(urb.buffer->data, static_cast<std::size_t>(urb.length));
  const auto setup = ParseSetup(bytes);
  urb.status = -EPIPE;
  urb.actual = 0;
  if (!setup || setup->length > urb.length - 8) return;
  const bool in = (setup->requestType & 0x80) != 0;
  const auto answer = function_.Control(*setup, bytes.subspan(8, in ? 0 : setup->length));
  if (!answer) return;  // the device stalls the request
  urb.status = 0;
  urb.actual = in ? static_cast<int>(answer->size()) : setup->length;
  if (in) urb.bytes = *answer;
}

void UsbdevfsNode::SyncControl(UMockdevIoctlClient* client, UMockdevIoctlData* arg) {
  UMockdevIoctlData* data = Resolve(arg, 0, sizeof(usbdevfs_ctrltransfer));
  if (data == nullptr) {
    Fail(client, EFAULT);
    return;
  }
  const auto* fields = reinterpret_cast<const usbdevfs_ctrltransfer*>(data->data);
  SetupPacket setup{fields->bRequestType, fields->bRequest, fields->wValue, fields->wIndex, fields->wLength};
  const bool in = (setup.requestType & 0x80) != 0;
  UMockdevIoctlData* buffer = nullptr;
  if (setup.length > 0) {
    buffer = Resolve(data, offsetof(usbdevfs_ctrltransfer, data), setup.length);
    if (buffer == nullptr) {
      g_object_unref(data);
      Fail(client, EFAULT);
      return;
    }
  }
  const std::span<const std::uint8_t> out(buffer != nullptr && !in ? buffer->data : nullptr, in ? 0 : setup.length);
  const auto answer = function_.Control(setup, out);
  if (!answer) {
    Fail(client, EPIPE);
  } else if (in) {
    if (!answer->empty()) std::memcpy(buffer->data, answer->data(), answer->size());
    Finish(client, static_cast<long>(answer->size()));
  } else {
    Finish(client, setup.length);
  }
  if (buffer != nullptr) g_object_unref(buffer);
  g_object_unref(data);
}

void UsbdevfsNode::ServeIn() {
  if (frozen_) return;
  for (auto* queue : {&bulkIn_, &interruptIn_}) {
    const bool bulk = queue == &bulkIn_;
    while (!queue->empty()) {
      if (bulk && FireFaultWhenDue()) return;
      if (bulk && Halted(kBulkIn)) {
        // A halted pipe answers every transfer with a stall until the host clears it.
        UrbPtr stalled = std::move(queue->front());
        queue->pop_front();
        Complete(std::move(stalled), -EPIPE, 0);
        continue;
      }
      Urb& urb = *queue->front();
      urb.bytes.resize(static_cast<std::size_t>(urb.length));
      std::size_t received = 0;
      const auto result = bulk ? function_.BulkIn(urb.bytes, received) : function_.InterruptIn(urb.bytes, received);
      int status = 0;
      switch (result) {
        case CameraFunction::InResult::Empty: break;
        case CameraFunction::InResult::Data: status = 0; break;
        case CameraFunction::InResult::Overflow:
          status = -EOVERFLOW;  // babble: the buffer ended inside a packet
          received = 0;
          break;
        case CameraFunction::InResult::Down:
          // A transfer that breaks off: what arrived, and an error; the device is gone from then on.
          if (received == 0) {
            CameraGone();
            return;
          }
          status = -EPROTO;
          break;
      }
      if (result == CameraFunction::InResult::Empty) break;
      if (bulk && result == CameraFunction::InResult::Data && mangleNext_) {
        if (*mangleNext_ == Fault::Short) {
          received /= 2;
        } else {
          const std::size_t junk = std::min<std::size_t>(urb.bytes.size() - received, 61);
          std::fill_n(urb.bytes.begin() + static_cast<std::ptrdiff_t>(received), junk, std::uint8_t{0xA5});
          received += junk;
        }
        mangleNext_.reset();
      }
      UrbPtr done = std::move(queue->front());
      queue->pop_front();
      done->bytes.resize(received);
      if (bulk && armed_ && armed_->commandSeen) armed_->delivered += received;
      // A transfer split over several URBs ends at its short packet: usbdevfs reports the short URB and
      // gives back the URBs that continue it unfilled, so that they do not take the next transfer's data.
      const bool endsSplitTransfer = status == 0 && received < static_cast<std::size_t>(done->length) &&
                                     (done->flags & USBDEVFS_URB_SHORT_NOT_OK) != 0;
      UMockdevIoctlClient* client = done->client;
      if (endsSplitTransfer) status = -EREMOTEIO;
      Complete(std::move(done), status, static_cast<int>(received));
      while (endsSplitTransfer && !queue->empty() && queue->front()->client == client &&
             (queue->front()->flags & USBDEVFS_URB_BULK_CONTINUATION) != 0) {
        UrbPtr rest = std::move(queue->front());
        queue->pop_front();
        Complete(std::move(rest), -ECONNRESET, 0);
      }
      if (status == -EPROTO) {
        CameraGone();
        return;
      }
    }
  }
}

void UsbdevfsNode::Complete(UrbPtr urb, int status, int actual) {
  urb->status = status;
  urb->actual = actual;
  const auto found = clients_.find(urb->client);
  if (found == clients_.end()) return;  // the program closed the node meanwhile
  found->second.reapable.push_back(std::move(urb));
  CompleteHeldReaps();
  UpdateReadiness();
}

void UsbdevfsNode::Reap(UMockdevIoctlClient* client, bool block) {
  Client& state = clients_[client];
  if (!state.reapable.empty()) {
    UrbPtr urb = std::move(state.reapable.front());
    state.reapable.pop_front();
    Deliver(client, std::move(urb));
  } else if (!plugged_) {
    Fail(client, ENODEV);
  } else if (block) {
    state.blockedReap = client;
  } else {
    Fail(client, EAGAIN);
  }
  UpdateReadiness();
}

void UsbdevfsNode::CompleteHeldReaps() {
  for (auto& [client, state] : clients_) {
    if (state.blockedReap == nullptr) continue;
    if (!state.reapable.empty()) {
      UrbPtr urb = std::move(state.reapable.front());
      state.reapable.pop_front();
      state.blockedReap = nullptr;
      Deliver(client, std::move(urb));
    } else if (!plugged_) {
      state.blockedReap = nullptr;
      Fail(client, ENODEV);
    }
  }
}

void UsbdevfsNode::Discard(UMockdevIoctlClient* client, unsigned long address) {
  for (auto* queue : {&bulkIn_, &interruptIn_, &frozenOut_}) {
    const auto found = std::find_if(queue->begin(), queue->end(), [&](const UrbPtr& urb) {
      return urb->client == client && urb->address == address;
    });
    if (found == queue->end()) continue;
    UrbPtr urb = std::move(*found);
    queue->erase(found);
    Finish(client, 0);
    Complete(std::move(urb), -ENOENT, 0);
    return;
  }
  Fail(client, EINVAL);  // not waiting: already completed, or never submitted
}

void UsbdevfsNode::Deliver(UMockdevIoctlClient* client, UrbPtr urb) {
  auto* fields = reinterpret_cast<usbdevfs_urb*>(urb->data->data);
  fields->status = urb->status;
  fields->actual_length = urb->actual;
  const bool control = urb->type == USBDEVFS_URB_TYPE_CONTROL;
  if (control && !urb->bytes.empty()) {
    std::memcpy(urb->buffer->data + 8, urb->bytes.data(), std::min<std::size_t>(urb->bytes.size(), urb->length - 8));
  } else if (!control && (urb->endpoint & 0x80) != 0 && urb->actual > 0) {
    urb->buffer = Resolve(urb->data, offsetof(usbdevfs_urb, buffer), static_cast<std::size_t>(urb->actual));
    if (urb->buffer != nullptr)
      std::memcpy(urb->buffer->data, urb->bytes.data(), static_cast<std::size_t>(urb->actual));
  }
  UMockdevIoctlData* slot = Resolve(umockdev_ioctl_client_get_arg(client), 0, sizeof(void*));
  if (slot == nullptr) {
    Fail(client, EFAULT);
    return;
  }
  umockdev_ioctl_data_set_ptr(slot, 0, urb->data);
  g_object_unref(slot);
  Finish(client, 0);
}

void UsbdevfsNode::UpdateReadiness() {
  const bool pending =
      std::any_of(clients_.begin(), clients_.end(), [](const auto& entry) { return !entry.second.reapable.empty(); });
  SignalReapable(pending);
}

void UsbdevfsNode::SignalReapable(bool reapable) {
  if (reapable == signalled_ || fifo_ < 0) return;
  signalled_ = reapable;
  std::uint8_t byte = 0;
  if (reapable) {
    while (::read(fifo_, &byte, 1) == 1) {
    }
  } else if (::write(fifo_, &byte, 1) != 1) {
    signalled_ = true;  // the pipe did not take the byte: poll keeps reporting the node ready
  }
}

}  // namespace usbemu
