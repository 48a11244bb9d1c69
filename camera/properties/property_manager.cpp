// Placeholder until property binding lands: every binding fails cleanly.
#include "properties/property_manager.h"

class PropertyManagerImpl {};

PropertyManager::PropertyManager(LastError&) {}
PropertyManager::~PropertyManager() = default;
void PropertyManager::SetCameraHandle(const std::atomic<prHandle>*) {}
bool PropertyManager::BindToComboBox(std::uint16_t, HWND) { return false; }
bool PropertyManager::BindToSlider(std::uint16_t, HWND) { return false; }
bool PropertyManager::CorrectProperty(HWND) { return false; }
bool PropertyManager::SaveState(std::uint8_t*, std::uint32_t&) { return false; }
bool PropertyManager::LoadState(const std::uint8_t*, std::uint32_t) { return false; }
void PropertyManager::OnPropertyChanged(std::uint16_t) {}
