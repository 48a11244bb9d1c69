/*
 * Sorts the values that have an amount among the indexes they already occupy, so the result stays
 * a permutation of the list. Lists and ranges take their direction from the same lookup by
 * property code, so both run the same way.
 */
#include "properties/slider_order.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "catalog/meanings.h"
#include "properties/value_meaning.h"

namespace camera {

namespace {

catalog::SliderOrder OrderOf(std::uint16_t code) { return catalog::SliderOrderOf(MeaningOf(code)); }

}  // namespace

std::vector<std::size_t> SliderPositions(std::uint16_t code, const std::vector<PropertyValue>& list) {
  std::vector<std::size_t> order(list.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const catalog::SliderOrder direction = OrderOf(code);
  if (direction == catalog::SliderOrder::Camera) return order;

  std::vector<std::size_t> places;                            // where the values with an amount stand
  std::vector<std::pair<std::int64_t, std::size_t>> amounts;  // their amounts and list indexes
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (const auto amount = Amount(code, list[i])) {
      places.push_back(i);
      amounts.emplace_back(*amount, i);
    }
  }
  const bool rising = direction == catalog::SliderOrder::Rising;
  // Stable: equal amounts (a value listed twice) keep the camera's order among themselves.
  std::stable_sort(amounts.begin(), amounts.end(),
                   [rising](const auto& a, const auto& b) { return rising ? a.first < b.first : a.first > b.first; });
  // Both vectors have one element per value with an amount, and places ascends. Rising amounts
  // 200, 100, 400 at indexes 1 to 3 after an automatic entry give order 0, 2, 1, 3.
  for (std::size_t i = 0; i < places.size(); ++i) order[places[i]] = amounts[i].second;
  return order;
}

// False for Camera as well as Rising.
bool RangeRunsDown(std::uint16_t code) { return OrderOf(code) == catalog::SliderOrder::Falling; }

}  // namespace camera
