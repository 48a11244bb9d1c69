// The DeviceInfo parse as the library reads it for its report (the SDK's parse, field by field): every
// field in dataset order, and a dataset cut anywhere (or lying about its counts) keeps exactly the fields
// that fit before the cut.

#include <functional>

#include "access/camera_info.h"
#include "gtest/gtest.h"

namespace camera {

namespace {

bool operator==(const CameraInfo& a, const CameraInfo& b) {
  const auto tie = [](const CameraInfo& i) {
    return std::tie(i.standardVersion, i.vendorExtensionId, i.vendorExtensionVersion, i.vendorExtensionDesc,
                    i.functionalMode, i.operations, i.events, i.deviceProperties, i.captureFormats, i.imageFormats,
                    i.manufacturer, i.model, i.deviceVersion, i.serialNumber);
  };
  return tie(a) == tie(b);
}

using Bytes = std::vector<std::uint8_t>;

Bytes U16(std::uint16_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes U32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}
// A string with its count and terminating zero.
Bytes Str(const std::u16string& text) {
  Bytes out{static_cast<std::uint8_t>(text.size() + 1)};
  for (const char16_t c : text + u'\0') {
    const Bytes unit = U16(c);
    out.insert(out.end(), unit.begin(), unit.end());
  }
  return out;
}
Bytes List(const std::vector<std::uint16_t>& codes) {
  Bytes out = U32(static_cast<std::uint32_t>(codes.size()));
  for (const auto code : codes) {
    const Bytes c = U16(code);
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

// One field of the dataset: its bytes and what it puts into the parsed information.
struct Field {
  Bytes bytes;
  std::function<void(CameraInfo&)> set;
};

// Every field differs from its default, so a field read shows.
const std::vector<Field>& Fields() {
  // clang-format off
  static const std::vector<Field> fields = {
      {U16(100), [](CameraInfo& i) { i.standardVersion = 100; }},
      {U32(6), [](CameraInfo& i) { i.vendorExtensionId = 6; }},
      {U16(110), [](CameraInfo& i) { i.vendorExtensionVersion = 110; }},
      {Str(u"Canon"), [](CameraInfo& i) { i.vendorExtensionDesc = u"Canon"; }},
      {U16(1), [](CameraInfo& i) { i.functionalMode = 1; }},
      {List({0x1001, 0x9008}), [](CameraInfo& i) { i.operations = {0x1001, 0x9008}; }},
      {List({0xC00A}), [](CameraInfo& i) { i.events = {0xC00A}; }},
      {List({0xD02A, 0xD008, 0xD045}), [](CameraInfo& i) { i.deviceProperties = {0xD02A, 0xD008, 0xD045}; }},
      {List({0x3801}), [](CameraInfo& i) { i.captureFormats = {0x3801}; }},
      {List({0x3801, 0xB101}), [](CameraInfo& i) { i.imageFormats = {0x3801, 0xB101}; }},
      {Str(u"Canon Inc."), [](CameraInfo& i) { i.manufacturer = u"Canon Inc."; }},
      {Str(u"Камера"), [](CameraInfo& i) { i.model = u"Камера"; }},
      {Str(u"1-4.2"), [](CameraInfo& i) { i.deviceVersion = u"1-4.2"; }},
      {Str(u"VC1"), [](CameraInfo& i) { i.serialNumber = u"VC1"; }},
  };
  // clang-format on
  return fields;
}

TEST(ParseCameraInfo, KeepsTheFieldsThatFitBeforeEveryCut) {
  Bytes dataset;
  for (const Field& f : Fields()) dataset.insert(dataset.end(), f.bytes.begin(), f.bytes.end());
  for (std::size_t cut = 0; cut <= dataset.size(); ++cut) {
    CameraInfo expected;
    expected.standardVersion = 0;  // not read: empty
    std::size_t end = 0;
    for (const Field& f : Fields()) {
      end += f.bytes.size();
      if (end > cut) break;
      f.set(expected);
    }
    EXPECT_TRUE(ParseCameraInfo(std::span(dataset).first(cut)) == expected) << "cut at " << cut;
  }
}

TEST(ParseCameraInfo, CountsBeyondTheDatasetEndTheParse) {
  struct Case {
    const char* name;
    Bytes tail;  // after the vendor extension version
    CameraInfo expected;
  };
  CameraInfo head;
  head.standardVersion = 100;
  head.vendorExtensionId = 6;
  head.vendorExtensionVersion = 110;
  const auto with = [&](auto change) {
    CameraInfo info = head;
    change(info);
    return info;
  };
  Bytes hugeList = Str(u"x");
  const Bytes mode = U16(1), huge = U32(0xFFFFFFFF);
  hugeList.insert(hugeList.end(), mode.begin(), mode.end());
  hugeList.insert(hugeList.end(), huge.begin(), huge.end());
  hugeList.insert(hugeList.end(), {0x01, 0x10, 0x08, 0x90});
  const Case cases[] = {
      {"string count past the end", {200, 'A', 0, 'B', 0}, head},
      {"list count past the end", hugeList, with([](CameraInfo& i) {
         i.vendorExtensionDesc = u"x";
         i.functionalMode = 1;
       })},
      // The standard's strings end with a zero unit: without it the string is malformed and the parse ends.
      {"string without its zero", {2, 'A', 0, 'B', 0}, head},
      // A zero unit inside ends the text; the parse goes on after the whole count.
      {"a zero unit inside", {4, 'A', 0, 0, 0, 'B', 0, 0, 0, 1, 0}, with([](CameraInfo& i) {
         i.vendorExtensionDesc = u"A";
         i.functionalMode = 1;
       })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes dataset = U16(100);
    for (const Bytes& part : {U32(6), U16(110), c.tail}) dataset.insert(dataset.end(), part.begin(), part.end());
    EXPECT_TRUE(ParseCameraInfo(dataset) == c.expected);
  }
}

}  // namespace

}  // namespace camera
