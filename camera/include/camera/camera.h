#pragma once
// The camera library: the list of attached PowerShot cameras and the control of one camera.
//
// The library's own types live in namespace camera; these two exported classes stay at global scope.
// Everything is called on the program's user-interface thread. Texts cross as wide strings (paths) and
// UTF-16 (camera names); windows and controls cross as platform window handles; the camera state crosses
// as bytes in a buffer the caller owns.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_types.h"

#define CAMERA_API __attribute__((visibility("default")))

namespace camera {
class CameraConnection;
class DeviceList;
}  // namespace camera

class CAMERA_API CamCtrl {
 public:
  ~CamCtrl();
  CamCtrl(const CamCtrl&) = delete;
  CamCtrl& operator=(const CamCtrl&) = delete;

  bool Connect(HWND messageWindow);
  bool Disconnect();
  // Why the latest Connect failed (0 when it did not): the result code the log shows for the failed step,
  // among them the three below, and what the SDK names for the user to act on (the device node of a USB
  // camera it could not open; empty when there is nothing to name). The program turns them into the text
  // it shows.
  std::uint32_t ConnectFailure() const;
  const char16_t* ConnectFailureDetail() const;
  static constexpr std::uint32_t kNoPermission = 0x01000013;     // on the camera's device node
  static constexpr std::uint32_t kHeldElsewhere = 0x01000014;    // another program holds the camera
  static constexpr std::uint32_t kNoRemoteControl = 0x01000011;  // the camera lacks release control
  // The code of the latest failure the library reported for this camera (the log has its text):
  // kNotSupported when the camera lacks what was asked of it (a live image, the automatic adjustments).
  std::uint32_t LastFailure() const;
  static constexpr std::uint32_t kNotSupported = 0x01000011;
  // Asks the camera for its device information: whether it answers now (every camera does, whatever it
  // offers).
  bool Responds();
  bool IsValid() const;
  // The model name and the device's internal name from the device table (UTF-16, zero-terminated);
  // valid as long as the camera. Null when the camera has no device table.
  const char16_t* Name();
  const char16_t* InternalName();
  // Which camera this is, whatever port it is plugged into: its model and serial number (its USB port
  // where it gives no serial number). The same camera plugged in again has the same identity.
  std::u16string Identity();
  bool DoAeAfAwb(std::uint32_t flags);
  bool PrintFullInfo(const wchar_t* path);

  bool StartPreview(HWND window);
  bool StopPreview();
  bool Snapshoot(const wchar_t* fileName, HWND progressWindow, std::uint32_t transferSize);
  // Copies the captured file to `target`, converting it to BMP when the target's name ends in "bmp".
  // On failure errno tells why (EBADMSG: the source is no picture that can be converted).
  static bool MoveFileW(const wchar_t* target, const wchar_t* source);

  // A control is bound to a camera setting (catalog/settings.h) through any of its codes: to `propertyCode`
  // when the camera describes it (its device information lists it), else to the code of the same setting
  // that the camera describes (a standard camera's 0x500F for a PowerShot's ISO 0xD01C), else to
  // `propertyCode`, which fails as for any property the camera lacks. Each item and slider position shows
  // the value's name from the property definitions, else the value told by its meaning ("f/2.8", "1/250").
  bool BindToComboBox(std::uint16_t propertyCode, HWND combo);
  bool BindToSlider(std::uint16_t propertyCode, HWND slider);
  // Binds again after the property definitions changed (the definitions editor): a control already bound
  // to the property is described again and refilled with the names the definitions give now, and its
  // binding stays the one that writes and stores its value; a control not bound yet is bound as by
  // BindToComboBox / BindToSlider. True when the control is bound and filled.
  bool RebindToComboBox(std::uint16_t propertyCode, HWND combo);
  bool RebindToSlider(std::uint16_t propertyCode, HWND slider);
  bool CorrectProperty(HWND control);
  bool SaveState(std::uint8_t* data, std::uint32_t& size);
  bool LoadState(const std::uint8_t* data, std::uint32_t size);

  // Camera properties for a program without controls (the command line). A value as the camera holds
  // it: its number (read by the property's type; 0 for a string), its text as the device report writes it
  // ("0x%x" of the number, or the string up to its terminating zero), the name the property definitions
  // give it (empty: none) and what a bound control shows for it: that name, else the value told by its
  // meaning ("1/30", "f/2.8", "ISO 400", "шаг зума 5").
  struct PropertyValueText {
    std::int32_t number = 0;
    std::u16string text;
    std::u16string name;
    std::u16string shown;
  };
  // A property as a bound control offers it: the definitions' name of the property, the current value,
  // and either the values the camera offers that the definitions name (in the camera's order) or, for a
  // range, its minimum, maximum and step.
  struct PropertyText {
    std::u16string name;
    PropertyValueText current;
    bool range = false;
    std::vector<PropertyValueText> values;  // a range: minimum, maximum, step
    // False when the camera only reports the value: in its current mode it takes none.
    bool settable = true;
  };
  // The codes the property definitions name, ascending (the definitions are loaded on the first call).
  static std::vector<std::uint16_t> DefinedProperties();
  // False when the camera is not connected, the definitions do not name the property or the camera does
  // not describe it.
  bool DescribeProperty(std::uint16_t propertyCode, PropertyText& property);
  // Writes one of the values DescribeProperty offers (a step of a range) to the camera; false for any
  // other number, and when the camera refuses it. Controls bound to the property follow the new value.
  bool SetProperty(std::uint16_t propertyCode, std::int32_t number);
  // An amount of the property `propertyCode` in its units, told by the property's meaning as a bound control
  // tells a value the definitions give no name ("1/250", "f/5.6", "ISO 200", "+1/3 EV"), for a program that
  // shows what a picture's data says in the words of its settings. A fraction of a unit is kept where the
  // meaning shows it: a picture's exposure time of 1/4000 s is 2.5 of the standard Tv's 0.1 ms. Empty for an
  // amount that is no number.
  static std::u16string TellByMeaning(std::uint16_t propertyCode, double amount);

  // Loads the property definitions once (as every camera does) and shows their editor modally: a Qt dialog
  // over the program's windows, which the library loads on this first call. When the editor cannot be
  // shown (no display, its library missing) the reason goes to the log and the call returns.
  static void CallDialogProperties();

 private:
  friend class camera::DeviceList;
  CamCtrl();
  camera::CameraConnection& connection() { return *connection_; }

  std::unique_ptr<camera::CameraConnection> connection_;
};

class CAMERA_API ListDevices {
 public:
  // Opens the log when logFileName is not null, starts the camera SDK. The list is empty until Refresh.
  explicit ListDevices(const wchar_t* logFileName = nullptr, std::uint64_t logHalfSize = 0);
  ~ListDevices();
  ListDevices(const ListDevices&) = delete;
  ListDevices& operator=(const ListDevices&) = delete;

  std::uint32_t Count() const;
  CamCtrl* Get(std::uint32_t index) const;
  bool FillComboDevices(HWND combo);
  CamCtrl* SelectedDevice(HWND combo);
  void Refresh();
  void ReInitSDK();
  // Writes a warning entry (UTF-8 text) into the open log; nothing when no log is open.
  static void LogWarning(const char* text);

 private:
  std::unique_ptr<camera::DeviceList> list_;
};
