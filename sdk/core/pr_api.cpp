// The PR_* functions: argument checks, the handle look-up, and the size-query protocol; the work is done by
// the SDK state and the camera objects.

#include <vector>

#include "core/buffer_answer.h"
#include "core/sdk_state.h"
#include "prsdk/prsdk.h"

using sdkcore::AnswerWithBytes;
using sdkcore::CameraObject;
using sdkcore::Sdk;

namespace {

// Runs `work` on the camera behind `handle`, or answers why there is none.
template <typename Work>
prResponse WithCamera(prHandle handle, Work&& work) {
  auto& sdk = Sdk::Instance();
  const auto camera = sdk.Find(handle);
  // The look-up alone decides whether the call goes ahead. Started() is asked only once it has
  // failed, to tell a wrong handle from an SDK that is not running.
  if (!camera) return sdk.Started() ? prERR_INVALID_HANDLE : prERR_NOT_STARTED;
  return work(*camera);
}

// Fetches bytes with `fetch` and answers them through the size-query protocol.
template <typename Fetch>
prResponse AnswerFetched(prHandle handle, std::uint32_t* size, void* buffer, Fetch&& fetch) {
  // Checked before the look-up and the fetch, so a call that has nowhere to put the size never
  // reaches the camera.
  if (size == nullptr) return prERR_INVALID_PARAMETER;
  return WithCamera(handle, [&](CameraObject& camera) {
    // Nothing is kept between calls: a size query runs the whole fetch, and the call that then
    // collects the data runs it again. The value may have changed length in between.
    std::vector<std::uint8_t> bytes;
    // A failed fetch leaves the caller's size and buffer untouched.
    if (const auto r = fetch(camera, bytes); r != prOK) return r;
    return AnswerWithBytes(bytes, size, buffer);
  });
}

// The same for a request of the camera (`request`: which call, and which property): the bytes a size query
// fetched answer the call for the bytes that follows it, so that the pair costs the camera one question.
template <typename Fetch>
prResponse AnswerAsked(prHandle handle, std::uint32_t request, std::uint32_t* size, void* buffer, Fetch&& fetch) {
  if (size == nullptr) return prERR_INVALID_PARAMETER;
  return WithCamera(handle, [&](CameraObject& camera) {
    std::vector<std::uint8_t> bytes;
    if (auto held = buffer != nullptr ? camera.TakeHeldAnswer(request) : std::nullopt) {
      bytes = std::move(*held);
    } else if (const auto r = fetch(camera, bytes); r != prOK) {
      return r;
    }
    const prResponse answer = AnswerWithBytes(bytes, size, buffer);
    if (buffer == nullptr && answer == prSIZE_QUERY_ANSWER) camera.HoldAnswer(request, std::move(bytes));
    return answer;
  });
}

enum Request : std::uint32_t { kDeviceInfo = 1, kPropDesc = 2, kPropValue = 3, kChangedList = 4 };

std::uint32_t RequestOf(Request call, std::uint16_t property = 0) { return call << 16 | property; }

}  // namespace

prResponse PR_StartSDK() { return Sdk::Instance().Start(); }

prResponse PR_FinishSDK() { return Sdk::Instance().Finish(); }

prResponse PR_GetDeviceList(std::uint32_t* size, void* buffer) {
  if (size == nullptr) return prERR_INVALID_PARAMETER;
  std::vector<std::uint8_t> list;
  // The list belongs to the SDK and not to a camera, so there is no handle to look up and
  // AnswerFetched does not fit.
  if (const auto r = Sdk::Instance().DeviceList(list); r != prOK) return r;
  return AnswerWithBytes(list, size, buffer);
}

prResponse PR_CreateCameraObject(const prDeviceInfoTable* device, prHandle* camera) {
  // Both pointers are dereferenced in the call below, so null has to stop here.
  if (device == nullptr || camera == nullptr) return prERR_INVALID_PARAMETER;
  return Sdk::Instance().CreateCamera(*device, *camera);
}

prResponse PR_DestroyCameraObject(prHandle camera) { return Sdk::Instance().DestroyCamera(camera); }

prResponse PR_ConnectCamera(prHandle camera) {
  return WithCamera(camera, [](CameraObject& c) { return c.Connect(); });
}

prResponse PR_GetLastErrorDetail(prHandle camera, std::uint32_t* size, void* buffer) {
  return AnswerFetched(camera, size, buffer, [](CameraObject& c, std::vector<std::uint8_t>& bytes) {
    const std::u16string detail = c.LastErrorDetail();
    for (char16_t unit : detail) {
      // Low byte first, whatever the host's byte order: U+20AC becomes AC 20.
      bytes.push_back(static_cast<std::uint8_t>(unit));
      bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    // A 16-bit terminator, counted in the size: "AB" takes 6 bytes and an empty detail still takes
    // 2.
    bytes.insert(bytes.end(), {0, 0});
    return prOK;
  });
}

prResponse PR_DisconnectCamera(prHandle camera) {
  return WithCamera(camera, [](CameraObject& c) { return c.Disconnect(); });
}

prResponse PR_GetDeviceInfo(prHandle camera, std::uint32_t* size, void* buffer) {
  return AnswerAsked(camera, RequestOf(kDeviceInfo), size, buffer,
                     [](CameraObject& c, std::vector<std::uint8_t>& bytes) { return c.GetDeviceInfo(bytes); });
}

prResponse PR_SetEventCallBack(prHandle camera, prContext context, prEventCallback callback) {
  // Capturing by reference is enough here and below, because WithCamera runs the work before it
  // returns.
  return WithCamera(camera, [&](CameraObject& c) { return c.SetEventCallback(context, callback); });
}

prResponse PR_ClearEventCallBack(prHandle camera) {
  return WithCamera(camera, [](CameraObject& c) { return c.ClearEventCallback(); });
}

prResponse PR_InitiateReleaseControl(prHandle camera) {
  // Also prOK when the camera was already in release-control mode.
  return WithCamera(camera, [](CameraObject& c) { return c.InitiateReleaseControl(); });
}

prResponse PR_TerminateReleaseControl(prHandle camera) {
  return WithCamera(camera, [](CameraObject& c) { return c.TerminateReleaseControl(); });
}

prResponse PR_RC_Release(prHandle camera) {
  return WithCamera(camera, [](CameraObject& c) { return c.Release(); });
}

prResponse PR_RC_DoAeAfAwb(prHandle camera, std::uint32_t flags) {
  return WithCamera(camera, [&](CameraObject& c) { return c.DoAeAfAwb(flags); });
}

prResponse PR_RC_StartViewFinder(prHandle camera, prContext context, prViewFinderCallback callback) {
  return WithCamera(camera, [&](CameraObject& c) { return c.StartViewFinder(context, callback); });
}

prResponse PR_RC_TermViewFinder(prHandle camera) {
  // May be called from inside the frame callback: the loop's thread is then not joined, and the
  // next start or stop collects it.
  return WithCamera(camera, [](CameraObject& c) { return c.StopViewFinder(); });
}

prResponse PR_GetDevicePropDesc(prHandle camera, std::uint16_t property, std::uint32_t* size, void* buffer) {
  return AnswerAsked(camera, RequestOf(kPropDesc, property), size, buffer, [&](CameraObject& c, std::vector<std::uint8_t>& bytes) {
    return c.GetDevicePropDesc(property, bytes);
  });
}

prResponse PR_GetDevicePropValue(prHandle camera, std::uint16_t property, std::uint32_t* size, void* buffer) {
  return AnswerAsked(camera, RequestOf(kPropValue, property), size, buffer, [&](CameraObject& c, std::vector<std::uint8_t>& bytes) {
    return c.GetDevicePropValue(property, bytes);
  });
}

prResponse PR_SetDevicePropValue(prHandle camera, std::uint16_t property, std::uint32_t size, const void* data) {
  if (data == nullptr || size == 0) return prERR_INVALID_PARAMETER;
  return WithCamera(camera, [&](CameraObject& c) {
    // The size counts bytes and not elements, so a UInt16 property takes 2.
    return c.SetDevicePropValue(property, {static_cast<const std::uint8_t*>(data), size});
  });
}

prResponse PR_RC_GetChangedReleaseParamesList(prHandle camera, std::uint32_t* size, void* buffer) {
  return AnswerAsked(camera, RequestOf(kChangedList), size, buffer, [](CameraObject& c, std::vector<std::uint8_t>& bytes) {
    return c.GetChangedReleaseParams(bytes);
  });
}

prResponse PR_RC_GetReleasedData(prHandle camera, prObjectHandle object, std::uint16_t eventCode,
                                 std::uint32_t transferSize, prContext context, prDataCallback callback) {
  // Both event checks come before the look-up, so a wrong code is answered the same way whatever
  // the handle.
  if (eventCode == prEVENT_THUMBNAIL_RELEASED) return prERR_NOT_SUPPORTED;
  if (eventCode != prEVENT_FULL_VIEW_RELEASED) return prERR_INVALID_PARAMETER;
  // Blocks until the transfer ends, with the callback run on the calling thread; a non-zero return
  // from it cancels. For 2500 bytes and a transferSize of 1000, a camera that fills each read
  // gives a header, data at 40, 80 and 100 percent (1000, 1000 and 500 bytes), then the
  // termination.
  return WithCamera(camera,
                    [&](CameraObject& c) { return c.GetReleasedData(object, transferSize, context, callback); });
}
