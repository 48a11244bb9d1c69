// get and set.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "camera/camera.h"
#include "commands.h"
#include "platform/codepage.h"
#include "property_names.h"

namespace lumctl {

namespace {

// A property code with the text the camera gave for it at the time of asking. It is a snapshot:
// setting the property does not update it, which is why RunSet asks again afterwards.
struct Described {
  std::uint16_t code = 0;
  CamCtrl::PropertyText text;
};

// The properties the definitions name that the camera describes, in code order.
std::vector<Described> DescribeAll(CamCtrl& camera) {
  std::vector<Described> all;
  for (const std::uint16_t code : CamCtrl::DefinedProperties()) {
    Described property{code, {}};
    // A defined property the camera does not describe is left out, so neither the list of get nor
    // the names in an error message include it.
    if (camera.DescribeProperty(code, property.text)) all.push_back(std::move(property));
  }
  return all;
}

// The property the command line names, by its name or its code; the reason printed when there is none.
std::optional<Described> FindProperty(CamCtrl& camera, const std::string& wanted) {
  const auto all = DescribeAll(camera);
  const auto code = ParseHexCode(wanted);
  for (const Described& property : all) {
    // Text that parses as a hex code is compared with codes only, otherwise with names only. The
    // parsed code keeps its 32 bits: 0x15007 matches nothing instead of being cut to 0x5007.
    if (code ? property.code == *code : SameName(wanted, property.text.name)) return property;
  }
  std::string names;
  for (const Described& property : all)
    names += (names.empty() ? "" : ", ") + platform::Utf16ToUtf8(property.text.name);
  if (names.empty()) {
    Complain(LUM_TEXT("the camera has no property %1"), wanted);
  } else {
    Complain(LUM_TEXT("the camera has no property %1 (it has: %2)"), wanted, names);
  }
  return std::nullopt;
}

// Whether the camera's description allows the number: one of the listed values, or for a range a
// whole number of steps from the minimum. With -3000 to 3000 in steps of 1000, -2000 passes (1000
// % 1000 is 0) and 500 does not (3500 % 1000 is 500).
bool Offers(const CamCtrl::PropertyText& property, std::int32_t number) {
  if (!property.range) {
    return std::any_of(property.values.begin(), property.values.end(),
                       [number](const auto& value) { return value.number == number; });
  }
  if (property.values.size() != 3) return false;
  // Widened to 64 bits because number - minimum can exceed 32: 2000000000 less -2000000000 is
  // 4000000000. The step > 0 test below also keeps the remainder from dividing by zero.
  const std::int64_t minimum = property.values[0].number;
  const std::int64_t maximum = property.values[1].number;
  const std::int64_t step = property.values[2].number;
  return step > 0 && number >= minimum && number <= maximum && (number - minimum) % step == 0;
}

}  // namespace

int RunGet(Session& session, const CommandLine& line) {
  if (const int status = session.Connect(); status != kExitOk) return status;
  CamCtrl& camera = session.Camera();
  if (!line.property) {
    for (const Described& property : DescribeAll(camera))
      std::printf("%s\n", PropertyLine(property.code, property.text).c_str());
    return kExitOk;
  }
  const auto property = FindProperty(camera, *line.property);
  if (!property) return kExitBadArguments;
  // No newline after the second %s: OfferedValues ends each of its lines itself and may be empty.
  std::printf("%s\n%s", PropertyLine(property->code, property->text).c_str(), OfferedValues(property->text).c_str());
  return kExitOk;
}

// Checks the value against the camera's own description before sending it. Property and value are
// dereferenced unchecked, so the command line must hold both.
int RunSet(Session& session, const CommandLine& line) {
  if (const int status = session.Connect(); status != kExitOk) return status;
  CamCtrl& camera = session.Camera();
  const auto property = FindProperty(camera, *line.property);
  if (!property) return kExitBadArguments;
  const std::string name = platform::Utf16ToUtf8(property->text.name);
  // A camera takes no value for a property it only reports, nor for one it offers no value of in its mode.
  if (!property->text.settable || (!property->text.range && property->text.values.empty())) {
    Complain(LUM_TEXT("%1 is read-only in the camera's current mode"), name);
    return kExitFailed;
  }
  const auto number = ValueNumber(*line.value, property->text);
  // ValueNumber only turns text into a number; a hex code passes it without being on the list, so
  // Offers has to decide.
  if (!number || !Offers(property->text, *number)) {
    std::string offered = OfferedValues(property->text);
    if (!offered.empty()) offered.pop_back();
    Complain(LUM_TEXT("the camera does not offer %1 for %2; it offers:\n%3"), *line.value, name, offered);
    return kExitBadArguments;
  }
  if (!camera.SetProperty(property->code, *number)) {
    // A failed set has two causes, told apart here: a non-empty reason means the camera is gone,
    // an empty one that it refused the value.
    if (const std::string lost = session.CameraLost(); !lost.empty()) {
      Complain(LUM_TEXT("%1 while %2 was being set for %3"), lost, *line.value, name);
      return kExitFailed;
    }
    Complain(LUM_TEXT("the camera refused %1 for %2"), *line.value, name);
    return kExitFailed;
  }
  CamCtrl::PropertyText now;
  // Prints what the camera reports now, not what was asked for. If it gives no description,
  // nothing is printed and the status is still success, since the set itself went through.
  if (camera.DescribeProperty(property->code, now)) std::printf("%s\n", PropertyLine(property->code, now).c_str());
  return kExitOk;
}

}  // namespace lumctl
