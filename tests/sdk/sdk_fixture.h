#pragma once
// Shared set-up of the SDK tests: a started SDK with virtual cameras, helpers to list and connect them,
// and a recorder of the events the SDK delivers.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/sdk_settings.h"
#include "prsdk/prsdk.h"
#include "support/test_cameras.h"
#include "virtual/virtual_camera.h"

namespace sdktest {

inline constexpr auto kSafety = std::chrono::seconds(10);  // never reached when the code is right

inline bool IsSizeAnswer(prResponse r) { return (r & prSIZE_QUERY_MASK) == prSIZE_QUERY_MASK; }

inline std::uint32_t U32At(const std::uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::uint16_t U16At(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Both calls of the size-query protocol.
template <typename Call>
prResponse FetchBytes(Call call, std::vector<std::uint8_t>& out) {
  std::uint32_t size = 0;
  const prResponse query = call(&size, nullptr);
  if (!IsSizeAnswer(query)) return query;
  out.assign(size, 0);
  const prResponse r = call(&size, out.data());
  out.resize(size);
  return r;
}

inline std::vector<prDeviceInfoTable> ListDevices() {
  std::vector<std::uint8_t> buffer;
  if (FetchBytes([](std::uint32_t* s, void* b) { return PR_GetDeviceList(s, b); }, buffer) != prOK) return {};
  const std::uint32_t count = U32At(buffer.data());
  std::vector<prDeviceInfoTable> tables(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::memcpy(&tables[i], buffer.data() + 4 + i * sizeof(prDeviceInfoTable), sizeof(prDeviceInfoTable));
  }
  return tables;
}

// Collects event records from the event thread; lets the test wait for them.
class EventRecorder {
 public:
  static prResponse Callback(prHandle camera, prContext context, void* record) {
    auto& self = *static_cast<EventRecorder*>(context);
    std::vector<std::uint8_t> bytes(static_cast<std::uint8_t*>(record),
                                    static_cast<std::uint8_t*>(record) + prEVENT_RECORD_SIZE);
    std::function<void()> hook;
    {
      std::lock_guard lock(self.mutex_);
      self.records_.push_back(bytes);
      self.threads_.push_back(std::this_thread::get_id());
      self.cameras_.push_back(camera);
      hook = self.hook_;
    }
    self.changed_.notify_all();
    if (hook) hook();
    return 0;
  }

  // Waits until a record with `code` arrived; returns it (empty on the time-out).
  std::vector<std::uint8_t> WaitFor(std::uint16_t code, std::chrono::milliseconds timeout = kSafety) {
    std::unique_lock lock(mutex_);
    std::vector<std::uint8_t> found;
    changed_.wait_for(lock, timeout, [&] {
      for (const auto& r : records_) {
        if (U16At(r.data() + 6) == code) {
          found = r;
          return true;
        }
      }
      return false;
    });
    return found;
  }

  // Waits until `ready(records)` holds; false on the safety time-out.
  template <typename Ready>
  bool WaitUntil(Ready ready) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kSafety, [&] { return ready(records_); });
  }

  int Count(std::uint16_t code) {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& r : records_) n += U16At(r.data() + 6) == code;
    return n;
  }

  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

  void SetHook(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<std::uint8_t>> records_;
  std::vector<std::thread::id> threads_;
  std::vector<prHandle> cameras_;
  std::function<void()> hook_;
};

class SdkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdkcore::SetSessionTimeouts({std::chrono::milliseconds(3000), std::chrono::milliseconds(5000)});
    ASSERT_EQ(PR_StartSDK(), prOK);
  }
  void TearDown() override {
    PR_FinishSDK();
    testcams::UnplugAll();
  }

  // Attaches a camera with small pictures (fast tests) and returns it.
  static std::shared_ptr<vcam::VirtualCamera> AttachSmall(vcam::CameraSpec spec = {}) {
    for (auto& [code, size] : spec.pictureSizes) size = {320, 240};
    spec.releaseDelay = std::chrono::milliseconds(5);
    return testcams::Attach(spec);
  }

  // The table the SDK lists for `camera`.
  static prDeviceInfoTable TableOf(const vcam::VirtualCamera& camera) {
    for (const auto& table : ListDevices()) {
      if (std::u16string(table.internalName) == camera.InternalName()) return table;
    }
    ADD_FAILURE() << "camera not listed";
    return {};
  }

  // Creates and connects a camera object; 0 on failure.
  static prHandle Connect(const vcam::VirtualCamera& camera) {
    const auto table = TableOf(camera);
    prHandle handle = 0;
    if (PR_CreateCameraObject(&table, &handle) != prOK) return 0;
    if (PR_ConnectCamera(handle) != prOK) return 0;
    return handle;
  }
};

// A small virtual camera, connected with its release control taken over.
class ConnectedCameraTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    camera_ = AttachSmall();
    handle_ = Connect(*camera_);
    ASSERT_NE(handle_, 0u);
    ASSERT_EQ(PR_InitiateReleaseControl(handle_), prOK);
  }

  std::shared_ptr<vcam::VirtualCamera> camera_;
  prHandle handle_ = 0;
};

}  // namespace sdktest
