// Listing devices, camera objects and connections.

#include "ptp/codes.h"
#include "ptp/datasets.h"
#include "sdk_fixture.h"

namespace sdktest {
namespace {

using DeviceListTest = SdkTest;

// Drives the SDK's public calls against virtual cameras and checks both the returned code and the
// state the camera ends up in. A camera is attached, listed as a table, turned into an object
// handle by that table's internal name, then connected, used, disconnected and destroyed. The
// tests walk this order and also step out of it, since each state has its own refusal: not
// started, unknown handle, not connected, already connected. Answers injected into the camera show
// which codes pass through unchanged and which the SDK replaces.
TEST_F(DeviceListTest, ListsAttachedCamerasThroughTheSizeQuery) {
  std::uint32_t size = 0;
  EXPECT_TRUE(IsSizeAnswer(PR_GetDeviceList(&size, nullptr)));
  EXPECT_EQ(size, 4u);  // only the count: nothing attached

  const auto first = AttachSmall();
  const auto second = AttachSmall();
  ASSERT_TRUE(IsSizeAnswer(PR_GetDeviceList(&size, nullptr)));
  EXPECT_EQ(size, 4 + 2 * prDEVICE_INFO_TABLE_SIZE);

  // One byte less than the count and two tables need. With a real buffer the call is no size
  // query, so it must refuse and write the needed size back.
  std::vector<std::uint8_t> small(size - 1);
  std::uint32_t smallSize = size - 1;
  EXPECT_EQ(PR_GetDeviceList(&smallSize, small.data()), prERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(smallSize, size);

  // Tables come in the order of attachment. Both cameras are the same model, so the internal name
  // is what tells them apart.
  const auto tables = ListDevices();
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(std::u16string(tables[0].internalName), first->InternalName());
  EXPECT_EQ(std::u16string(tables[1].internalName), second->InternalName());
  EXPECT_NE(first->InternalName(), second->InternalName());
  EXPECT_EQ(std::u16string(tables[0].modelName), u"Canon PowerShot SX100 IS");
  EXPECT_EQ(std::uint32_t{tables[0].modelId}, 0x315Eu);  // packed field: read by value
  EXPECT_EQ(tables[0].portType, prPORT_TYPE_STI);
}

TEST_F(DeviceListTest, NothingWorksBeforeTheStartOrAfterTheFinish) {
  const auto camera = AttachSmall();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  // The object is still connected here: finishing needs no disconnect or destroy first.
  ASSERT_EQ(PR_FinishSDK(), prOK);
  EXPECT_FALSE(camera->SessionOpen());  // finishing tore the connection down

  std::uint32_t size = 0;
  EXPECT_EQ(PR_GetDeviceList(&size, nullptr), prERR_NOT_STARTED);
  EXPECT_EQ(PR_ConnectCamera(handle), prERR_NOT_STARTED);
  const auto table = prDeviceInfoTable{};
  prHandle other = 0;
  // The table is checked before the started state: an empty name is an invalid parameter even
  // while the SDK is stopped.
  EXPECT_EQ(PR_CreateCameraObject(&table, &other), prERR_INVALID_PARAMETER);  // empty name
  // Started again so that the old handle itself is judged; while stopped, the call would answer
  // prERR_NOT_STARTED whatever the handle.
  ASSERT_EQ(PR_StartSDK(), prOK);
  EXPECT_EQ(PR_ConnectCamera(handle), prERR_INVALID_HANDLE);  // handles do not survive a restart
}

// Three refusals in turn: no table, a name that fills its array without a terminator, and a
// well-formed name that no attached camera has. Only the last gets as far as a device lookup.
TEST_F(DeviceListTest, CreatingAnObjectChecksTheTable) {
  prDeviceInfoTable table{};
  prHandle handle = 0;
  EXPECT_EQ(PR_CreateCameraObject(nullptr, &handle), prERR_INVALID_PARAMETER);
  std::fill(std::begin(table.internalName), std::end(table.internalName), u'x');  // no terminator
  EXPECT_EQ(PR_CreateCameraObject(&table, &handle), prERR_INVALID_PARAMETER);
  std::u16string(u"virtual:nobody").copy(table.internalName, 14);
  // copy() writes the 14 characters at indexes 0 to 13 and no terminator, and the rest of the
  // array still holds 'x', so the zero at index 14 is what ends the name.
  table.internalName[14] = 0;
  EXPECT_EQ(PR_CreateCameraObject(&table, &handle), prERR_DEVICE_NOT_FOUND);
  EXPECT_EQ(handle, 0u);
}

// Calls each function with a handle that was never given out. The other arguments are filled in so
// that the handle is the reason for the refusal, and the name beside each result tells which
// function failed.
TEST_F(DeviceListTest, EveryCameraFunctionRefusesAnUnknownHandle) {
  const prHandle bad = 0xBAD;
  std::uint32_t size = 16;
  std::uint8_t buffer[16] = {};
  // clang-format off
  const std::vector<std::pair<const char*, prResponse>> results = {
      {"DestroyCameraObject", PR_DestroyCameraObject(bad)},
      {"ConnectCamera", PR_ConnectCamera(bad)},
      {"DisconnectCamera", PR_DisconnectCamera(bad)},
      {"GetDeviceInfo", PR_GetDeviceInfo(bad, &size, buffer)},
      {"SetEventCallBack", PR_SetEventCallBack(bad, buffer, EventRecorder::Callback)},
      {"ClearEventCallBack", PR_ClearEventCallBack(bad)},
      {"InitiateReleaseControl", PR_InitiateReleaseControl(bad)},
      {"TerminateReleaseControl", PR_TerminateReleaseControl(bad)},
      {"RC_Release", PR_RC_Release(bad)},
      {"RC_DoAeAfAwb", PR_RC_DoAeAfAwb(bad, prAE)},
      {"RC_StartViewFinder", PR_RC_StartViewFinder(bad, buffer, [](prHandle, prContext, std::uint32_t, void*) {
         return prResponse{0};
       })},
      {"RC_TermViewFinder", PR_RC_TermViewFinder(bad)},
      {"GetDevicePropDesc", PR_GetDevicePropDesc(bad, ptp::prop::ZoomPosition, &size, buffer)},
      {"GetDevicePropValue", PR_GetDevicePropValue(bad, ptp::prop::ZoomPosition, &size, buffer)},
      {"SetDevicePropValue", PR_SetDevicePropValue(bad, ptp::prop::ZoomPosition, 2, buffer)},
      {"RC_GetChangedReleaseParamesList", PR_RC_GetChangedReleaseParamesList(bad, &size, buffer)},
      {"RC_GetReleasedData", PR_RC_GetReleasedData(bad, 1, prEVENT_FULL_VIEW_RELEASED, 4096, buffer,
                                                   [](prHandle, prObjectHandle, prContext, prProgress*) {
                                                     // A callback has to be passed, because a null one is
                                                     // refused as an invalid parameter.
                                                     return prResponse{0};
                                                   })},
  };
  // clang-format on
  for (const auto& [name, result] : results) EXPECT_EQ(result, prERR_INVALID_HANDLE) << name;
}

TEST_F(DeviceListTest, ConnectOpensASessionAndDeliversTheDeviceInfo) {
  const auto camera = AttachSmall();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(camera->SessionOpen());
  EXPECT_EQ(PR_ConnectCamera(handle), prERR_ALREADY_CONNECTED);

  std::vector<std::uint8_t> dataset;
  // The lambda fixes the handle and leaves size and buffer to FetchBytes.
  ASSERT_EQ(FetchBytes([&](std::uint32_t* s, void* b) { return PR_GetDeviceInfo(handle, s, b); }, dataset), prOK);
  const auto info = ptp::ParseDeviceInfo(dataset);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->vendorExtensionId, 6u);
  EXPECT_EQ(info->manufacturer, u"Canon Inc.");
  EXPECT_TRUE(info->Supports(ptp::op::CanonInitiateReleaseControl));
  EXPECT_TRUE(info->Supports(ptp::op::CanonRelease));

  EXPECT_EQ(PR_DisconnectCamera(handle), prOK);
  EXPECT_FALSE(camera->SessionOpen());
  EXPECT_EQ(PR_DisconnectCamera(handle), prERR_NOT_CONNECTED);
  std::uint32_t size = 0;
  // The connection is checked before the size query is answered, so even asking for the size
  // fails.
  EXPECT_EQ(PR_GetDeviceInfo(handle, &size, nullptr), prERR_NOT_CONNECTED);
  EXPECT_EQ(PR_ConnectCamera(handle), prOK);  // a disconnected object connects again
  // Destroyed while connected: this closes the session by itself and ends the handle, so a second
  // destroy finds nothing.
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
  EXPECT_FALSE(camera->SessionOpen());
  EXPECT_EQ(PR_DestroyCameraObject(handle), prERR_INVALID_HANDLE);
}

TEST_F(DeviceListTest, ConnectFailuresAreReportedWithTheCameraCode) {
  const auto camera = AttachSmall();
  const auto table = TableOf(*camera);
  prHandle handle = 0;
  ASSERT_EQ(PR_CreateCameraObject(&table, &handle), prOK);

  // Response code 0, which no response has, passed on would read as prOK: a malformed answer.
  const struct {
    // What the camera answers to OpenSession, and what PR_ConnectCamera must return for it:
    // GeneralError passes through unchanged, 0 becomes prERR_PROTOCOL.
    std::uint16_t answer;
    prResponse reported;
  } refusals[] = {{ptp::rc::GeneralError, ptp::rc::GeneralError}, {0, prERR_PROTOCOL}};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.answer);
    camera->InjectResponse(ptp::op::OpenSession, refusal.answer);
    EXPECT_EQ(PR_ConnectCamera(handle), refusal.reported);
    // A failed connect leaves the object valid but unconnected, so a camera call reports that and
    // not a bad handle.
    EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAF), prERR_NOT_CONNECTED);
    EXPECT_EQ(PR_ConnectCamera(handle), prOK);  // the next try connects
    // The next pass must begin unconnected, or its connect would answer prERR_ALREADY_CONNECTED
    // before the injected answer is met.
    ASSERT_EQ(PR_DisconnectCamera(handle), prOK);
  }
  ASSERT_EQ(PR_ConnectCamera(handle), prOK);

  // A camera unplugged while its object exists: the object's calls fail, never hang.
  ASSERT_EQ(PR_DisconnectCamera(handle), prOK);
  camera->Unplug();
  // The object outlives its device: connecting looks the camera up again and misses it, while the
  // handle can still be destroyed.
  EXPECT_EQ(PR_ConnectCamera(handle), prERR_DEVICE_NOT_FOUND);
  EXPECT_EQ(PR_DestroyCameraObject(handle), prOK);
}

TEST_F(DeviceListTest, ReleaseControlAndAeAfAwbReachTheCamera) {
  const auto camera = AttachSmall();
  const prHandle handle = Connect(*camera);
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(PR_InitiateReleaseControl(handle), prOK);
  EXPECT_TRUE(camera->ReleaseControlActive());
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAE | prAF | prAWB), prOK);
  // Three flags in one call make one camera operation, not three.
  EXPECT_EQ(camera->OperationCount(ptp::op::CanonDoAeAfAwb), 1);

  camera->InjectResponse(ptp::op::CanonDoAeAfAwb, ptp::rc::CanonOperationRefused);
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAF), ptp::rc::CanonOperationRefused);
  // As with connecting, a zero response must not be taken for prOK.
  camera->InjectResponse(ptp::op::CanonDoAeAfAwb, 0);
  EXPECT_EQ(PR_RC_DoAeAfAwb(handle, prAF), prERR_PROTOCOL);
  camera->InjectResponse(ptp::op::CanonTerminateReleaseControl, ptp::rc::DeviceBusy);
  EXPECT_EQ(PR_TerminateReleaseControl(handle), ptp::rc::DeviceBusy);
  // The refused attempt left release control on as far as the SDK is concerned, so the same call
  // can be repeated and this time ends it.
  EXPECT_EQ(PR_TerminateReleaseControl(handle), prOK);
  EXPECT_FALSE(camera->ReleaseControlActive());
}

}  // namespace
}  // namespace sdktest
