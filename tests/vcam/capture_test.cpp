// Release, the full-view-released event and the transfer of the picture in chunks.

#include <gtest/gtest.h>

#include <numeric>

#include "ptp/bytes.h"
#include "vcam/vcam_support.h"
#include "virtual/camera_state.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace rc = ptp::rc;
namespace prop = ptp::prop;
using ptp::DataType;

// Takes pictures over a PTP session and compares what the host reads back with the bytes the
// camera says it made. A release only starts a picture: its handle arrives later in a transfer
// request event, and the reads need that handle, so events must be taken in order before any
// transfer. SetNextPicture scripts the bytes of a coming picture, which need not be a JPEG.
// Release control must be running first, since the camera refuses a release without it; the
// Capture fixture starts it in SetUp, while the SlowCapture tests open their own camera and start
// it themselves.
constexpr std::uint32_t kChunk = 1u << 20;

class Capture : public CameraTest {
 protected:
  void SetUp() override {
    CameraSpec spec;
    // The keys are the image size values of the SX100 IS, from largest to smallest picture. Only
    // the dimensions are replaced, so selecting a size through the property works as usual.
    spec.pictureSizes = {{0, {640, 480}}, {1, {320, 240}}, {3, {200, 150}}, {7, {160, 120}}, {2, {64, 48}}};
    spec.releaseDelay = std::chrono::milliseconds(5);
    OpenCamera(spec);
    // Starting release control also raises a storage event. It is read from the interrupt endpoint
    // here, or the first Release would take it for its own.
    StartReleaseControl();
    // Bit 0x0002 sends the picture to the host and 0x0008 keeps it on the card. With the first
    // alone, pictures take no room on the card.
    ASSERT_TRUE(SetProperty(prop::CaptureTransferMode, DataType::UInt16, 0x0002).ok());
  }

  // Releases and waits for the events of the stored picture: the one that names it, then CaptureComplete.
  std::uint32_t Release() {
    EXPECT_TRUE(Run(op::CanonRelease).ok());
    const auto event = NextEvent();
    EXPECT_TRUE(event);
    // Returns 0 on failure, which is no valid handle, so later reads are refused and do not hit
    // another picture.
    if (!event) return 0;
    EXPECT_EQ(event->code, ptp::ev::CanonRequestObjectTransfer);
    EXPECT_EQ(event->params.size(), 1u);
    // This event must be consumed even by callers that only want the handle; left waiting, it
    // would be the first one the next Release reads.
    const auto complete = NextEvent();
    EXPECT_TRUE(complete && complete->code == ptp::ev::CaptureComplete && complete->params.empty());
    return event->params.empty() ? 0 : event->params[0];
  }

  // Reads the object as the SDK does: its size from ObjectInfo, then chunks until the size is reached.
  std::vector<std::uint8_t> Fetch(std::uint32_t handle, std::uint16_t operation) {
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(RunIn(op::GetObjectInfo, {handle}, data).ok());
    const auto info = ptp::ParseObjectInfo(data);
    EXPECT_TRUE(info);
    if (!info) return {};
    std::vector<std::uint8_t> picture;
    while (picture.size() < info->compressedSize) {
      const auto offset = static_cast<std::uint32_t>(picture.size());
      std::vector<std::uint32_t> params{handle, offset, kChunk};
      // The extended operation takes a fourth parameter for the position of the chunk: 1 first, 2
      // middle, 3 last. For a picture of two chunks and 12345 bytes the offsets 0, 1048576 and
      // 2097152 give 1, 2 and 3. A picture that fits in one chunk is sent as 1.
      if (operation == op::CanonGetPartialObjectEx)
        params.push_back(offset == 0 ? 1u : (info->compressedSize - offset <= kChunk ? 3u : 2u));
      const ptp::Result result = RunIn(operation, params, data);
      EXPECT_TRUE(result.ok());
      // The response carries one parameter, the number of bytes delivered, which may be less than
      // the chunk asked for.
      EXPECT_EQ(result.params, (std::vector<std::uint32_t>{static_cast<std::uint32_t>(data.size())}));
      // Without progress the loop condition would never change, so a refused or empty read has to
      // end it.
      if (!result.ok() || data.empty()) break;
      picture.insert(picture.end(), data.begin(), data.end());
    }
    return picture;
  }
};

TEST_F(Capture, ReleasedPictureArrivesInChunksExactly) {
  // A picture of several chunks with a partial last one.
  std::vector<std::uint8_t> scripted(2 * kChunk + 12345);
  // The bytes count up from 7 and wrap from 255 to 0, so a byte lost or doubled at a chunk border
  // shifts all that follow and fails the comparison.
  std::iota(scripted.begin(), scripted.end(), std::uint8_t{7});
  for (std::uint16_t operation : {op::GetPartialObject, op::CanonGetPartialObjectEx}) {
    SCOPED_TRACE(operation);
    camera_->SetNextPicture(scripted);
    const std::uint32_t handle = Release();
    EXPECT_EQ(camera_->LastPicture(), scripted);
    EXPECT_EQ(Fetch(handle, operation), camera_->LastPicture());
  }
  // Reading at the end gives nothing; past the end is refused.
  const std::uint32_t handle = Release();
  const auto size = static_cast<std::uint32_t>(camera_->LastPicture().size());
  std::vector<std::uint8_t> data;
  // An offset equal to the size is still valid and delivers 0 bytes; one more is refused.
  const ptp::Result atEnd = RunIn(op::GetPartialObject, {handle, size, kChunk}, data);
  EXPECT_TRUE(atEnd.ok());
  EXPECT_EQ(atEnd.params, (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(RunIn(op::GetPartialObject, {handle, size + 1, kChunk}, data).code, rc::InvalidParameter);
  // Chunk positions end at 3, so 4 is refused although handle, offset and length are valid.
  EXPECT_EQ(RunIn(op::CanonGetPartialObjectEx, {handle, 0, kChunk, 4}, data).code, rc::InvalidParameter);
}

TEST_F(Capture, PictureHasTheSelectedSizeAndQuality) {
  struct Case {
    std::uint8_t imageSize;
    std::uint8_t quality;
    std::uint32_t width, height;
  };
  const Case cases[] = {{0, 3, 640, 480}, {3, 5, 200, 150}, {2, 2, 64, 48}};  // the SX100 IS: 5 3 2
  std::size_t normalBytes = 0, superfineBytes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imageSize);
    ASSERT_TRUE(SetProperty(prop::ImageSize, DataType::UInt8, c.imageSize).ok());
    ASSERT_TRUE(SetProperty(prop::Quality, DataType::UInt8, c.quality).ok());
    const std::uint32_t handle = Release();
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(RunIn(op::GetObjectInfo, {handle}, data).ok());
    const auto info = ptp::ParseObjectInfo(data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->format, ptp::kFormatExifJpeg);
    EXPECT_EQ(info->imageWidth, c.width);
    EXPECT_EQ(info->imageHeight, c.height);
    // Fetch loops until it has this many bytes, so the size must match the picture exactly.
    EXPECT_EQ(info->compressedSize, camera_->LastPicture().size());
    ASSERT_TRUE(RunIn(op::GetObject, {handle}, data).ok());
    EXPECT_EQ(data, camera_->LastPicture());
    // Decoding checks the real dimensions of the JPEG, which ObjectInfo alone could misstate.
    const auto decoded = DecodeJpeg(data);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
  }
  // The same scene at the same size: superfine takes more bytes than normal.
  ASSERT_TRUE(SetProperty(prop::ImageSize, DataType::UInt8, 1).ok());
  // Each quality is paired with a pointer to the variable that receives its byte count.
  for (auto [quality, bytes] :
       {std::pair{std::uint8_t{2}, &normalBytes}, std::pair{std::uint8_t{5}, &superfineBytes}}) {
    ASSERT_TRUE(SetProperty(prop::Quality, DataType::UInt8, quality).ok());
    // The handle is not needed, but Release returns only after the picture's events, so
    // LastPicture is then the new one.
    Release();
    *bytes = camera_->LastPicture().size();
  }
  EXPECT_LT(normalBytes, superfineBytes);
}

using SlowCapture = CameraTest;

TEST_F(SlowCapture, ReleasesWhileAPictureIsBeingMadeAreTakenInTurnOrAnswerBusy) {
  CameraSpec spec = SmallPictures();
  spec.releaseDelay = std::chrono::milliseconds(30);
  OpenCamera(spec);
  StartReleaseControl();
  camera_->SetNextPicture({1});
  ASSERT_TRUE(Run(op::CanonRelease).ok());
  // The first picture may still be in the making here. It has to keep the bytes scripted before
  // its own release, or the data read below would not be 1 and then 2.
  camera_->SetNextPicture({2});
  ASSERT_TRUE(Run(op::CanonRelease).ok());
  // Without busyWhileCapturing, property writes are accepted even while pictures are pending.
  EXPECT_TRUE(SetProperty(prop::Quality, DataType::UInt8, 5).ok());
  std::vector<std::uint32_t> handles;
  while (handles.size() < 2) {
    const auto event = NextEvent();
    ASSERT_TRUE(event);
    // Other events, such as CaptureComplete, come in between and are skipped; only transfer
    // requests carry a handle.
    if (event->code == ptp::ev::CanonRequestObjectTransfer) handles.push_back(event->params.at(0));
  }
  std::vector<std::uint8_t> data;
  for (std::uint8_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(RunIn(op::GetObject, {handles[i]}, data).ok());
    EXPECT_EQ(data, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(i + 1)}));
  }

  spec.releaseDelay = std::chrono::hours(1);  // never made during the test; unplugging ends the wait
  // With this set, both a second release and a property write answer DeviceBusy until the picture
  // is done.
  spec.busyWhileCapturing = true;
  OpenCamera(spec);
  StartReleaseControl();
  EXPECT_TRUE(Run(op::CanonRelease).ok());
  EXPECT_EQ(Run(op::CanonRelease).code, rc::DeviceBusy);
  EXPECT_EQ(SetProperty(prop::Quality, DataType::UInt8, 5).code, rc::DeviceBusy);
  // The refused write leaves the starting quality of 3 in place.
  EXPECT_EQ(camera_->PropertyValue(prop::Quality), 3);
  EXPECT_TRUE(camera_->LastPicture().empty());
}

TEST_F(Capture, OnlyTheLatestPicturesAreKept) {
  std::vector<std::uint32_t> handles;
  for (int i = 0; i < 6; ++i) {
    camera_->SetNextPicture({static_cast<std::uint8_t>(i)});
    handles.push_back(Release());
  }
  std::vector<std::uint8_t> data;
  // Six releases are enough to push out the oldest picture. The exact number kept is not fixed by
  // this test, only that the first is gone and the last is there.
  EXPECT_EQ(RunIn(op::GetObject, {handles.front()}, data).code, rc::InvalidObjectHandle);
  ASSERT_TRUE(RunIn(op::GetObject, {handles.back()}, data).ok());
  EXPECT_EQ(data, (std::vector<std::uint8_t>{5}));
  EXPECT_EQ(RunIn(op::GetObjectInfo, {0}, data).code, rc::InvalidObjectHandle);
}

TEST_F(Capture, PicturesKeptOnTheCameraStayOnTheCardUntilDeleted) {
  ASSERT_TRUE(SetProperty(prop::CaptureTransferMode, DataType::UInt16, 0x000A).ok());  // to the PC, and kept
  std::vector<std::uint32_t> kept;
  // As many pictures as in the test above, where the first was dropped; on the card all six must
  // survive.
  for (std::uint8_t i = 0; i < 6; ++i) {
    camera_->SetNextPicture({0xFF, 0xD8, i});
    kept.push_back(Release());
  }
  ASSERT_TRUE(SetProperty(prop::CaptureTransferMode, DataType::UInt16, 0x0002).ok());
  // Released after the mode has lost its 0x0008 bit, so this one is never listed or counted on the
  // card.
  const std::uint32_t forTheHost = Release();

  std::vector<std::uint8_t> data;
  ASSERT_TRUE(RunIn(op::GetStorageIds, {}, data).ok());
  // A PTP array in little-endian order: the count 1 in four bytes, then the single storage ID
  // 0x00010001.
  EXPECT_EQ(data, (std::vector<std::uint8_t>{1, 0, 0, 0, 0x01, 0x00, 0x01, 0x00}));
  ASSERT_TRUE(RunIn(op::GetStorageInfo, {ptp::kCardStorageId}, data).ok());
  ptp::ByteReader storage(data);
  std::uint16_t type = 0, filesystem = 0, access = 0;
  std::uint64_t capacity = 0, free = 0;
  // The fields follow one another without offsets, so the three 16-bit ones must be read to reach
  // the capacity at byte 6 and the free space at byte 14.
  storage.U16(type), storage.U16(filesystem), storage.U16(access), storage.U64(capacity), storage.U64(free);
  ASSERT_TRUE(storage.ok());
  // Six pictures of three bytes make 18; the seventh, for the host only, adds nothing.
  EXPECT_EQ(capacity - free, 6u * 3);  // only the kept pictures take room on the card
  EXPECT_EQ(Run(op::GetStorageInfo, {0x00020001}).code, rc::InvalidStorageId);

  // Listed with their ObjectInfo, the picture only for the host among none of them.
  EXPECT_EQ(Run(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, (std::vector<std::uint32_t>{6}));
  ASSERT_TRUE(RunIn(op::GetObjectHandles, {ptp::kCardStorageId, 0, 0}, data).ok());
  ptp::ByteReader handles(data);
  std::uint32_t count = 0;
  // The handle array starts with its count, which sizes the vector before the handles are read.
  handles.U32(count);
  std::vector<std::uint32_t> listed(count);
  for (auto& handle : listed) handles.U32(handle);
  // Compares order too: handles are listed in the order the pictures were taken.
  EXPECT_EQ(listed, kept);
  ASSERT_TRUE(RunIn(op::GetObjectInfo, {kept[0]}, data).ok());
  const auto info = ptp::ParseObjectInfo(data);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->storageId, ptp::kCardStorageId);
  EXPECT_EQ(info->format, ptp::kFormatExifJpeg);
  EXPECT_EQ(info->compressedSize, 3u);
  EXPECT_EQ(info->fileName, u"IMG_0001.JPG");
  ASSERT_TRUE(info->captureDate);
  EXPECT_EQ(info->captureDate->size(), 15u);  // YYYYMMDDThhmmss
  EXPECT_EQ(info->captureDate->at(8), u'T');

  // Deleted one by one, or all at once; the host's picture is not on the card and stays.
  EXPECT_TRUE(Run(op::DeleteObject, {kept[0]}).ok());
  EXPECT_EQ(RunIn(op::GetObject, {kept[0]}, data).code, rc::InvalidObjectHandle);
  // Deleting the same handle again is an error, not a silent success.
  EXPECT_EQ(Run(op::DeleteObject, {kept[0]}).code, rc::InvalidObjectHandle);
  EXPECT_EQ(Run(op::GetNumObjects, {ptp::kCardStorageId, 0, 0}).params, (std::vector<std::uint32_t>{5}));
  // 0xFFFFFFFF as the handle means all objects, here the five that are left.
  EXPECT_TRUE(Run(op::DeleteObject, {0xFFFFFFFF, 0}).ok());
  EXPECT_EQ(Run(op::GetNumObjects, {0xFFFFFFFF, 0, 0}).params, (std::vector<std::uint32_t>{0}));
  EXPECT_TRUE(RunIn(op::GetObject, {forTheHost}, data).ok());
}

TEST_F(SlowCapture, AFullCardRefusesTheRelease) {
  CameraSpec spec = SmallPictures();
  spec.cardCapacity = 16;
  spec.releaseDelay = std::chrono::milliseconds(1);
  OpenCamera(spec);
  StartReleaseControl();
  ASSERT_TRUE(SetProperty(prop::CaptureTransferMode, DataType::UInt16, 0x0008).ok());  // kept on the card
  // The picture is larger than the whole card. The release is still accepted because the card is
  // empty; it is the next one that finds it full.
  camera_->SetNextPicture(std::vector<std::uint8_t>(20, 0xAB));
  ASSERT_TRUE(Run(op::CanonRelease).ok());
  // Waits until the picture is stored. A second release sent earlier could still meet an empty
  // card.
  ASSERT_TRUE(NextEvent());
  EXPECT_EQ(Run(op::CanonRelease).code, rc::StoreFull);
  EXPECT_TRUE(Run(op::DeleteObject, {0xFFFFFFFF}).ok());
  // Deleting everything frees the room again, so the same release that was just refused is
  // accepted.
  EXPECT_TRUE(Run(op::CanonRelease).ok());
}

// Event routing (0xD045): 7 keeps events in the check-event queue (0x9013) only, every other value puts
// them there and on the interrupt endpoint; the queue keeps the newest.
TEST_F(Capture, EventRoutingFillsTheCheckEventQueueAndTheInterruptEndpoint) {
  // Each call takes one event off the queue, so a test can drain it and then expect nothing.
  const auto checkEvent = [&]() -> std::optional<ptp::Operation> {
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(RunIn(op::CanonCheckEvent, {}, data).ok());
    if (data.empty()) return std::nullopt;  // an empty data phase: nothing queued
    auto event = ptp::ParseOperation(data);
    EXPECT_TRUE(event && event->type == ptp::ContainerType::Event);
    return event;
  };
  // The SX100 IS starts with routing 2; release control's mode change went both ways (the fixture read it
  // from the interrupt endpoint).
  EXPECT_EQ(camera_->PropertyValue(prop::EventRouting), 2);
  // Reading an event from the interrupt endpoint does not remove its copy from the queue, so it is
  // still waiting here.
  EXPECT_EQ(checkEvent()->code, ptp::ev::StorageInfoChanged);
  EXPECT_FALSE(checkEvent());
  camera_->SendBatteryStatus(2);
  EXPECT_EQ(NextEvent()->code, ptp::ev::CanonBatteryStatus);
  const auto queued = checkEvent();
  ASSERT_TRUE(queued);
  EXPECT_EQ(queued->code, ptp::ev::CanonBatteryStatus);
  EXPECT_EQ(queued->params, (std::vector<std::uint32_t>{0, 0, 2}));

  ASSERT_TRUE(SetProperty(prop::EventRouting, DataType::UInt16, 7).ok());
  // Three more than the queue holds, so levels 1, 2 and 3 are pushed out by later ones.
  const std::uint32_t sent = kCheckEventQueueLimit + 3;
  for (std::uint32_t level = 1; level <= sent; ++level) camera_->SendBatteryStatus(level);
  EXPECT_FALSE(NextEvent(20ms));  // nothing went to the interrupt endpoint
  // Starts at sent - limit + 1, which is 4 whatever the limit, and expects the remaining levels
  // from oldest to newest.
  for (std::uint32_t level = sent - kCheckEventQueueLimit + 1; level <= sent; ++level) {
    const auto event = checkEvent();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->params, (std::vector<std::uint32_t>{0, 0, level}));
  }
  EXPECT_FALSE(checkEvent());
}

}  // namespace
}  // namespace vcam::test
