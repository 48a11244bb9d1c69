// A camera's property description as the camera library reads it into values and a definition, the names
// of a definitions file taken over, and the result filled into a combo box and a slider (the headless
// reference controls, made once), its positions in the order the meaning of its code gives. Values stay
// within the description; a filled combo box lists the definition's values; a choice maps back to one of
// them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "platform/messages.h"
#include "platform/reference_controls.h"
#include "platform/window.h"
#include "properties/bound_control.h"
#include "properties/property_description.h"

using camera::ChosenValue;
using camera::FillBoundControl;
using camera::kComboBoxControl;
using camera::kSliderControl;
using camera::ParseDescription;
using camera::PropertyDefinition;
using camera::PropertyDefinitionEnum;
using camera::PropertyDefinitionRange;
using camera::PropertyValue;
using camera::RangePosition;
using camera::RangeSteps;
using camera::ShowValue;

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

struct Controls {
  Controls()
      : combo(platform::RegisterWindow(std::make_shared<platform::ReferenceComboBox>())),
        slider(platform::RegisterWindow(std::make_shared<platform::ReferenceTrackbar>())) {}
  HWND combo;
  HWND slider;
};

// Names as a definitions file gives them, for the first values of a type.
std::shared_ptr<PropertyDefinitionEnum> FileNames(std::int32_t type) {
  auto names = std::make_shared<PropertyDefinitionEnum>();
  names->m_dataType = type;
  for (std::int32_t value = 0; value < 4; ++value) {
    PropertyValue named;
    if (named.SetFromInteger(type, value, L"name")) names->m_availProps.push_back(named);
  }
  return names;
}

std::size_t ValueBytes(const PropertyValue& value) { return value.Bytes().size(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Controls controls;
  const auto description = ParseDescription(std::span(data, size));
  if (!description) return 0;
  std::size_t held = ValueBytes(description->factoryDefault) + ValueBytes(description->current);
  const std::shared_ptr<PropertyDefinition> definition = description->definition;
  if (!definition) {
    Check(held <= size);
    return 0;
  }
  if (const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition.get())) {
    for (const PropertyValue& value : list->m_availProps) held += ValueBytes(value);
    // A string value costs at least its count byte even when empty.
    Check(held <= size && list->m_availProps.size() <= size);
  } else if (const auto* range = dynamic_cast<const PropertyDefinitionRange*>(definition.get())) {
    held += ValueBytes(range->m_min) + ValueBytes(range->m_max) + ValueBytes(range->m_step);
    Check(held <= size);
    (void)RangeSteps(*range);
    (void)RangePosition(*range, description->current);
  }

  const auto code = static_cast<std::uint16_t>(data[0] | data[1] << 8);  // a description begins with it
  const std::shared_ptr<PropertyDefinition> named = definition->Clone();
  named->AdoptNames(FileNames(description->dataType).get());

  for (const std::int32_t kind : {kComboBoxControl, kSliderControl}) {
    const HWND control = kind == kComboBoxControl ? controls.combo : controls.slider;
    if (!FillBoundControl(kind, control, *named, description->current, code)) continue;
    (void)ShowValue(kind, control, *named, description->current, code);
    const auto chosen = ChosenValue(kind, control, *named, description->current, code);
    if (named->Kind() == 1) {
      const auto& values = static_cast<const PropertyDefinitionEnum&>(*named).m_availProps;
      if (kind == kComboBoxControl) {
        Check(platform::SendMessage(control, platform::CB_GETCOUNT, 0, 0) == static_cast<LRESULT>(values.size()));
      }
      if (chosen) {
        Check(std::any_of(values.begin(), values.end(), [&](const PropertyValue& value) {
          return std::ranges::equal(value.Bytes(), chosen->Bytes());
        }));
      }
    }
  }
  return 0;
}
