#include "usb/powershot_models.h"

#include <cstdio>

namespace usb {
namespace {

struct Model {
  std::uint16_t productId;
  const char16_t* name;
};

// Models of the release-control family, and a later one that connects but has no remote control.
constexpr Model kModels[] = {
    {0x3139, u"Canon PowerShot A640"},     {0x3148, u"Canon PowerShot S5 IS"},    {0x315A, u"Canon PowerShot G9"},
    {0x315E, u"Canon PowerShot SX100 IS"}, {0x31C0, u"Canon PowerShot SX200 IS"},
};

}  // namespace

std::u16string ModelName(std::uint16_t productId) {
  for (const Model& model : kModels) {
    if (model.productId == productId) return model.name;
  }
  char text[32];
  std::snprintf(text, sizeof text, "Canon camera 04a9:%04x", static_cast<unsigned>(productId));
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace usb
