// The SDK's demo: lists the attached cameras (a virtual one when none is set up), connects the first,
// takes over its release control and takes one picture into a file.
//
//   lum-sdk-demo [picture.jpg]      (lum-demo.jpg when not given)
//   lum-sdk-demo --help

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/mutex.h"
#include "prsdk/prsdk.h"
#include "ptp/codes.h"

namespace {

// Hands the picture's handle from the event thread to main; 0 means none has arrived yet.
struct Released {
  platform::Mutex mutex;
  platform::CondVar arrived;
  prObjectHandle object LUM_GUARDED_BY(mutex) = 0;
};

// Runs on the camera's event thread with main's Released as context; other events are answered
// with 0 and leave it untouched.
prResponse OnEvent(prHandle, prContext context, void* record) {
  if (context == nullptr || record == nullptr) return 0x21;
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  // The record is read byte by byte, low byte first: 0x08 at byte 6 and 0xC0 at byte 7 give
  // 0xC008.
  const std::uint16_t code = static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8);
  if (code != prEVENT_FULL_VIEW_RELEASED) return 0;
  auto& released = *static_cast<Released*>(context);
  platform::MutexLock lock(released.mutex);
  // Stored under the lock and before the notification, so the woken waiter sees the new handle.
  released.object = static_cast<prObjectHandle>(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24);
  released.arrived.NotifyAll();
  return 0;
}

// Runs on main's own thread inside PR_RC_GetReleasedData, so the file needs no lock.
prResponse OnData(prHandle, prObjectHandle, prContext context, prProgress* progress) {
  if (context == nullptr || progress == nullptr) return 0x21;
  auto& file = *static_cast<std::ofstream*>(context);
  if (progress->message == prPROGRESS_DATA && progress->data != nullptr) {
    file.seekp(progress->offset);
    file.write(reinterpret_cast<const char*>(progress->data), progress->length);
    std::printf("  %3u %%\r", progress->percent);
    std::fflush(stdout);
  }
  // A failed seek or write leaves the stream false, and the nonzero answer ends the transfer
  // early.
  return file ? 0 : 8;
}

constexpr const char* kUsage =
    "usage: lum-sdk-demo [PICTURE]\n"
    "Lists the cameras (one virtual camera when LUM_VIRTUAL_CAMERAS is not set), connects the first, takes\n"
    "one picture and saves it as PICTURE (lum-demo.jpg when not given).\n"
    "  -h, --help  print this text\n";

struct CommandLine {
  std::string target = "lum-demo.jpg";
  bool help = false;
  std::string error;  // empty when the command line was understood
};

// One optional file name; "--" ends the options, so a file named like an option can still be given.
CommandLine ParseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool optionsEnded = false;
  int files = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (argument == "--help" || argument == "-h")) {
      // Parsing goes on after the help option, so a later mistake still fills error, which main
      // tests first.
      line.help = true;
    } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      // A lone "-" is too short to get here and counts as a file name.
      line.error = "unknown option: " + argument;
      return line;
    } else if (++files > 1) {
      line.error = "more than one file name: " + argument;
      return line;
    } else {
      line.target = argument;
    }
  }
  return line;
}

// Finishing the SDK tears down any camera left, so main can leave from any step with one return,
// while its released is still alive for late events.
int Fail(const char* step, prResponse result) {
  std::fprintf(stderr, "%s failed: 0x%x\n", step, result);
  PR_FinishSDK();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "lum-sdk-demo: %s\n%s", line.error.c_str(), kUsage);
    return 2;
  }
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  const std::string& target = line.target;
  // Must come before PR_StartSDK, since the variable is read during the first start. A value
  // already set is kept.
  if (std::getenv("LUM_VIRTUAL_CAMERAS") == nullptr) setenv("LUM_VIRTUAL_CAMERAS", "1", 0);
  PR_StartSDK();

  std::uint32_t size = 0;
  // The size query must answer with all bits of 0x63 set; anything else, prOK included, counts as
  // a failure here.
  if (const auto r = PR_GetDeviceList(&size, nullptr); (r & prSIZE_QUERY_MASK) != prSIZE_QUERY_MASK) {
    return Fail("Listing cameras", r);
  }
  std::vector<std::uint8_t> list(size);
  if (const auto r = PR_GetDeviceList(&size, list.data()); r != prOK) return Fail("Listing cameras", r);
  const std::uint32_t count = list[0] | list[1] << 8 | list[2] << 16 | static_cast<std::uint32_t>(list[3]) << 24;
  std::printf("%u camera(s):\n", count);
  std::vector<prDeviceInfoTable> tables(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Record i starts at 4 + i * 1106, so the second one is at byte 1110.
    std::memcpy(&tables[i], list.data() + 4 + i * sizeof(prDeviceInfoTable), sizeof(prDeviceInfoTable));
    std::printf("  %s  (%s)\n", platform::Utf16ToUtf8(tables[i].modelName).c_str(),
                platform::Utf16ToUtf8(tables[i].internalName).c_str());
  }
  if (count == 0) return Fail("Finding a camera", prERR_DEVICE_NOT_FOUND);

  prHandle camera = 0;
  Released released;
  if (const auto r = PR_CreateCameraObject(&tables[0], &camera); r != prOK) return Fail("Creating", r);
  if (const auto r = PR_ConnectCamera(camera); r != prOK) return Fail("Connecting", r);
  if (const auto r = PR_InitiateReleaseControl(camera); r != prOK) return Fail("Release control", r);
  // Set before the release, so that the event for the picture can't arrive unheard.
  if (const auto r = PR_SetEventCallBack(camera, &released, OnEvent); r != prOK) return Fail("Events", r);
  const std::uint16_t transferMode = 0x0002;
  if (const auto r = PR_SetDevicePropValue(camera, ptp::prop::CaptureTransferMode, 2, &transferMode); r != prOK) {
    return Fail("Transfer mode", r);
  }
  if (const auto r = PR_RC_Release(camera); r != prOK) return Fail("Release", r);

  prObjectHandle object = 0;
  {
    platform::MutexLock lock(released.mutex);
    // The predicate also covers an event that came before the wait began; after ten seconds
    // without one, object stays 0.
    released.arrived.WaitFor(released.mutex, std::chrono::seconds(10),
                             [&]() LUM_REQUIRES(released.mutex) { return released.object != 0; });
    object = released.object;
  }
  if (object == 0) return Fail("Waiting for the picture", prERR_TIMEOUT);

  std::ofstream file(target, std::ios::binary | std::ios::trunc);
  if (!file) return Fail(("Creating " + target).c_str(), prERR_IO);
  if (const auto r = PR_RC_GetReleasedData(camera, object, prEVENT_FULL_VIEW_RELEASED, 0x100000, &file, OnData);
      r != prOK) {
    return Fail("Transferring the picture", r);
  }
  // Closing writes out what is still buffered, so a full disk may only show up in the test after
  // it.
  file.close();
  if (!file) return Fail(("Writing " + target).c_str(), prERR_IO);
  std::printf("Picture saved: %s\n", target.c_str());

  // Clearing first waits for a running callback, after which released is no longer touched; the
  // rest undoes the setup in reverse order.
  PR_ClearEventCallBack(camera);
  PR_TerminateReleaseControl(camera);
  PR_DisconnectCamera(camera);
  PR_DestroyCameraObject(camera);
  PR_FinishSDK();
  return 0;
}
