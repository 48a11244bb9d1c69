#pragma once
// What a virtual camera remembers: its properties, its PTP session, the pictures it took and the faults
// a test scripted. Plain data guarded by the camera's mutex (CameraDevice::WithState).

#include <chrono>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "virtual/property_model.h"
#include "virtual/scene_renderer.h"

namespace vcam {

struct StoredPicture {
  std::uint32_t handle = 0;
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::u16string fileName;
  std::u16string captureDate;
  // Taken while the capture transfer mode said "keep the image on the camera": it stays on the card
  // until deleted. Otherwise it waits in the camera's memory for the host, the latest few only.
  bool onCard = false;
};

// A release accepted and not yet turned into a stored picture.
struct PendingRelease {
  std::chrono::steady_clock::time_point dueAt;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int quality = 85;
  SceneSettings scene;
  std::uint64_t frameIndex = 0;
  std::optional<std::vector<std::uint8_t>> scriptedBytes;  // SetNextPicture
  bool keepOnCard = false;
  std::optional<std::uint32_t> captureTransaction;  // the InitiateCapture that asked for it
  std::time_t takenAt = 0;                          // the camera's clock at the release
  std::vector<std::uint8_t> exif;                   // the picture's Exif segment (EncodeExifSegment)
};

// An event the camera sends a while after what caused it.
struct TimedEvent {
  std::chrono::steady_clock::time_point dueAt;
  std::uint16_t code = 0;
  std::vector<std::uint32_t> params;
};

struct CameraState {
  CameraState(std::shared_ptr<const CameraModel> model, std::uint16_t zoomMax)
      : properties(std::move(model), zoomMax) {}

  PropertyModel properties;

  // The PTP session of the current link.
  bool sessionOpen = false;
  std::uint32_t sessionId = 0;
  std::uint32_t lastTransactionId = 0;
  bool releaseControl = false;
  bool viewFinder = false;

  // Scripted faults.
  std::map<std::uint16_t, std::uint16_t> injectedResponses;
  std::map<std::uint16_t, std::chrono::milliseconds> delays;
  std::optional<std::size_t> cutAfter;
  // Freeze and FreezeAt: the camera answers nothing while frozen (also on a new link); it freezes as the
  // next call of `freezeAt` arrives.
  bool frozen = false;
  std::optional<std::uint16_t> freezeAt;
  std::set<std::uint16_t> refusedProperties;

  std::map<std::uint16_t, int> operationCounts;
  // Events kept for the check-event operation (0x9013), oldest first; the oldest go when it is full.
  std::deque<std::vector<std::uint8_t>> checkEventQueue;

  // Pictures, newest last.
  std::deque<StoredPicture> pictures;
  std::shared_ptr<const std::vector<std::uint8_t>> lastPicture;  // the latest taken, also once deleted
  std::uint32_t nextHandle = 1;
  std::uint32_t nextFileNumber = 1;
  std::optional<std::vector<std::uint8_t>> nextPicture;
  // Releases accepted and not yet stored, oldest first.
  std::deque<PendingRelease> pendingReleases;
  std::deque<TimedEvent> timedEvents;  // in order of their time

  // Live view pacing.
  std::optional<std::chrono::steady_clock::time_point> lastFrameAt;
  std::uint64_t framesServed = 0;

  // The current scene settings, from the properties.
  SceneSettings Scene(std::uint16_t zoomMax) const;
};

inline constexpr std::size_t kPicturesKept = 4;  // pictures kept for the host only
std::uint64_t CardBytesUsed(const CameraState& state);
inline constexpr std::size_t kCheckEventQueueLimit = 64;

}  // namespace vcam
