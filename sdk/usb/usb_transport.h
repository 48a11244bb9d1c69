#pragma once
// The PTP transport over libusb: the bulk pipes of the still-image interface for containers, its
// interrupt pipe for events, and the class requests of the still-image class for recovery.
//
// Transfers are asynchronous underneath, completed by the context's event thread; each call waits for
// its own transfer, so Close (from any thread) can cut every waiting call short.

#include <libusb.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "platform/mutex.h"
#include "ptp/transport.h"
#include "usb/usb_context.h"

namespace usb {

struct Endpoints {
  int interface = 0;
  std::uint8_t bulkIn = 0;
  std::uint8_t bulkOut = 0;
  std::uint8_t interruptIn = 0;  // 0: the camera has none (events come through the check-event operation)
  std::size_t bulkInPacket = 512;
  std::size_t bulkOutPacket = 512;
};

class Transport final : public ptp::Transport {
 public:
  // Takes over `handle`, whose interface is claimed; `onClosed` runs once the handle is closed.
  Transport(std::shared_ptr<Context> context, libusb_device_handle* handle, Endpoints endpoints,
            std::function<void()> onClosed = {});
  ~Transport() override;  // closes, waits for transfers in flight, releases the interface
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  ptp::LinkStatus BulkOut(std::span<const std::uint8_t> data, std::chrono::milliseconds timeout) override;
  ptp::LinkStatus BulkIn(std::span<std::uint8_t> buffer, std::size_t& received,
                         std::chrono::milliseconds timeout) override;
  ptp::LinkStatus InterruptIn(std::span<std::uint8_t> buffer, std::size_t& received,
                              std::chrono::milliseconds timeout) override;
  std::size_t MaxPacketSize() const override { return endpoints_.bulkInPacket; }
  // Recovery after a failed transaction: cancel it, wait for the camera to be ready, reset it when it
  // is not, clear both bulk pipes and drop what they still carried.
  ptp::LinkStatus Reset() override;
  void Close() override;

 private:
  struct Waiter;
  static void LIBUSB_CALL OnDone(libusb_transfer* transfer);

  // One transfer on a bulk or interrupt endpoint; a stalled endpoint is cleared and the transfer tried
  // once more.
  ptp::LinkStatus Pipe(std::uint8_t endpoint, unsigned char type, std::uint8_t* data, std::size_t length,
                       std::size_t& actual, std::chrono::milliseconds timeout, bool zeroPacket);
  // A class request on the interface; `data` is sent (OUT) or filled (IN).
  ptp::LinkStatus ClassRequest(bool in, std::uint8_t request, std::uint8_t* data, std::uint16_t length,
                               std::size_t& actual, std::chrono::milliseconds timeout);
  // Submits a filled transfer and waits for it.
  libusb_transfer_status Run(libusb_transfer* transfer, bool& submitted, int& submitError);
  ptp::LinkStatus ClearHalt(std::uint8_t endpoint);
  ptp::LinkStatus Gone();

  const std::shared_ptr<Context> context_;
  libusb_device_handle* const handle_;
  const Endpoints endpoints_;
  const std::function<void()> onClosed_;

  platform::Mutex mutex_;
  platform::CondVar finished_;
  bool closed_ LUM_GUARDED_BY(mutex_) = false;
  std::set<libusb_transfer*> inFlight_ LUM_GUARDED_BY(mutex_);
  std::atomic<bool> gone_{false};  // the device left the bus
  std::atomic<std::uint32_t> lastTransaction_{0};
};

}  // namespace usb
