#pragma once
// One binding of a camera property to a control of the program: a shared handle to its record, which the
// manager's list and the operations working on it share.

#include <cstdint>
#include <memory>

#include "platform/win_types.h"
#include "properties/property_definition.h"
#include "properties/property_value.h"

namespace camera {

class Property {
 public:
  struct Data {
    Data(std::int32_t kind, HWND window, std::uint16_t property) : controlKind(kind), control(window), code(property) {}

    const std::int32_t controlKind;  // kComboBoxControl or kSliderControl
    const HWND control;
    const std::uint16_t code;
    // Under the manager's lock (PropertyManagerImpl::mutex_; an element of its bindings_, which the analysis
    // checks, cannot name its owner's lock itself). Replaced, never changed in place, so that what was read under the
    // lock can be used after it: the definition built from the camera's description with the names of the
    // definitions file, the value last read from or written to the camera, and the description's factory
    // default.
    std::shared_ptr<const PropertyDefinition> definition;
    PropertyValue current;
    PropertyValue factoryDefault;
  };

  Property(std::int32_t controlKind, HWND control, std::uint16_t code)
      : data_(std::make_shared<Data>(controlKind, control, code)) {}

  Data* operator->() const { return data_.get(); }

 private:
  std::shared_ptr<Data> data_;
};

}  // namespace camera
