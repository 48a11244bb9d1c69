// The virtual camera's properties: the values the camera holds stay within what its model describes, and
// the value names LUM ships (props.xml, from the catalog) name what the models offer.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalog/settings.h"
#include "ptp/codes.h"
#include "virtual/built_in_models.h"
#include "virtual/property_model.h"

namespace vcam {
namespace {

namespace prop = ptp::prop;
using ptp::DataType;

std::int64_t Integer(DataType type, const ptp::PropValue& value) { return ptp::ValueAsInteger(type, value).value(); }

std::uint16_t SetNumber(PropertyModel& model, std::uint16_t code, std::int64_t value) {
  const DataType type = model.Describe(code)->dataType;
  return model.Set(code, ptp::MakeValue(type, value).bytes);
}

// In every exposure mode a model offers, each enumerated property's current value is one of its values
// or the one its model gives it (a camera may hold a value outside its list: the S60's 0xD029 reads 13
// while listing 1 2 3).
TEST(PropertyModel, EveryModeHoldsValuesItsDescriptionsAllow) {
  for (const ModelFile& file : ModelFiles()) {
    SCOPED_TRACE(std::string(file.name));
    const auto data = BuiltInModel(file.name);
    PropertyModel model(data, ZoomMaxOf(*data));
    std::set<std::int64_t> modes = {1};
    for (const auto& [mode, rows] : data->modeDescriptions) modes.insert(mode);
    for (const std::int64_t mode : modes) {
      SCOPED_TRACE(mode);
      // A camera of standard capture has no exposure mode property, and one mode.
      if (data->descriptions.count(prop::ExposureMode) != 0) {
        ASSERT_EQ(SetNumber(model, prop::ExposureMode, mode), ptp::rc::OK);
      }
      for (const std::uint16_t code : data->properties) {
        if (data->unansweredProperties.count(code) != 0) continue;
        const auto desc = model.Describe(code).value();
        if (desc.form != ptp::PropForm::Enumeration || desc.enumeration.empty()) continue;
        const bool listed =
            std::find(desc.enumeration.begin(), desc.enumeration.end(), desc.current) != desc.enumeration.end();
        const auto modeRows = data->modeDescriptions.find(mode);
        const auto& row = modeRows != data->modeDescriptions.end() && modeRows->second.count(code) != 0
                              ? modeRows->second.at(code)
                              : data->descriptions.at(code);
        EXPECT_TRUE(listed || desc.current == row.current) << std::hex << code;
      }
    }
  }
}

// The names props.xml gives a property's values cover what the models offer for the properties LUM
// shows on its camera page, so that no choice of a real camera's list appears without a name. The
// shutter speeds (a slider, which shows the value itself) are left out: the cameras list 47 of them.
TEST(PropertyModel, ShippedValueNamesCoverWhatTheModelsOffer) {
  for (const catalog::Setting& setting : catalog::kSettings) {
    if (setting.control.kind != catalog::ControlKind::ComboBox || setting.control.id == 0) continue;
    const catalog::Property* row = catalog::Find(setting.Code(catalog::CameraKind::PowerShot));
    if (row == nullptr || row->values.empty()) continue;
    std::set<std::int64_t> named;
    for (const catalog::Value& value : row->values) named.insert(value.number);
    for (const ModelFile& file : ModelFiles()) {
      const auto data = BuiltInModel(file.name);
      std::vector<const ModelProperty*> rows;
      if (const auto plain = data->descriptions.find(row->code); plain != data->descriptions.end())
        rows.push_back(&plain->second);
      for (const auto& [mode, byCode] : data->modeDescriptions) {
        if (const auto found = byCode.find(row->code); found != byCode.end()) rows.push_back(&found->second);
      }
      for (const ModelProperty* description : rows) {
        for (const ptp::PropValue& value : description->values)
          EXPECT_EQ(named.count(Integer(description->type, value)), 1u)
              << file.name << " " << std::hex << row->code << " " << std::dec << Integer(description->type, value);
      }
    }
  }
}

TEST(PropertyModel, ZoomRangeFollowsTheSpecAndEveryWriteIsCheckedAgainstIt) {
  const auto data = BuiltInModel("sx100is");
  PropertyModel model(data, 9);
  const auto zoom = model.Describe(prop::ZoomPosition).value();
  EXPECT_EQ(Integer(DataType::UInt16, zoom.rangeMax), 9);
  EXPECT_EQ(SetNumber(model, prop::ZoomPosition, 9), ptp::rc::OK);
  EXPECT_EQ(SetNumber(model, prop::ZoomPosition, 10), ptp::rc::InvalidDevicePropValue);
  EXPECT_FALSE(model.ChangeByCamera(prop::ZoomPosition, 10));
  EXPECT_EQ(model.Number(prop::ZoomPosition), 9);
  EXPECT_FALSE(model.Number(0xD032));  // a string has no number
  EXPECT_FALSE(model.Describe(0xD0FF));
  EXPECT_EQ(model.Set(0xD0FF, std::vector<std::uint8_t>{0}), ptp::rc::DevicePropNotSupported);
}

}  // namespace
}  // namespace vcam
