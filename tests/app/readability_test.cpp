// What the photographer reads on the settings: the name of each slider's value after binding, while
// dragging and after the camera changes it; drop-down lists wide enough for their longest item; two
// cameras of one model told apart.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>

#include "app_fixture.h"
#include "catalog/properties.h"
#include "core/resource_ids.h"
#include "ui/dlg_camera.h"
#include "ui/lum_dlg.h"
#include "ui/value_slider.h"
#include "ui/wide_combo_box.h"

namespace lum::test {
namespace {

constexpr std::uint16_t kExposureCompensation = catalog::prop::ExposureComp;

class ReadabilityTest : public AppTest {
 protected:
  ui::ValueSlider* Slider(int id) const { return Control<ui::ValueSlider>(CameraPage(), id); }
  static std::string Name(const ui::ValueSlider* slider) { return slider->ValueName().toStdString(); }
};

// The G9: it lists the changed release parameters, so the page follows its descriptions into manual mode.
TEST_F(ReadabilityTest, SlidersNameTheirValueAtRestWhileDraggedAndAfterTheCameraChangesIt) {
  auto camera = vcam::Attach(vcam::ModelSpecs()[1]);
  ASSERT_TRUE(Start());
  ui::ValueSlider* exposure = Slider(id::kExposureCompSlider);
  ui::ValueSlider* flash = Slider(id::kFlashCompSlider);
  auto* zoom = dynamic_cast<ui::ValueSlider*>(app().MainWindow()->ZoomSlider());
  ASSERT_TRUE(exposure && flash && zoom);
  // The names of props.xml, as the lists use them; the zoom range has none, so its positions read as steps.
  EXPECT_EQ(Name(exposure), "0");
  EXPECT_EQ(Name(flash), "0");
  EXPECT_EQ(Name(zoom), "шаг зума 0");
  for (const ui::ValueSlider* slider : {exposure, flash, zoom}) {
    EXPECT_EQ(slider->toolTip(), slider->ValueName());
  }

  // Dragging shows each value as the thumb passes it, before anything is written; right is brighter.
  exposure->setSliderDown(true);
  exposure->setSliderPosition(exposure->value() + 3);
  EXPECT_EQ(Name(exposure), "+1");
  EXPECT_EQ(exposure->toolTip().toStdString(), "+1");
  exposure->setSliderDown(false);
  EXPECT_EQ(camera->PropertyValue(kExposureCompensation), 0x10);

  // The camera's own change (its dial, or another program) shows at once.
  ASSERT_TRUE(camera->ChangeProperty(kExposureCompensation, 0x15));
  ASSERT_TRUE(WaitFor([&] { return Name(exposure) == "+1/3"; }));
  EXPECT_EQ(exposure->toolTip().toStdString(), "+1/3");
  ASSERT_TRUE(camera->ChangeProperty(catalog::prop::ZoomPosition, 4));
  ASSERT_TRUE(WaitFor([&] { return Name(zoom) == "шаг зума 4"; }));

  // In manual mode the shutter speeds are offered, each under its name.
  ui::ValueSlider* shutter = Slider(id::kTvSlider);
  auto* mode = Control<QComboBox>(CameraPage(), id::kExposureModeCombo);
  const int manual = mode->findText(QStringLiteral("Ручной (M)"));
  ASSERT_GE(manual, 0);
  mode->setCurrentIndex(manual);
  emit mode->activated(manual);
  ASSERT_TRUE(WaitFor([&] { return shutter->isEnabled(); }));
  EXPECT_FALSE(shutter->ValueName().isEmpty());
  EXPECT_FALSE(shutter->ValueName().startsWith(QStringLiteral("0x"))) << Name(shutter);
  // Painting the name over the groove, at every position, is safe.
  for (int position = shutter->minimum(); position <= shutter->maximum(); ++position) {
    shutter->setValue(position);
    EXPECT_FALSE(shutter->grab().isNull());
  }
}

// The G9's flash modes (sdk/virtual/models/g9.model) hold the longest name a camera offers.
TEST_F(ReadabilityTest, ALongItemOpensAListWideEnoughAndIsReadWholeInTheTooltip) {
  auto camera = vcam::Attach(vcam::ModelSpecs()[1]);
  ASSERT_TRUE(Start());
  app().ShowSettingsPage(app().CameraPage());
  auto* focus = Control<ui::WideComboBox>(CameraPage(), id::kFlashModeCombo);
  ASSERT_NE(focus, nullptr);
  const QString longest = QStringLiteral("Включена с уменьшением красных глаз");
  const int item = focus->findText(longest);
  ASSERT_GE(item, 0);
  focus->setCurrentIndex(item);
  EXPECT_EQ(focus->toolTip(), longest);
  const int textWidth = focus->fontMetrics().horizontalAdvance(longest);
  EXPECT_GT(textWidth, focus->width() - 30);  // the box itself cuts it
  focus->showPopup();
  EXPECT_GE(focus->view()->width(), textWidth);
  EXPECT_EQ(focus->itemData(item, Qt::ToolTipRole).toString(), longest);
  focus->hidePopup();
}

TEST_F(ReadabilityTest, TwoCamerasOfOneModelAreToldApartInTheCameraList) {
  auto first = vcam::Attach();
  auto second = vcam::Attach();
  ASSERT_EQ(first->Spec().model, second->Spec().model);
  ASSERT_TRUE(Start());
  auto* devices = Control<QComboBox>(CameraPage(), id::kDeviceCombo);
  const QString model = QString::fromStdU16String(first->Spec().model);
  ASSERT_EQ(devices->count(), 2);
  EXPECT_EQ(devices->itemText(0), model + " (" + QString::fromStdU16String(first->Spec().serial) + ")");
  EXPECT_EQ(devices->itemText(1), model + " (" + QString::fromStdU16String(second->Spec().serial) + ")");
}

}  // namespace
}  // namespace lum::test
