// The shutter and aperture sliders when the exposure mode comes from a profile. In P the camera chooses
// both (their descriptions are read-only with an empty list), so the page binds them empty; a profile that
// puts the camera into manual mode, loaded from the profiles page or as the automatic profile of a restart,
// leaves them filled, enabled and writing to the camera.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

#include "app_fixture.h"
#include "catalog/properties.h"
#include "core/profile_store.h"
#include "core/resource_ids.h"
#include "support/test_cameras.h"
#include "ui/dlg_camera.h"
#include "ui/value_slider.h"

namespace lum::test {
namespace {

constexpr std::uint16_t kExposureMode = catalog::prop::ExposureMode;
constexpr std::uint16_t kAv = catalog::prop::Av;
constexpr std::uint16_t kTv = catalog::prop::Tv;
constexpr std::int64_t kProgram = 1;
constexpr std::int64_t kManual = 4;

class ManualModeTest : public AppTest {
 protected:
  ui::ValueSlider* Slider(int id) const { return Control<ui::ValueSlider>(CameraPage(), id); }

  // The user chooses an exposure mode on the camera page.
  void ChooseMode(const char* name) {
    auto* mode = Control<QComboBox>(CameraPage(), id::kExposureModeCombo);
    ASSERT_NE(mode, nullptr);
    const int index = mode->findText(QString::fromUtf8(name));
    ASSERT_GE(index, 0) << name;
    mode->setCurrentIndex(index);
    emit mode->activated(index);
  }

  // A step of the slider with the keyboard, as the user makes it: true when the camera's value changed.
  bool Step(ui::ValueSlider* slider, vcam::VirtualCamera& camera, std::uint16_t code) {
    const auto before = camera.PropertyValue(code);
    slider->setFocus();
    QTest::keyClick(slider, slider->value() < slider->maximum() ? Qt::Key_Right : Qt::Key_Left);
    return WaitFor([&] { return camera.PropertyValue(code) != before; });
  }

  // Both sliders offer values, name the camera's current one and write a step to the camera.
  void ExpectAvAndTvWorking(vcam::VirtualCamera& camera) {
    for (const auto& [id, code] : {std::pair{id::kAvSlider, kAv}, std::pair{id::kTvSlider, kTv}}) {
      SCOPED_TRACE(id);
      ui::ValueSlider* slider = Slider(id);
      ASSERT_NE(slider, nullptr);
      EXPECT_TRUE(slider->isEnabled());
      EXPECT_GT(slider->maximum(), 1);
      EXPECT_FALSE(slider->ValueName().isEmpty());
      EXPECT_TRUE(Step(slider, camera, code));
    }
  }
};

TEST_F(ManualModeTest, AProfileSavedInManualModeLoadedIntoACameraInPLeavesAvAndTvWorking) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  app().ShowSettingsPage(app().CameraPage());
  ChooseMode("Ручной (M)");
  ASSERT_EQ(camera->PropertyValue(kExposureMode), kManual);
  // A shutter time of the user's, not the one the camera takes on entering manual mode.
  ASSERT_TRUE(Step(Slider(id::kTvSlider), *camera, kTv));
  const auto av = camera->PropertyValue(kAv);
  const auto tv = camera->PropertyValue(kTv);
  ASSERT_TRUE(app().Profiles().SaveProfile("Ручной"));

  ChooseMode("Программа (P)");
  ASSERT_EQ(camera->PropertyValue(kExposureMode), kProgram);
  ASSERT_NE(camera->PropertyValue(kTv), tv);
  ASSERT_TRUE(app().Profiles().LoadProfile("Ручной"));
  EXPECT_EQ(camera->PropertyValue(kExposureMode), kManual);
  EXPECT_EQ(camera->PropertyValue(kAv), av);
  EXPECT_EQ(camera->PropertyValue(kTv), tv);
  ExpectAvAndTvWorking(*camera);
}

TEST_F(ManualModeTest, ARestartWithTheAutomaticProfileInManualModeLeavesAvAndTvWorking) {
  auto camera = testcams::Attach();
  ASSERT_TRUE(Start());
  ChooseMode("Ручной (M)");  // the automatic profile follows the change
  ASSERT_EQ(camera->PropertyValue(kExposureMode), kManual);
  Stop();

  // The camera switched off and on meanwhile: it is in P again.
  const vcam::CameraSpec spec = camera->Spec();
  camera.reset();
  testcams::UnplugAll();
  auto again = testcams::Attach(spec);
  ASSERT_EQ(again->PropertyValue(kExposureMode), kProgram);
  ASSERT_TRUE(Start());
  EXPECT_EQ(again->PropertyValue(kExposureMode), kManual);
  app().ShowSettingsPage(app().CameraPage());
  ExpectAvAndTvWorking(*again);
}

}  // namespace
}  // namespace lum::test
