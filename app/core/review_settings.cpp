/*
 * Turns the review view's choices and its window's place into entries of the settings store and
 * back. The two choices are separate flags, while the place is one text of four numbers. Loading
 * parses that text strictly, number by number, and gives a whole place or nothing.
 */
#include "core/review_settings.h"

#include <charconv>
#include <string>
#include <string_view>

namespace lum {

namespace {

// The section of the live-view aids: all choices of the menu "Вид" in one place.
constexpr const char* kSection = "View";
constexpr const char* kAfterEachShot = "ReviewAfterEachShot";
constexpr const char* kOwnWindow = "ReviewInOwnWindow";
constexpr const char* kWindowPlace = "ReviewWindowPlace";  // "x,y,width,height"

constexpr int kMinSide = 200;
constexpr int kMaxSide = 16384;
constexpr int kMaxCorner = 32768;

// The next comma-separated whole number of `text` from `at`, within [low, high].
std::optional<int> NextNumber(std::string_view text, std::size_t& at, int low, int high) {
  const std::size_t end = std::min(text.find(',', at), text.size());
  int value = 0;
  const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, value);
  // The number must fill its field: from_chars skips no leading blanks, so "10, 20" is refused, as
  // is "20px".
  if (error != std::errc() || stop != text.data() + end || value < low || value > high) return std::nullopt;
  at = end + 1;
  return value;
}

}  // namespace

ReviewChoices LoadReviewChoices(const SettingsStore& store) {
  // Filled by position, so the order must match the members of ReviewChoices.
  return {ReadFlag(store, kSection, kAfterEachShot), ReadFlag(store, kSection, kOwnWindow)};
}

void SaveReviewChoices(SettingsStore& store, const ReviewChoices& choices) {
  WriteFlag(store, kSection, kAfterEachShot, choices.afterEachShot);
  WriteFlag(store, kSection, kOwnWindow, choices.ownWindow);
}

std::optional<WindowPlace> LoadReviewWindowPlace(const SettingsStore& store) {
  const std::optional<std::string> kept = store.Read(kSection, kWindowPlace);
  if (!kept || kept->size() > 64) return std::nullopt;
  std::size_t at = 0;
  const auto x = NextNumber(*kept, at, -kMaxCorner, kMaxCorner);
  const auto y = x ? NextNumber(*kept, at, -kMaxCorner, kMaxCorner) : std::nullopt;
  const auto width = y ? NextNumber(*kept, at, kMinSide, kMaxSide) : std::nullopt;
  const auto height = width ? NextNumber(*kept, at, kMinSide, kMaxSide) : std::nullopt;
  // Only a fourth number that ends the text leaves `at` one past its size: "10,20,800,600" has 13
  // characters and gives 14. A trailing comma or fifth number is refused.
  if (!height || at != kept->size() + 1) return std::nullopt;
  return WindowPlace{*x, *y, *width, *height};
}

void SaveReviewWindowPlace(SettingsStore& store, const WindowPlace& place) {
  // Written without a range check; the limits apply on loading, so a width of 150 would load as
  // nothing.
  store.Write(kSection, kWindowPlace,
              std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.width) + "," +
                  std::to_string(place.height));
}

}  // namespace lum
