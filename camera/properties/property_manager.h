#pragma once
// Binds camera properties to the program's combo boxes and sliders: fills them from the camera's
// description with names from the property definitions, writes the user's choice to the camera, follows
// changes the camera reports, and saves and loads the bound values as the camera state blob.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/last_error.h"
#include "platform/win_types.h"
#include "properties/property_definition.h"
#include "prsdk/prsdk.h"

namespace camera {

class PropertyManagerImpl;
struct PropertyDescription;

class PropertyManager {
 public:
  // Loads the property definitions once per process (LoadDefinitions).
  explicit PropertyManager(LastError& lastError);
  ~PropertyManager();
  PropertyManager(const PropertyManager&) = delete;
  PropertyManager& operator=(const PropertyManager&) = delete;

  // The connection's camera handle, read at every use; ready when it is set and not 0.
  void SetCameraHandle(const std::atomic<prHandle>* handle);

  // The manager's parts of the CamCtrl operations (the connection has made its own checks before).
  bool BindToComboBox(std::uint16_t code, HWND combo);
  bool BindToSlider(std::uint16_t code, HWND slider);
  // Binding again after the definitions changed: a control already bound to `code` keeps its binding,
  // which describes the property again and refills the control with the names the definitions give now;
  // a control not bound yet is bound. True when the control is bound and filled.
  bool RebindToComboBox(std::uint16_t code, HWND combo);
  bool RebindToSlider(std::uint16_t code, HWND slider);
  bool CorrectProperty(HWND control);
  // The state blob of the bound values. `camera` names the camera they are of (its model and serial
  // number): saved as the blob's first entry (code 0, which no property has and any reader passes over), and
  // a blob whose first entry names another camera applies nothing here (its settings are another camera's).
  // A blob without it (written before) applies as always; an empty `camera` writes none. LoadState writes
  // the values in the blob's order, a value the camera refuses once more after the others (a later one, the
  // exposure mode, can make it writable), and then refreshes the controls of what the camera changed with
  // them; a control whose value the camera still refuses is disabled.
  bool SaveState(std::uint8_t* data, std::uint32_t& size, const std::string& camera = {});
  bool LoadState(const std::uint8_t* data, std::uint32_t size, const std::string& camera = {});

  // Without a control: the camera's description of `code` with the names of the definitions (as a bound
  // control is filled), its definitions entry in `fileDefinition`; nothing when the definitions do not name
  // it or the camera does not describe it.
  std::optional<PropertyDescription> Describe(std::uint16_t code, std::shared_ptr<PropertyDefinition>* fileDefinition);
  // Writes the value numbered `number` among those Describe offers (a step of a range) and refreshes a
  // control bound to the property; false for a number not offered or a write the camera refuses.
  bool SetValue(std::uint16_t code, std::int32_t number);

  // From the camera's event thread: the camera reports that `code` changed.
  void OnPropertyChanged(std::uint16_t code);

 private:
  std::unique_ptr<PropertyManagerImpl> impl_;
};

}  // namespace camera
