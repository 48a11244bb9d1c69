// The property manager of one camera. Binding, applying and the state blob run on the program's window
// thread; property changes arrive on the SDK's event thread. One lock guards the list of bindings and
// their changing fields. It is held only to copy or replace them, never across an SDK call or a window
// message: a window message from the event thread waits for the window thread, which must never be
// waiting for this lock meanwhile, and a control's handler may call back into the manager.

#include "properties/property_manager.h"

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "common/log_file.h"
#include "platform/little_endian.h"
#include "platform/mutex.h"
#include "platform/window.h"
#include "properties/bound_control.h"
#include "properties/data_type.h"
#include "properties/def_map.h"
#include "properties/property.h"
#include "properties/property_description.h"
#include "properties/state_blob.h"

namespace camera {

using platform::LittleEndianReader;

namespace {

// Writes a value to the camera as PTP carries it: a number as its bytes, a string as its count of UTF-16
// units (the terminator included) before them; the library keeps a string's units alone.
prResponse WriteValue(prHandle camera, std::uint16_t code, const PropertyValue& value) {
  const auto bytes = value.Bytes();
  if (value.Type() != Code(DataType::WString)) {
    return PR_SetDevicePropValue(camera, code, static_cast<std::uint32_t>(bytes.size()), bytes.data());
  }
  const std::size_t units = std::min<std::size_t>(bytes.size() / 2, 255);
  std::vector<std::uint8_t> wire;
  wire.reserve(1 + 2 * units);
  wire.push_back(static_cast<std::uint8_t>(units));
  wire.insert(wire.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(2 * units));
  return PR_SetDevicePropValue(camera, code, static_cast<std::uint32_t>(wire.size()), wire.data());
}

constexpr std::uint32_t kChangedListCapacity = 4096;
// The state blob's entry that names the camera its values are of: code 0, which no property has.
constexpr std::uint16_t kCameraEntry = 0;

// The value numbered `number` among those a definition offers: a list entry of that number, or a step of a
// range; in a list of strings, which have no number, the entry at that place. Nothing for any other number.
std::optional<PropertyValue> OfferedValue(const PropertyDefinition& definition, std::int32_t number) {
  if (definition.Kind() == 1) {
    const auto& offered = static_cast<const PropertyDefinitionEnum&>(definition).m_availProps;
    if (!offered.empty() && offered.front().Type() == Code(DataType::WString)) {
      if (number < 0 || static_cast<std::size_t>(number) >= offered.size() || !offered[number].HasBytes())
        return std::nullopt;
      return offered[static_cast<std::size_t>(number)].Clone();
    }
    for (const PropertyValue& value : offered) {
      if (value.HasBytes() && value.Type() != Code(DataType::WString) && value.AsInteger() == number)
        return value.Clone();
    }
    return std::nullopt;
  }
  if (definition.Kind() != 2) return std::nullopt;
  const auto& range = static_cast<const PropertyDefinitionRange&>(definition);
  const std::int64_t minimum = range.m_min.AsInteger();
  const std::int64_t maximum = range.m_max.AsInteger();
  const std::int64_t step = range.m_step.AsInteger();
  if (step <= 0 || number < minimum || number > maximum || (number - minimum) % step != 0) return std::nullopt;
  PropertyValue value = range.m_min.Clone();
  if (!value.SetFromInteger(range.m_min.Type(), number, {})) return std::nullopt;
  return value;
}

// What an operation needs of a binding, read under the lock.
struct BindingState {
  std::shared_ptr<const PropertyDefinition> definition;
  PropertyValue current;
};

}  // namespace

class PropertyManagerImpl {
 public:
  prHandle Camera() const {
    const std::atomic<prHandle>* handle = handle_.load();
    return handle == nullptr ? 0 : handle->load();
  }

  void SetCameraHandle(const std::atomic<prHandle>* handle) { handle_.store(handle); }

  bool Bind(std::uint16_t code, HWND control, std::int32_t controlKind) {
    const prHandle camera = Camera();
    if (camera == 0) return false;
    const auto fileDefinition = DefinitionOf(code);
    if (!fileDefinition) {
      LogError("Property not defined in properties map");
      return false;
    }
    std::optional<PropertyDescription> description;
    try {
      description = DescribeProperty(camera, code);
    } catch (const property_create_exception&) {
      return false;
    }
    description->definition->AdoptNames(fileDefinition.get());
    Property binding(controlKind, control, code);
    Fill(binding, *description);  // a control left unfilled still counts as bound
    platform::MutexLock lock(mutex_);
    bindings_.push_back(binding);
    return true;
  }

  bool Rebind(std::uint16_t code, HWND control, std::int32_t controlKind) {
    if (Camera() == 0) return false;
    const auto binding = Find([&](const Property& b) { return b->control == control && b->code == code; });
    // A new binding would come after the old one, which would go on applying the old list of values.
    if (!binding) return Bind(code, control, controlKind);
    const auto fileDefinition = DefinitionOf(code);
    if (!fileDefinition) {
      LogError("Property not defined in properties map");
      platform::EnableWindow(control, false);
      return false;
    }
    return Reload(*binding, fileDefinition);
  }

  bool CorrectProperty(HWND control) {
    if (Camera() == 0) return false;
    const auto binding = Find([control](const Property& b) { return b->control == control; });
    if (!binding) return false;
    const bool applied = Apply(*binding);
    RefreshChangedProperties();
    return applied;
  }

  std::optional<PropertyDescription> Describe(std::uint16_t code, std::shared_ptr<PropertyDefinition>* fileDefinition) {
    const prHandle camera = Camera();
    if (camera == 0) return std::nullopt;
    auto named = DefinitionOf(code);
    if (!named) {
      LogError("Property not defined in properties map");
      return std::nullopt;
    }
    std::optional<PropertyDescription> description;
    try {
      description = DescribeProperty(camera, code);
    } catch (const property_create_exception&) {
      return std::nullopt;
    }
    description->definition->AdoptNames(named.get());
    if (fileDefinition != nullptr) *fileDefinition = std::move(named);
    return description;
  }

  bool SetValue(std::uint16_t code, std::int32_t number) {
    const auto description = Describe(code, nullptr);
    if (!description) return false;
    const auto chosen = OfferedValue(*description->definition, number);
    if (!chosen) return false;
    if (WriteValue(Camera(), code, *chosen) != prOK) return false;
    if (const auto binding = FindByCode(code)) Reload(*binding, DefinitionOf(code));
    RefreshChangedProperties();
    return true;
  }

  // A change the camera reports: the property itself, and whatever else changed with it (the exposure
  // mode decides what Av and Tv offer).
  void OnPropertyChanged(std::uint16_t code) {
    if (Camera() == 0) return;
    if (RefreshChangedProperties()) return;  // every bound property was read again, this one too
    if (const auto binding = FindByCode(code)) Reload(*binding, DefinitionOf(code));
  }

  bool SaveState(std::uint8_t* data, std::uint32_t& size, const std::string& identity) {
    platform::MutexLock lock(mutex_);
    std::vector<BlobEntry> entries;
    entries.reserve(bindings_.size() + 1);
    const std::span<const std::uint8_t> name(reinterpret_cast<const std::uint8_t*>(identity.data()), identity.size());
    if (!identity.empty()) entries.push_back({kCameraEntry, name});
    for (const Property& binding : bindings_) entries.push_back({binding->code, binding->current.Bytes()});
    return WriteStateBlob(entries, data, size);
  }

  bool LoadState(const std::uint8_t* data, std::uint32_t length, const std::string& identity) {
    const prHandle camera = Camera();
    if (camera == 0 || (data == nullptr && length != 0)) return false;
    StateBlobReader blob({data, data == nullptr ? 0 : length});
    std::vector<BlobEntry> entries;
    std::map<std::uint16_t, std::size_t> lastOf;  // each code's last entry
    for (BlobEntry entry; blob.Next(entry);) {
      if (entries.empty() && entry.code == kCameraEntry) {
        const std::string savedFrom(entry.value.begin(), entry.value.end());
        if (!identity.empty() && savedFrom != identity) {
          LogInfo("The stored camera settings are of another camera: not applied");
          return true;
        }
        continue;
      }
      lastOf[entry.code] = entries.size();
      entries.push_back(entry);
    }
    // Each bound property once, with the value it is to take and whether the camera took it.
    struct Write {
      Property binding;
      PropertyValue value;
      bool taken;
    };
    std::vector<Write> writes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const BlobEntry& entry = entries[i];
      // A property stored more than once (a control bound twice) ends with its last value, as if each had
      // been written in turn, but it is written once, where its last value stands: a profile that grew
      // with every camera switch replayed all of them.
      if (lastOf[entry.code] != i) continue;
      const auto binding = FindByCode(entry.code);
      if (!binding) continue;  // a property this camera has no control for
      PropertyValue updated;
      {
        // The bound value keeps its type and size; a stored value of another size gives what both hold.
        platform::MutexLock lock(mutex_);
        updated = (*binding)->current.Clone();
        updated.OverwriteBytes(entry.value);
        (*binding)->current = updated;
      }
      writes.push_back({*binding, updated, WriteValue(camera, entry.code, updated) == prOK});
    }
    if (std::any_of(writes.begin(), writes.end(), [](const Write& w) { return w.taken; })) {
      // The blob keeps the order of binding, which puts Av and Tv before the exposure mode: a camera in P
      // refuses them (they are its own choice there) until the mode stored after them is written. So a
      // value refused is written once more after all the others.
      for (Write& w : writes) {
        if (!w.taken) w.taken = WriteValue(camera, w.binding->code, w.value) == prOK;
      }
      // The controls were filled in the camera's state before the blob: what the written values changed
      // with them (the exposure mode decides what Av and Tv offer) is described again and refilled, as after
      // the user's own choice. The camera is asked rather than waited for: it need send no event for a
      // change the host made.
      RefreshChangedProperties();
    }
    for (const Write& w : writes) {
      if (!w.taken) platform::EnableWindow(w.binding->control, false);
      ShowCurrentValue(w.binding);
    }
    return blob.Complete();
  }

 private:
  template <typename Predicate>
  std::optional<Property> Find(Predicate matches) const {
    platform::MutexLock lock(mutex_);
    const auto found = std::find_if(bindings_.begin(), bindings_.end(), matches);
    if (found == bindings_.end()) return std::nullopt;
    return *found;
  }

  std::optional<Property> FindByCode(std::uint16_t code) const {
    return Find([code](const Property& b) { return b->code == code; });
  }

  BindingState StateOf(const Property& binding) const {
    platform::MutexLock lock(mutex_);
    return {binding->definition, binding->current};
  }

  // Takes the description's definition and values into the binding and fills its control.
  bool Fill(const Property& binding, const PropertyDescription& description) {
    {
      platform::MutexLock lock(mutex_);
      binding->definition = description.definition;
      binding->factoryDefault = description.factoryDefault;
      binding->current = description.current;
    }
    return FillBoundControl(binding->controlKind, binding->control, *description.definition, description.current,
                            binding->code);
  }

  // Describes the property again and refills the control; on any failure the control is enabled with
  // what it showed before.
  bool Reload(const Property& binding, const std::shared_ptr<PropertyDefinition>& fileDefinition) {
    std::optional<PropertyDescription> description;
    try {
      description = DescribeProperty(Camera(), binding->code);
    } catch (const property_create_exception&) {
      platform::EnableWindow(binding->control, true);
      return false;
    }
    // A definition the editor removed meanwhile names nothing: the camera's values are offered unnamed.
    description->definition->AdoptNames(fileDefinition.get());
    const bool filled = Fill(binding, *description);
    if (!filled) platform::EnableWindow(binding->control, true);
    return filled;
  }

  // Writes the control's choice to the camera.
  bool Apply(const Property& binding) {
    const BindingState state = StateOf(binding);
    const auto chosen =
        ChosenValue(binding->controlKind, binding->control, *state.definition, state.current, binding->code);
    if (!chosen) return false;
    {
      platform::MutexLock lock(mutex_);
      binding->current = *chosen;
    }
    return WriteValue(Camera(), binding->code, *chosen) == prOK;
  }

  // Reloads the bound properties the camera lists as changed since the last call; a camera that keeps no
  // such list (A640, SX100 IS) has every bound property reloaded, and true is returned. Failures are
  // silent.
  bool RefreshChangedProperties() {
    const prHandle camera = Camera();
    if (camera == 0) return false;
    std::vector<std::uint8_t> buffer(kChangedListCapacity);
    std::uint32_t size = kChangedListCapacity;
    const prResponse listed = PR_RC_GetChangedReleaseParamesList(camera, &size, buffer.data());
    if (listed == prERR_NOT_SUPPORTED) {
      ReloadAll();
      return true;
    }
    if (listed != prOK) return false;
    LittleEndianReader list(std::span<const std::uint8_t>(buffer).first(std::min(size, kChangedListCapacity)));
    std::uint32_t count = 0;
    list.U32(count);
    std::uint16_t code = 0;
    for (std::uint32_t i = 0; i < count && list.U16(code); ++i) {
      if (Camera() == 0) return false;
      if (const auto binding = FindByCode(code)) Reload(*binding, DefinitionOf(code));
    }
    return false;
  }

  void ReloadAll() {
    std::vector<Property> bound;
    {
      platform::MutexLock lock(mutex_);
      bound = bindings_;
    }
    for (const Property& binding : bound) {
      if (Camera() == 0) return;
      Reload(binding, DefinitionOf(binding->code));
    }
  }

  // Reads the camera's value into the binding and moves the control to it; disables the control when the
  // camera does not answer with a value of the bound size.
  bool ShowCurrentValue(const Property& binding) {
    const BindingState state = StateOf(binding);
    const auto expected = static_cast<std::uint32_t>(state.current.Bytes().size());
    std::vector<std::uint8_t> buffer(expected);
    std::uint32_t size = expected;
    const prResponse result =
        PR_GetDevicePropValue(Camera(), binding->code, &size, buffer.empty() ? nullptr : buffer.data());
    if (result != prOK || size != expected) {
      platform::EnableWindow(binding->control, false);
      return false;
    }
    PropertyValue shown = state.current.Clone();
    shown.OverwriteBytes(buffer);
    {
      platform::MutexLock lock(mutex_);
      binding->current = shown;
    }
    return ShowValue(binding->controlKind, binding->control, *state.definition, shown, binding->code);
  }

  std::atomic<const std::atomic<prHandle>*> handle_{nullptr};
  mutable platform::Mutex mutex_;
  std::vector<Property> bindings_ LUM_GUARDED_BY(mutex_);  // in binding order; only grows
};

PropertyManager::PropertyManager(LastError& /*lastError*/) : impl_(std::make_unique<PropertyManagerImpl>()) {
  LoadDefinitions();
}

PropertyManager::~PropertyManager() = default;

void PropertyManager::SetCameraHandle(const std::atomic<prHandle>* handle) { impl_->SetCameraHandle(handle); }

bool PropertyManager::BindToComboBox(std::uint16_t code, HWND combo) {
  return impl_->Bind(code, combo, kComboBoxControl);
}

bool PropertyManager::BindToSlider(std::uint16_t code, HWND slider) {
  return impl_->Bind(code, slider, kSliderControl);
}

bool PropertyManager::RebindToComboBox(std::uint16_t code, HWND combo) {
  return impl_->Rebind(code, combo, kComboBoxControl);
}

bool PropertyManager::RebindToSlider(std::uint16_t code, HWND slider) {
  return impl_->Rebind(code, slider, kSliderControl);
}

bool PropertyManager::CorrectProperty(HWND control) { return impl_->CorrectProperty(control); }

bool PropertyManager::SaveState(std::uint8_t* data, std::uint32_t& size, const std::string& camera) {
  return impl_->SaveState(data, size, camera);
}

bool PropertyManager::LoadState(const std::uint8_t* data, std::uint32_t size, const std::string& camera) {
  return impl_->LoadState(data, size, camera);
}

std::optional<PropertyDescription> PropertyManager::Describe(std::uint16_t code,
                                                             std::shared_ptr<PropertyDefinition>* fileDefinition) {
  return impl_->Describe(code, fileDefinition);
}

bool PropertyManager::SetValue(std::uint16_t code, std::int32_t number) { return impl_->SetValue(code, number); }

void PropertyManager::OnPropertyChanged(std::uint16_t code) { impl_->OnPropertyChanged(code); }

}  // namespace camera
