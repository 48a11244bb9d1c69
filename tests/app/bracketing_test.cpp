// Exposure bracketing: compensation values in thirds of a stop, the names' tails, the plan of a bracket
// among the values a camera offers, the numbers a bracket's names take, and the option as kept.

#include <gtest/gtest.h>

#include <set>

#include "app_fixture.h"
#include "catalog/properties.h"
#include "core/bracketing.h"
#include "core/file_naming.h"
#include "core/memory_settings_store.h"

namespace lum::test {
namespace {

using catalog::prop::ExposureComp;
using catalog::prop::StdExposureBiasCompensation;

TEST(Bracketing, CompensationValuesInThirdsAndTheirNames) {
  struct Case {
    std::uint16_t code;
    std::int32_t number;
    std::optional<int> thirds;
  };
  // ExposureComp counts in eighths of a stop and falls as exposure rises: 0x15 is 3 below 0x18,
  // and 3/8 is the nearest to 1/3 EV; 0x13 is 5 below, for 2/3. 0x14 is exactly 4/8, which is no
  // third, so it has no answer. The standard property counts in thousandths with the usual sign,
  // so -667 is -2 thirds and 500 again has none.
  const Case cases[] = {
      {ExposureComp, 0x18, 0},           {ExposureComp, 0x15, 1},  {ExposureComp, 0x13, 2},
      {ExposureComp, 0x10, 3},           {ExposureComp, 0x08, 6},  {ExposureComp, 0x1B, -1},
      {ExposureComp, 0x1D, -2},          {ExposureComp, 0x28, -6}, {ExposureComp, 0x14, std::nullopt},  // 1/2 EV
      {StdExposureBiasCompensation, 0, 0}, {StdExposureBiasCompensation, 333, 1},
      {StdExposureBiasCompensation, -667, -2}, {StdExposureBiasCompensation, 2000, 6},
      {StdExposureBiasCompensation, -1333, -4}, {StdExposureBiasCompensation, 500, std::nullopt},
      {catalog::prop::Av, 0x20, std::nullopt},  // no compensation
  };
  for (const Case& c : cases) {
    // The hex format holds for the number too, so a negative one is printed in two's complement:
    // -667 as fffffd65.
    EXPECT_EQ(CompensationThirds(c.code, c.number), c.thirds) << std::hex << c.code << " " << c.number;
  }
  // Tails round to one decimal, leave whole stops without a fraction and give zero no sign.
  const std::pair<int, const char*> tails[] = {{0, "_0EV"},     {1, "_+0.3EV"}, {-2, "_-0.7EV"},
                                               {3, "_+1EV"},    {-4, "_-1.3EV"}, {5, "_+1.7EV"}, {-6, "_-2EV"}};
  for (const auto& [thirds, tail] : tails) EXPECT_EQ(StepTail(thirds), tail) << thirds;
  // The text for people keeps exact fractions instead: 5 thirds are 1 2/3, not 1.7.
  EXPECT_EQ(StepText(-5), "-1 2/3 EV");
  EXPECT_EQ(StepText(1), "+1/3 EV");
  EXPECT_EQ(WithTail("/p/Img#12.jpg", "_-1EV"), "/p/Img#12_-1EV.jpg");
  // The dot in the folder's name must not be taken for the start of an extension; the tail goes at
  // the very end.
  EXPECT_EQ(WithTail("/p.d/Img#12", "_0EV"), "/p.d/Img#12_0EV");
}

CamCtrl::PropertyText Offered(std::vector<std::int32_t> numbers, bool settable = true) {
  CamCtrl::PropertyText property;
  property.settable = settable;
  for (const std::int32_t number : numbers) property.values.push_back({.number = number});
  return property;
}

// A PowerShot offers -2..+2 EV in thirds (0x28..0x08); a standard camera a range in thousandths.
TEST(Bracketing, ThePlanIsTheUsersValueThenBelowAndAboveOrWhyNot) {
  // Thirteen values from +2 EV down to -2 EV, in uneven steps of 3, 2 and 3 eighths per stop.
  const CamCtrl::PropertyText powerShot =
      Offered({0x08, 0x0B, 0x0D, 0x10, 0x13, 0x15, 0x18, 0x1B, 0x1D, 0x20, 0x23, 0x25, 0x28});
  CamCtrl::PropertyText standardRange;
  standardRange.range = true;
  // For a range the three values are minimum, maximum and step, not three choices.
  standardRange.values = {{.number = -2997}, {.number = 2997}, {.number = 333}};
  struct Case {
    const char* what;
    std::uint16_t code;
    // A reference, so the properties above must outlive the table.
    const CamCtrl::PropertyText& property;
    std::int32_t base;
    BracketingOptions options;
    std::vector<std::int32_t> numbers;  // empty: refused
  };
  // Options end with the number of frames and the step in thirds. Shots go base, below, above,
  // then further out: from 0x15 (+1/3) at 1/3 EV come 0 (0x18), +2/3 (0x13), -1/3 (0x1B) and +1
  // (0x10). Five frames at 2 EV would need 4 EV either way, so they are refused. In the range, 4
  // thirds are 4 steps of 333, giving 1332 rather than the nominal 1333, because a shot must be a
  // value the camera offers.
  const Case cases[] = {
      {"3 at 1 EV around 0", ExposureComp, powerShot, 0x18, {true, 3, 3}, {0x18, 0x20, 0x10}},
      {"5 at 1/3 EV around +1/3", ExposureComp, powerShot, 0x15, {true, 5, 1}, {0x15, 0x18, 0x13, 0x1B, 0x10}},
      {"3 at 2 EV around 0 reaches the ends", ExposureComp, powerShot, 0x18, {true, 3, 6}, {0x18, 0x28, 0x08}},
      {"beyond +2 EV", ExposureComp, powerShot, 0x10, {true, 3, 6}, {}},
      {"5 at 2 EV", ExposureComp, powerShot, 0x18, {true, 5, 6}, {}},
      {"a base of half a stop", ExposureComp, powerShot, 0x14, {true, 3, 3}, {}},
      {"a range in thousandths", StdExposureBiasCompensation, standardRange, 0, {true, 5, 4},
       {0, -1332, 1332, -2664, 2664}},
  };
  for (const Case& c : cases) {
    const BracketPlan plan = PlanBracket(c.code, c.property, c.base, c.options);
    std::vector<std::int32_t> numbers;
    for (const BracketShot& shot : plan.shots) numbers.push_back(shot.number);
    EXPECT_EQ(numbers, c.numbers) << c.what;
    EXPECT_EQ(static_cast<bool>(plan), !c.numbers.empty()) << c.what << ": " << plan.error;
    // The value to restore is the base even when the bracket is refused.
    EXPECT_EQ(plan.restore, c.base) << c.what;
  }
  // A property that cannot be set is refused with a reason of its own, checked by its wording.
  const BracketPlan fixed = PlanBracket(ExposureComp, Offered({0x18}, false), 0x18, {true, 3, 3});
  EXPECT_FALSE(fixed);
  EXPECT_NE(fixed.error.find("не меняет"), std::string::npos) << fixed.error;
  const BracketPlan wide = PlanBracket(ExposureComp, powerShot, 0x10, {true, 3, 6});
  // The message names the value out of reach: the base 0x10 is +1 EV, and 2 EV more makes +3.
  EXPECT_NE(wide.error.find("+3 EV"), std::string::npos) << wide.error;
}

// The pictures of a bracket share a number that none of their names, nor the plain one, has yet.
TEST(Bracketing, ABracketTakesANumberFreeForAllItsNames) {
  TempFolder folder;
  const std::string base = folder.path().string() + "/Img#";
  // Number 0 is taken by its plain name and 1 by a single tailed name, so 2 is the first free for
  // all four names. No files are made: the namer asks this set instead of the disk.
  std::set<std::string> taken = {base + "0.jpg", base + "1_-1EV.jpg"};
  SavePageState state = OpeningSaveState(folder.path().string());
  state.useSaveDialog = kUnchecked;
  FileNamer namer([] { return std::time_t{0}; }, [&](const std::string& name) { return taken.count(name) > 0; });
  namer.Compose(state);
  const std::vector<std::string> tails = {"_0EV", "_-1EV", "_+1EV"};
  EXPECT_EQ(namer.NextFreeFileName(state, tails).name, base + "2.jpg");
  // Number 2 is still absent from the set, yet the next name is 3, as the namer moves past a
  // number it has given out.
  EXPECT_EQ(namer.NextFreeFileName(state).name, base + "3.jpg");
}

TEST(Bracketing, TheOptionIsKeptAndAnUnreadableOneIsTheDefault) {
  MemorySettingsStore store;
  EXPECT_EQ(LoadBracketingOptions(store), BracketingOptions{});
  SaveBracketingOptions(store, {true, 5, 2});
  EXPECT_EQ(LoadBracketingOptions(store), (BracketingOptions{true, 5, 2}));
  // Both halves of each pair are unusable: out of range, empty or not a number. Only these two
  // keys are overwritten, so the `true` saved above remains while frames and step fall back to 3
  // and 3.
  const std::pair<const char*, const char*> bad[] = {{"4", "0"}, {"-3", "7"}, {"", ""}, {"33", "-3"}, {"x", "x"}};
  for (const auto& [frames, step] : bad) {
    store.Write("Bracketing", "Frames", frames);
    store.Write("Bracketing", "Step", step);
    EXPECT_EQ(LoadBracketingOptions(store), (BracketingOptions{true, 3, 3})) << frames << " " << step;
  }
}

}  // namespace
}  // namespace lum::test
