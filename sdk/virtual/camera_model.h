#pragma once
// A virtual camera's model as data: what a real camera reports over PTP (its DeviceInfo, every property
// description, per exposure mode where they differ, its USB identity and its card), read from a model file
// (sdk/virtual/models/*.model, embedded into the library at build time). Most models are PowerShots of the
// release-control family; a model whose operations lack 0x9008 is a camera of standard PTP capture.
//
// The model file is text, one statement a line; "#" starts a comment that runs to the end of the line.
// Numbers are decimal or hexadecimal (0x...); an array value is a[1,2,3] (a[] is empty); a string value is
// "text" (no quote inside).
//
//   model TEXT, manufacturer TEXT, device-version TEXT   the DeviceInfo's strings (the rest of the line)
//   vendor-extension-desc TEXT                            ... and its vendor extension description
//   usb-product ID                                        the USB product id
//   usb-vendor ID                                         the USB vendor id (0x04A9, Canon, when not given)
//   usb-manufacturer TEXT, usb-product-name TEXT          the USB string descriptors (Canon's when not given)
//   standard-version N, functional-mode N                 DeviceInfo fields
//   vendor-extension ID VERSION                           the vendor extension id and version
//   storage-strings "DESCRIPTION" "LABEL"                 the card's StorageInfo strings (may be "")
//   card-capacity BYTES                                   the card's size
//   file-prefix TEXT                                      the pictures' file names: TEXT, 4 digits, ".JPG"
//   operations CODES...                                   the operations, in camera order (lines append)
//   events CODES..., capture-formats CODES..., image-formats CODES...
//   properties CODES...                                   the properties listed with release control on
//   properties-before CODES...                            ... and before it
//   prop CODE TYPE ro|rw FORM DEFAULT CURRENT VALUES...   one description: TYPE is the PTP data type code,
//                                                         FORM none (no values), enum (the values, maybe
//                                                         none) or range (MIN MAX STEP)
//   mode N prop ...                                       the description while the exposure mode (0xD00C)
//                                                         is N, in place of the plain one
//   accept CODE MIN MAX                                   host writes of MIN..MAX are taken besides the
//                                                         values the description lists
//   unlisted-property-answer CODE                         the response to a property the camera lists not
//   unanswered-property CODE RESPONSE                     a property the camera lists but answers every
//                                                         request for with RESPONSE (it has no description)
//
// Every number is checked against its field's width, every value against its data type, and the whole
// model for consistency (each listed property described once or unanswered, mode rows of described
// properties only).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ptp/datasets.h"

namespace vcam {

// One property description as the camera sends it, with its values encoded for its data type.
struct ModelProperty {
  std::uint16_t code = 0;
  ptp::DataType type = ptp::DataType::UInt8;
  bool writable = false;
  ptp::PropForm form = ptp::PropForm::None;
  ptp::PropValue factoryDefault;
  ptp::PropValue current;
  std::vector<ptp::PropValue> values;  // enumeration
  ptp::PropValue rangeMin, rangeMax, rangeStep;
};

// Host writes taken beyond a description's list: any number from min to max.
struct AcceptedRange {
  std::int64_t min = 0;
  std::int64_t max = 0;
};

struct CameraModel {
  std::u16string model;
  std::u16string manufacturer;
  std::u16string deviceVersion;
  std::u16string vendorExtensionDesc;
  std::uint16_t usbVendor = 0x04A9;
  std::uint16_t usbProduct = 0;
  std::u16string usbManufacturer = u"Canon Inc.";
  std::u16string usbProductName = u"Canon Digital Camera";
  std::uint16_t standardVersion = 100;
  std::uint32_t vendorExtensionId = 0;
  std::uint16_t vendorExtensionVersion = 0;
  std::uint16_t functionalMode = 0;
  std::vector<std::uint16_t> operations;
  std::vector<std::uint16_t> events;
  std::vector<std::uint16_t> captureFormats;
  std::vector<std::uint16_t> imageFormats;
  std::vector<std::uint16_t> properties;        // with release control on, camera order
  std::vector<std::uint16_t> propertiesBefore;  // before release control
  std::map<std::uint16_t, ModelProperty> descriptions;
  // Descriptions that replace the plain one while the exposure mode has the key's value.
  std::map<std::int64_t, std::map<std::uint16_t, ModelProperty>> modeDescriptions;
  std::map<std::uint16_t, AcceptedRange> accepted;
  std::uint16_t unlistedPropertyAnswer = 0x200A;
  std::map<std::uint16_t, std::uint16_t> unansweredProperties;  // code: the response to every request
  std::u16string storageDescription = u"SD";
  std::u16string volumeLabel = u"CANON_DC";
  std::uint64_t cardCapacity = 256u << 20;
  std::string filePrefix = "IMG_";

  bool Lists(std::uint16_t operation) const;
  bool ListsEvent(std::uint16_t event) const;
  // A PowerShot of the release-control family: its operations include the start of release control
  // (0x9008), and its vendor operations (0x9000 to 0x9FFF) are Canon's.
  bool HasReleaseControl() const;
};

// Reads a model file; nullopt with the first fault in `error` ("line N: ...") when it is malformed.
std::optional<CameraModel> ParseCameraModel(std::string_view text, std::string& error);

struct PictureSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
// Picture size of each value of the image size property (0xD008): the supported sizes (0xD02C, arrays of
// height, width, ...) taken in groups of equal size, in the order of 0xD008's list; groups past the list
// are left out. Empty when the model describes neither.
std::map<std::uint8_t, PictureSize> PictureSizesOf(const CameraModel& model);

// The top of the zoom position's range (0xD02A); 0 when the model has no zoom.
std::uint16_t ZoomMaxOf(const CameraModel& model);

// Picture size of each value of the standard image size property (0x5003, strings "WxH"), in the order
// of its enumeration; values that are no such size are left out. Empty when the model describes none.
std::map<std::u16string, PictureSize> StandardPictureSizesOf(const CameraModel& model);
// "WxH" (decimal, 1 to 65535 each) as a size; nullopt for anything else.
std::optional<PictureSize> ParsePictureSize(std::u16string_view text);

}  // namespace vcam
