// lum-usb-camera: runs a program beside emulated cameras on USB.
//
//   lum-usb-camera [-n N] [--model INDEX|standard|--no-remote-control] [--control SOCKET] -- COMMAND [ARGS...]
//   lum-usb-camera --control SOCKET REQUEST...
//
// The first form makes a umockdev testbed with N cameras (the PowerShot models in turn, or the given one:
// an index into them, or "standard" for the camera of standard PTP capture, the Nikon Coolpix 3700), starts
// COMMAND with umockdev's preload library so that it finds them as USB devices (LUM, a test program, any
// libusb program), serves requests on the control socket while it runs, and ends with its exit status.
// The control socket's path is in LUM_USB_CAMERA_CONTROL for COMMAND and its children.
//
// The second form sends one request and prints the answer. Requests (one line, answered with one line
// starting "ok" or "error"):
//   list                      the plugged cameras: port, device node, internal name, model
//   plug [MODEL]              plugs one more camera (MODEL: an index into the models, "later" or "standard")
//   unplug PORT               pulls the camera's cable
//   replug PORT               pulls the cable and plugs the same camera (same model and serial) again
//   stall PORT ENDPOINT       the next transfer on the endpoint (hex, e.g. 81) stalls
//   hold PORT on|off          another program holds the camera's interface
//   freeze PORT on|off        the camera stops answering (and answers again), staying on the bus
//   cut PORT BYTES            the camera's next data phase breaks off after BYTES and it drops off the bus
//   fault PORT OP unplug|freeze|stall|short|overlong [BYTES [N]]
//                             once the camera has received operation OP (hex, e.g. 901A) for the N-th time
//                             (1 when not given) and sent BYTES more to the host (0 when not given), it drops
//                             off the bus, stops answering, stalls its bulk-in pipe, or ends its next
//                             transfer early or sends junk after it
//   shutdown PORT             the camera ends the connection (event 0xD001)
//   battery PORT LEVEL        the camera reports its battery level (event 0xC00A)
//   picture PORT FILE         writes the camera's latest picture into FILE, a new file (answer: ok BYTES)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/worker_thread.h"
#include "usb/emulator/emulated_camera.h"
#include "usb/emulator/usb_testbed.h"

extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: lum-usb-camera [-n N] [--model INDEX|standard|--no-remote-control] [--control SOCKET] -- COMMAND "
    "[ARGS...]\n"
    "       lum-usb-camera --control SOCKET REQUEST...\n";

std::atomic<pid_t> child{0};

void Forward(int signal) {
  if (const pid_t pid = child.load(); pid > 0) ::kill(pid, signal);
}

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

bool ParseNumber(const std::string& text, long& value, int base = 10) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, base);
  return errno == 0 && end != nullptr && *end == '\0';
}

std::optional<vcam::CameraSpec> ModelByName(const std::string& name) {
  if (name == "later") return vcam::ModelWithoutRemoteControl();
  if (name == "standard") return vcam::StandardPtpSpec();
  const auto models = vcam::ModelSpecs();
  long index = 0;
  if (!ParseNumber(name, index) || index < 0 || index >= static_cast<long>(models.size())) return std::nullopt;
  return models[static_cast<std::size_t>(index)];
}

// A new file only: an existing file or link at `path` is left alone.
std::string WritePicture(const std::vector<std::uint8_t>& picture, const std::string& path) {
  if (picture.empty()) return "error the camera has taken no picture";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (file < 0) return "error cannot make " + path + ": " + std::generic_category().message(errno);
  std::size_t written = 0;
  while (written < picture.size()) {
    const ssize_t count = ::write(file, picture.data() + written, picture.size() - written);
    if (count <= 0) break;
    written += static_cast<std::size_t>(count);
  }
  const bool closed = ::close(file) == 0;
  if (written != picture.size() || !closed) return "error cannot write " + path;
  return "ok " + std::to_string(written);
}

class Controller {
 public:
  explicit Controller(std::shared_ptr<usbemu::UsbTestbed> testbed) : testbed_(std::move(testbed)) {}

  std::string Plug(const vcam::CameraSpec& spec) {
    std::string error;
    const auto camera = testbed_->Plug(spec, error);
    if (!camera) return "error " + error;
    specs_[camera->Port()] = camera->Spec();
    return "ok " + std::to_string(camera->Port());
  }

  std::string Handle(const std::string& line) {
    std::istringstream words(line);
    std::string request, first, second, third, fourth, fifth;
    words >> request >> first >> second >> third >> fourth >> fifth;
    if (request == "list") {
      std::string answer = "ok";
      for (const auto& camera : testbed_->Cameras()) {
        answer += " " + std::to_string(camera->Port()) + "," + camera->DeviceNode() + "," +
                  Narrow(camera->InternalName()) + "," + Narrow(camera->Spec().model);
      }
      return answer;
    }
    if (request == "plug") {
      const auto spec = first.empty() ? std::optional(NextModel()) : ModelByName(first);
      return spec ? Plug(*spec) : "error unknown model " + first;
    }
    long port = 0;
    if (!ParseNumber(first, port)) return "error " + std::string(request.empty() ? "empty request" : "no port given");
    std::shared_ptr<usbemu::EmulatedCamera> camera;
    for (const auto& plugged : testbed_->Cameras()) {
      if (plugged->Port() == port) camera = plugged;
    }
    if (request == "replug") {
      const auto spec = specs_.find(static_cast<int>(port));
      if (spec == specs_.end()) return "error no camera was plugged into port " + first;
      if (camera) testbed_->Unplug(*camera);
      return Plug(spec->second);
    }
    if (!camera) return "error no camera in port " + first;
    long value = 0;
    if (request == "unplug") {
      testbed_->Unplug(*camera);
    } else if (request == "stall" && ParseNumber(second, value, 16) && value > 0 && value < 256) {
      camera->StallNext(static_cast<std::uint8_t>(value));
    } else if (request == "hold" && (second == "on" || second == "off")) {
      camera->SetHeldElsewhere(second == "on");
    } else if (request == "freeze" && (second == "on" || second == "off")) {
      camera->Freeze(second == "on");
    } else if (request == "cut" && ParseNumber(second, value) && value >= 0) {
      camera->CutLinkAfter(static_cast<std::size_t>(value));
    } else if (request == "fault" && ParseNumber(second, value, 16) && value > 0 && value <= 0xFFFF) {
      using Fault = usbemu::EmulatedCamera::Fault;
      const std::map<std::string, Fault> faults = {{"unplug", Fault::Unplug},
                                                   {"freeze", Fault::Freeze},
                                                   {"stall", Fault::Stall},
                                                   {"short", Fault::Short},
                                                   {"overlong", Fault::Overlong}};
      long bytes = 0, occurrence = 1;
      const auto fault = faults.find(third);
      if (fault == faults.end() || (!fourth.empty() && (!ParseNumber(fourth, bytes) || bytes < 0)) ||
          (!fifth.empty() && (!ParseNumber(fifth, occurrence) || occurrence < 1)))
        return "error bad request: " + line;
      camera->FaultAt(static_cast<std::uint16_t>(value), fault->second, static_cast<std::size_t>(bytes),
                      static_cast<std::size_t>(occurrence));
    } else if (request == "shutdown") {
      camera->SendShutdown();
    } else if (request == "battery" && ParseNumber(second, value) && value >= 0) {
      camera->SendBatteryStatus(static_cast<std::uint32_t>(value));
    } else if (request == "picture" && !second.empty()) {
      return WritePicture(camera->LastPicture(), second);
    } else {
      return "error bad request: " + line;
    }
    return "ok";
  }

  vcam::CameraSpec NextModel() {
    const auto models = vcam::ModelSpecs();
    return models[plugged_++ % models.size()];
  }

 private:
  std::shared_ptr<usbemu::UsbTestbed> testbed_;
  std::map<int, vcam::CameraSpec> specs_;  // by port, to plug the same camera again
  std::size_t plugged_ = 0;
};

sockaddr_un Address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}

// Serves one request per connection until `stop` is set.
void Serve(int listener, Controller& controller, const std::atomic<bool>& stop) {
  while (!stop) {
    pollfd wait{listener, POLLIN, 0};
    if (::poll(&wait, 1, 200) <= 0) continue;
    const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string line;
    char byte = 0;
    while (line.size() < 4096 && ::read(connection, &byte, 1) == 1 && byte != '\n') line += byte;
    const std::string answer = controller.Handle(line) + "\n";
    if (::write(connection, answer.data(), answer.size()) < 0) {
      // the asking program went away: nothing to tell it
    }
    ::close(connection);
  }
}

int Request(const std::string& path, const std::string& request) {
  const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = Address(path);
  if (connection < 0 || ::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::fprintf(stderr, "lum-usb-camera: cannot reach %s: %s\n", path.c_str(), std::strerror(errno));
    return 2;
  }
  const std::string line = request + "\n";
  if (::write(connection, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
  std::string answer;
  char byte = 0;
  while (::read(connection, &byte, 1) == 1 && byte != '\n') answer += byte;
  ::close(connection);
  std::printf("%s\n", answer.c_str());
  return answer.rfind("ok", 0) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1;
  std::optional<vcam::CameraSpec> model;
  std::string control;
  int command = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--") {
      command = i + 1;
      break;
    } else if (arg == "-n" && hasValue && ParseNumber(argv[i + 1], count) && count >= 0 && count <= 15) {
      ++i;
    } else if (arg == "--model" && hasValue && (model = ModelByName(argv[i + 1]))) {
      ++i;
    } else if (arg == "--no-remote-control") {
      model = vcam::ModelWithoutRemoteControl();
    } else if (arg == "--control" && hasValue) {
      control = argv[++i];
    } else if (!control.empty() && arg[0] != '-') {
      std::string request;
      for (int j = i; j < argc; ++j) request += (j > i ? " " : "") + std::string(argv[j]);
      return Request(control, request);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (command < 0 || command >= argc) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // The emulator needs umockdev's preload itself: the hot plug uevents it sends name devices in the
  // testbed's /sys.
  usbemu::RestartWithPreload(argv);
  std::string error;
  auto testbed = usbemu::UsbTestbed::Create(error);
  if (!testbed) {
    std::fprintf(stderr, "lum-usb-camera: %s\n", error.c_str());
    return 2;
  }
  Controller controller(testbed);
  for (long i = 0; i < count; ++i) {
    const std::string plugged = controller.Plug(model ? *model : controller.NextModel());
    if (plugged.rfind("ok", 0) != 0) {
      std::fprintf(stderr, "lum-usb-camera: %s\n", plugged.c_str());
      return 2;
    }
  }

  if (control.empty()) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    control = std::string(runtime != nullptr && *runtime != '\0' ? runtime : "/tmp") + "/lum-usb-camera-" +
              std::to_string(::getpid()) + ".sock";
  }
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = Address(control);
  ::unlink(control.c_str());
  if (listener < 0 || ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0) {
    std::fprintf(stderr, "lum-usb-camera: cannot listen on %s: %s\n", control.c_str(), std::strerror(errno));
    return 2;
  }
  std::atomic<bool> stop{false};
  // The control socket's server only answers its clients: a plain join.
  platform::WorkerThread server(platform::WorkerThread::JoinMode::kPlain);
  if (!server.Start([&] { Serve(listener, controller, stop); })) {
    std::fprintf(stderr, "lum-usb-camera: cannot start the control server\n");
    ::close(listener);
    ::unlink(control.c_str());
    return 2;
  }

  // The program runs with the preload this program runs with; UMOCKDEV_DIR is set in this process's
  // environment by the testbed and passes on.
  ::setenv("LUM_USB_CAMERA_CONTROL", control.c_str(), 1);
  ::unsetenv("LUM_USB");
  struct sigaction forward {};
  forward.sa_handler = Forward;
  ::sigaction(SIGINT, &forward, nullptr);
  ::sigaction(SIGTERM, &forward, nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, argv[command], nullptr, nullptr, argv + command, environ);
  int status = 0;
  if (spawned != 0) {
    std::fprintf(stderr, "lum-usb-camera: cannot start %s: %s\n", argv[command], std::strerror(spawned));
    status = 127 << 8;
  } else {
    child = pid;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    child = 0;
  }
  stop = true;
  server.Join();
  ::close(listener);
  ::unlink(control.c_str());
  testbed.reset();
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
