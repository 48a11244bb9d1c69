#include "core/camera_names.h"

#include <string_view>

#include "catalog/meanings.h"

namespace lum {

namespace {

bool IsNumber(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if ((c < '0' || c > '9') && c != '.' && c != '-') return false;
  }
  return true;
}

}  // namespace

std::string CameraNameShown(const std::string& name) {
  // A name of the definitions is looked up as it stands (the catalog gives back the name itself when it has
  // no translation of it).
  if (std::string shown = Tr(text::Text{name.c_str()}); shown != name) return shown;
  // The library's words around a number.
  const std::string_view text(name);
  if (const std::string_view step(catalog::text::kZoomStep); text.starts_with(step)) {
    return Tr(LUM_TEXT("шаг зума %1"), std::string(text.substr(step.size())));
  }
  const auto numberBefore = [&](std::string_view unit) {
    return text.ends_with(unit) && IsNumber(text.substr(0, text.size() - unit.size()));
  };
  if (numberBefore(catalog::text::kSeconds)) {
    return Tr(LUM_TEXT("%1 с"), std::string(text.substr(0, text.size() - std::string_view(catalog::text::kSeconds).size())));
  }
  if (numberBefore(catalog::text::kMillimetres)) {
    return Tr(LUM_TEXT("%1 мм"),
              std::string(text.substr(0, text.size() - std::string_view(catalog::text::kMillimetres).size())));
  }
  return name;
}

}  // namespace lum
