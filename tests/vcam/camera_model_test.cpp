// Model files: every embedded model reads, a broken one is refused with the line at fault, and what the
// cameras derive from a model (picture sizes, zoom range) comes out of its descriptions.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ptp/codes.h"
#include "virtual/built_in_models.h"
#include "virtual/camera_model.h"
#include "virtual/virtual_camera.h"

namespace vcam {
namespace {

// Runs model texts through ParseCameraModel, which gives either a model or an error message, and
// checks both outcomes. The built-in models are then followed further: into the camera specs that
// ModelSpecs and StandardPtpSpec hand out, and into the picture sizes worked out from their
// property descriptions. A small valid text, kMinimal, serves as the base for the refusals, so
// that one change at a time accounts for the error. The tests share only that constant and the
// built-in models, so they can run in any order. ASSERT guards results that later lines index or
// dereference, EXPECT the rest.
TEST(CameraModelFile, EveryEmbeddedModelReadsAndModelSpecsUseThem) {
  ASSERT_EQ(ModelFiles().size(), 7u);  // ModelSpecs' six PowerShots and its standard camera
  for (const ModelFile& file : ModelFiles()) {
    std::string error;
    EXPECT_TRUE(ParseCameraModel(file.text, error)) << file.name << ": " << error;
  }
  const auto specs = ModelSpecs();
  // Must stop the test on a wrong count, since the lines below index up to specs[6].
  ASSERT_EQ(specs.size(), 7u);
  EXPECT_EQ(specs[0].model, u"Canon PowerShot SX100 IS");
  // A default CameraSpec has to carry the model data of the first entry, so reordering the list
  // would change the default camera.
  EXPECT_EQ(CameraSpec().modelData, specs[0].modelData);
  EXPECT_EQ(specs[0].modelId, 0x315Eu);
  EXPECT_EQ(specs[0].zoomMax, 28);
  EXPECT_EQ(specs[3].model, u"Canon PowerShot A640");
  EXPECT_EQ(specs[3].deviceVersion, u"1-3.2.1.0");
  // Stops before index 6: the last entry is the standard camera, which has no release control.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(specs[i].modelData->HasReleaseControl()) << i;

  // The standard camera, last: its USB identity and card from its model, no release control.
  const CameraSpec standard = StandardPtpSpec();
  EXPECT_EQ(specs[6].modelData, standard.modelData);
  EXPECT_FALSE(standard.modelData->HasReleaseControl());
  EXPECT_EQ(standard.model, u"E3700");
  EXPECT_EQ(standard.vendorId, 0x04B0u);
  EXPECT_EQ(standard.modelId, 0x011Du);
  EXPECT_EQ(standard.cardCapacity, 252837888u);
  EXPECT_EQ(standard.releasedEvents, std::vector<std::uint16_t>{ptp::ev::ObjectAdded});
  EXPECT_EQ(standard.modelData->usbProductName, u"NIKON DSC E3700-PTP");
  // The map goes from property code to response code: 0xD001 is a property the camera lists, yet
  // answers with 0x200A (DevicePropNotSupported) in place of a description.
  EXPECT_EQ(standard.modelData->unansweredProperties, (std::map<std::uint16_t, std::uint16_t>{{0xD001, 0x200A}}));
  EXPECT_TRUE(standard.modelData->storageDescription.empty() && standard.modelData->volumeLabel.empty());
}

// A minimal valid model; each case below breaks one line of it.
constexpr std::string_view kMinimal =
    "model Canon PowerShot Test\n"
    "manufacturer Canon Inc.\n"
    "device-version 1-0\n"
    "usb-product 0x3000\n"
    "operations 0x1001 0x1002\n"
    "properties 0xd045 0xd02a\n"
    "prop 0xd045 0x4 rw enum 2 4 1 2 3 4 5 6 7  # routing\n"
    "prop 0xd02a 0x4 rw range 0 0 0 9 1\n";

TEST(CameraModelFile, MinimalModelReads) {
  std::string error;
  const auto model = ParseCameraModel(kMinimal, error);
  ASSERT_TRUE(model) << error;
  EXPECT_EQ(model->model, u"Canon PowerShot Test");
  // The codes are compared as a vector, so their order in the file has to survive reading.
  EXPECT_EQ(model->operations, (std::vector<std::uint16_t>{0x1001, 0x1002}));
  // After "enum" come two single values, 2 and 4, and only then the list 1 to 7, which makes seven
  // entries and not nine. The remark after # adds nothing to the list.
  EXPECT_EQ(model->descriptions.at(0xD045).values.size(), 7u);
  // Of the two values ahead of the list, the second is the current one. Type 0x4 is UInt16, so the
  // expected value is built with that type.
  EXPECT_EQ(model->descriptions.at(0xD045).current, ptp::MakeValue(ptp::DataType::UInt16, 4));
  // The row for 0xd02a ends in 0 9 1, its minimum, maximum and step; the 9 is the zoom limit.
  EXPECT_EQ(ZoomMaxOf(*model), 9);
  // The minimal model describes no property that gives picture sizes, which must yield an empty
  // result and no failure.
  EXPECT_TRUE(PictureSizesOf(*model).empty());
  // The text has no statement for this answer, so 0x200A is what a model gets by default.
  EXPECT_EQ(model->unlistedPropertyAnswer, 0x200A);
}

// Many value cases use a "mode 4 prop" row because kMinimal already has a plain row for 0xd045,
// and a second plain row is a fault of its own ("described twice").
TEST(CameraModelFile, BrokenModelsAreRefusedWithTheirFault) {
  struct Case {
    const char* what;
    std::string_view line;  // appended to the minimal model (line 9)
    // Messages without a line number are for faults between statements, such as a property listed
    // in one place and described in none.
    const char* error;      // the start of the message
  };
  // clang-format off
  const Case cases[] = {
      {"unknown statement", "colour blue", "line 9: unknown statement"},
      {"code too big", "events 0x10000", "line 9: bad code"},
      {"code twice", "operations 0x1001", "line 9: code 0x1001 listed twice"},
      {"value past its type", "mode 4 prop 0xd045 0x4 rw enum 2 70000", "line 9: not a value"},
      {"negative unsigned", "mode 4 prop 0xd045 0x4 rw enum 2 -1", "line 9: not a value"},
      {"INT8 range", "mode 4 prop 0xd045 0x1 rw enum 0 128", "line 9: not a value"},
      {"unknown type", "mode 4 prop 0xd045 0x77 rw none 0 0", "line 9: bad data type"},
      {"128-bit arrays", "mode 4 prop 0xd045 0x4009 ro none a[] a[]", "line 9: arrays of 128-bit"},
      {"array element past its type", "mode 4 prop 0xd045 0x4002 ro none a[256] a[]", "line 9: bad array element"},
      {"array without brackets", "mode 4 prop 0xd045 0x4004 ro none 1,2 a[]", "line 9: an array value"},
      {"trailing comma", "mode 4 prop 0xd045 0x4004 ro none a[1,] a[]", "line 9: bad array element"},
      {"unquoted string", "mode 4 prop 0xd045 0xffff ro none x \"y\"", "line 9: a string value must be quoted"},
      {"open quote", "model \"Canon", "line 9: a quote is not closed"},
      {"non-ASCII string", "mode 4 prop 0xd045 0xffff ro none \"\xC3\xA9\" \"y\"", "line 9: a string value takes"},
      {"range of three", "mode 4 prop 0xd045 0x4 rw range 0 0 0 9", "line 9: a range is MIN MAX STEP"},
      {"zero step", "mode 4 prop 0xd045 0x4 rw range 0 0 0 9 0", "line 9: a range needs"},
      {"values without a form", "mode 4 prop 0xd045 0x4 ro none 0 0 1", "line 9: a property without a form"},
      {"bad get/set", "mode 4 prop 0xd045 0x4 r enum 0 0", "line 9: get/set is ro or rw"},
      {"short prop", "prop 0xd045 0x4 rw enum 2", "line 9: prop needs"},
      {"described twice", "prop 0xd045 0x4 rw enum 2 2", "line 9: property 0xd045 described twice"},
      {"mode number", "mode 256 prop 0xd045 0x4 rw enum 2 2", "line 9: mode N prop"},
      {"model twice", "model Other", "line 9: model given twice"},
      {"number of fields", "vendor-extension 6", "line 9: expected 2 number(s)"},
      {"field width", "standard-version 65536", "line 9: a number is missing"},
      {"accept order", "accept 0xd045 5 1", "line 9: accept CODE MIN MAX"},
      {"described, not listed", "prop 0xd029 0x4 rw enum 3 3 1 2 3", "property 0xd029 is described but not listed"},
      {"listed, not described", "properties-before 0xd002", "property 0xd002 is listed but not described"},
      {"mode row unlike plain", "mode 4 prop 0xd045 0x2 rw enum 2 2", "mode 4 describes 0xd045 unlike"},
      {"mode row of nothing", "mode 4 prop 0xd029 0x4 rw enum 2 2", "mode 4 describes 0xd029 unlike"},
      {"accept of a string", "accept 0xd045 70000 70001", "accept names 0xd045"},
      {"usb vendor width", "usb-vendor 0x10000", "line 9: a number is missing"},
      {"usb vendor twice", "usb-vendor 0x4b0\nusb-vendor 0x4b0", "line 10: usb-vendor given twice"},
      {"usb string empty", "usb-product-name", "line 9: usb-product-name takes 1 to 254"},
      {"storage strings of one", "storage-strings \"SD\"", "line 9: storage-strings"},
      {"storage string unquoted", "storage-strings SD \"\"", "line 9: a string value must be quoted"},
      {"file prefix length", "file-prefix DSC", "line 9: file-prefix takes 4"},
      {"file prefix path", "file-prefix ../x", "line 9: file-prefix takes 4"},
      {"card of no size", "card-capacity -1", "line 9: a number is missing"},
      {"unanswered with OK", "unanswered-property 0xd02a 0x2001", "line 9: unanswered-property CODE RESPONSE"},
      {"unanswered twice", "properties 0xd001\nunanswered-property 0xd001 0x200a\nunanswered-property 0xd001 0x2006",
       "line 11: unanswered-property given twice"},
      {"unanswered, not listed", "unanswered-property 0xd001 0x200a", "unanswered property 0xd001 must be listed"},
      {"unanswered and described", "unanswered-property 0xd02a 0x200a", "unanswered property 0xd02a must be listed"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text(kMinimal);
    text.append(c.line);
    std::string error;
    EXPECT_FALSE(ParseCameraModel(text, error));
    // rfind from position 0 can match only at the very start, so the line number is checked too,
    // while the rest of the message may change freely.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // The space after "properties" keeps the search from matching "properties-before", should
  // kMinimal ever gain such a line.
  for (const std::string_view missing : {"model", "usb-product", "operations", "properties "}) {
    SCOPED_TRACE(std::string(missing));
    std::string text(kMinimal);
    const std::size_t at = text.find(std::string(missing));
    // Erases up to the line break but not the break itself, leaving an empty line. The word must
    // occur in kMinimal, or erase throws out_of_range.
    text.erase(at, text.find('\n', at) - at);
    std::string error;
    EXPECT_FALSE(ParseCameraModel(text, error));
    // Only some message is required here, as taking out one line can cause more than one fault:
    // without "properties", both prop rows also describe unlisted codes.
    EXPECT_FALSE(error.empty());
  }
}

TEST(CameraModelFile, StandardPictureSizesAreTheImageSizeStrings) {
  const auto sizes = StandardPictureSizesOf(*BuiltInModel("coolpix3700"));
  std::map<std::u16string, std::pair<std::uint32_t, std::uint32_t>> read;
  // Copies each size into a pair, which can be compared and printed, under its text as key. The
  // map sorts, so the order of the sizes is not tested.
  for (const auto& [text, size] : sizes) read[text] = {size.width, size.height};
  EXPECT_EQ(read, (decltype(read){{u"640x480", {640, 480}},
                                  {u"1024x768", {1024, 768}},
                                  {u"1600x1200", {1600, 1200}},
                                  {u"2048x1536", {2048, 1536}}}));
  // What is no "WxH" of two numbers from 1 to 65535 is no size.
  for (const std::u16string_view bad : {u"", u"640", u"640x", u"x480", u"0x480", u"640x0", u"65536x480", u"640x480 ",
                                        u"+640x480", u"640X480", u"640x480x2", u"00000640x480"}) {
    EXPECT_FALSE(ParsePictureSize(bad)) << std::string(bad.begin(), bad.end());
  }
  // Both limits at once: 65535 is the largest number accepted and 1 the smallest, next to the
  // refused 65536 and 0 above.
  const auto largest = ParsePictureSize(u"65535x1");
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->width, 65535u);
}

TEST(CameraModelFile, PictureSizesComeFromTheSupportedSizesInTheImageSizeOrder) {
  const auto sizes = [](std::string_view name) {
    std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> out;
    // The key is the value of the image size property, the number a host would write to choose
    // that size.
    for (const auto& [value, size] : PictureSizesOf(*BuiltInModel(name))) out[value] = {size.width, size.height};
    return out;
  };
  using Sizes = std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>>;
  // Sizes do not follow the numbers: value 3 is 2048x1536 and 7 is 1600x1200, while 2 is the
  // smallest, 640x480. Pairing sizes with sorted values would therefore give wrong pictures.
  EXPECT_EQ(sizes("sx100is"),
            (Sizes{{0, {3264, 2448}}, {1, {2592, 1944}}, {3, {2048, 1536}}, {7, {1600, 1200}}, {2, {640, 480}}}));
  EXPECT_EQ(sizes("a640"),
            (Sizes{{0, {3648, 2736}}, {1, {2816, 2112}}, {3, {2272, 1704}}, {7, {1600, 1200}}, {2, {640, 480}}}));
  // The S60 lists one size more than its image size property offers: left out.
  EXPECT_EQ(sizes("s60"), (Sizes{{0, {2592, 1944}}, {1, {2048, 1536}}, {3, {1600, 1200}}, {2, {640, 480}}}));
}

}  // namespace
}  // namespace vcam
