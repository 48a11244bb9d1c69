#include "usb/powershot_models.h"

#include <cstdio>

namespace usb {
namespace {

struct Model {
  std::uint16_t productId;
  const char16_t* name;
};

// The PowerShots with the release-control operations, by product id (docs/cameras/
// powershot-release-control-models.md: libgphoto2's camera list, with the model string the camera itself
// reports where a published dump shows it; otherwise its list name without "(PTP mode)"). Then a later
// model that connects but has no remote control.
// clang-format off
constexpr Model kModels[] = {
    {0x306F, u"Canon PowerShot G3"},
    {0x3071, u"Canon PowerShot S230"},
    {0x3072, u"Canon PowerShot SD100"},
    {0x3073, u"Canon PowerShot A70"},
    {0x3074, u"Canon PowerShot A60"},
    {0x3075, u"Canon PowerShot S400"},
    {0x3076, u"Canon PowerShot A300"},
    {0x3077, u"Canon PowerShot S50"},
    {0x3085, u"Canon PowerShot G5"},
    {0x309A, u"Canon PowerShot A80"},
    {0x309C, u"Canon PowerShot S1 IS"},
    {0x30B1, u"Canon PowerShot S70"},
    {0x30B2, u"Canon PowerShot S60"},
    {0x30B3, u"Canon PowerShot G6"},
    {0x30B4, u"Canon PowerShot S500"},
    {0x30B5, u"Canon PowerShot A75"},
    {0x30B6, u"Canon PowerShot SD110"},
    {0x30B7, u"Canon PowerShot A400"},
    {0x30B8, u"Canon PowerShot A310"},
    {0x30B9, u"Canon PowerShot A85"},
    {0x30BA, u"Canon PowerShot S410"},
    {0x30BB, u"Canon PowerShot A95"},
    {0x30C1, u"Canon PowerShot A520"},
    {0x30C2, u"Canon PowerShot A510"},
    {0x30F0, u"Canon PowerShot S2 IS"},
    {0x30FA, u"Canon PowerShot S80"},
    {0x30FC, u"Canon PowerShot A620"},
    {0x311A, u"Canon PowerShot S3 IS"},
    {0x3125, u"Canon PowerShot G7"},
    {0x3139, u"Canon PowerShot A640"},
    {0x3148, u"Canon PowerShot S5 IS"},
    {0x3149, u"Canon PowerShot A460"},
    {0x315A, u"Canon PowerShot G9"},
    {0x315B, u"Canon PowerShot A650 IS"},
    {0x315E, u"Canon PowerShot SX100 IS"},
    {0x318F, u"Canon PowerShot G10"},
    {0x3192, u"Canon PowerShot SX110 IS"},
    {0x31C0, u"Canon PowerShot SX200 IS"},
};
// clang-format on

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
