// Conformance: for each model, what the virtual camera sends over its PTP link (DeviceInfo and every
// property description, before release control, with it on and in each exposure mode the facts cover; a
// camera of standard capture has the one state "before") is compared with the published facts of the real
// camera, read from docs/cameras/*.md. Every deliberate
// difference is listed below with its reason; a listed difference that no longer differs fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

#include "vcam/fact_files.h"
#include "vcam/vcam_support.h"

namespace vcam::test {
namespace {

namespace op = ptp::op;
namespace prop = ptp::prop;
using ptp::DataType;

// Where each model's facts are: its fact file, and the headings (their start) of its sections.
struct ModelFacts {
  CameraSpec (*spec)();
  const char* file;              // docs/cameras/<file>.md
  const char* deviceInfoBefore;  // DeviceInfo before release control; "" when not published
  const char* deviceInfoOn;      // with release control on
  const char* descriptionsBefore;
  const char* descriptionsOn;  // mode P
  const char* otherModes;      // the rows that differ in Tv, Av and M
};

template <std::size_t Index>
CameraSpec PowerShot() {
  return ModelSpecs()[Index];
}

// clang-format off
const ModelFacts kModels[] = {
    {PowerShot<0>, "sx100is", "DeviceInfo before release control", "DeviceInfo with release control on",
     "Before release control: values and defaults", "Device property descriptions with release control on", ""},
    {PowerShot<1>, "g9", "", "DeviceInfo", "", "Device property descriptions", ""},
    {PowerShot<2>, "s5is", "", "DeviceInfo", "", "Device property descriptions", ""},
    {PowerShot<3>, "a640", "DeviceInfo before release control", "DeviceInfo with release control on",
     "Property values before release control", "Device property descriptions with release control on",
     "What changes in the other shooting modes"},
    {PowerShot<4>, "a95", "", "DeviceInfo", "", "Device property descriptions", ""},
    {PowerShot<5>, "s60", "Before release control", "DeviceInfo", "Before release control",
     "Device property descriptions with release control on", ""},
    {StandardPtpSpec, "coolpix3700", "DeviceInfo", "", "Device property descriptions", "", ""},
};

// A deliberate difference: the model, the state ("before", "on", "Tv", "Av", "M"), the property (0 for a
// DeviceInfo field), the field, and why.
struct Difference {
  const char* model;
  const char* state;
  std::uint16_t code;
  const char* field;
  const char* reason;
};

const Difference kDifferences[] = {
    // Values the model cannot hold twice: one value per property serves both states.
    {"sx100is", "before", 0xd034, "current", "the clock of two other sessions; the model holds the one with release control on"},
    {"sx100is", "on", 0xd033, "current", "the owner's name is not copied into the facts; the model's owner name is empty"},
    {"sx100is", "before", 0xd050, "current", "two readings (0, then 1); the model holds the 1 read with release control on"},
    {"a640", "before", 0xd034, "current", "the clock of another session (2006); the model holds [ARD]'s"},
    {"a640", "before", 0xd033, "current", "the owner's name is not copied into the facts; the model's is [ARD]'s empty one"},
    {"s60", "before", 0xd034, "current", "the clock, read 30 s before the capture summary's; the model holds that one"},
    {"s60", "before", 0xd02c, "current", "zeros before release control, the current size with it on; the model holds the latter"},
    // Cells that refer to other facts or comment instead of giving a value.
    {"sx100is", "before", 0xd02c, "values", "\"the same 15 entries as with release control on\", compared there"},
    {"a640", "before", 0xd02c, "values", "\"the same 15 entries as with release control on\", compared there"},
    {"sx100is", "before", 0xd034, "default", "[PPC] did not compare it; the model's default is inferred"},
    {"sx100is", "before", 0xd033, "default", "[PPC]'s remark, no value; the model's default is inferred"},
    // DeviceInfo fields printed other than as the camera sent them.
    {"a95", "on", 0, "vendorExtensionID", "printed as libgphoto2's rewrite 0xb; real cameras send 6"},
    {"s60", "on", 0, "vendorExtensionID", "printed as libgphoto2's rewrite 0x0b; real cameras send 6"},
    {"s60", "on", 0, "properties", "described (the A95's with 0xd020, in code order), not printed; the model lists that"},
    // Properties listed without a published description in that state.
    {"a640", "on", 0xd402, "row", "[ARD] queried no 0xD4xx code; the model keeps the description before release control"},
    {"a640", "on", 0xd407, "row", "[ARD] queried no 0xD4xx code; the model keeps the description before release control"},
    // The standard's capture sequence, which the SDK is built to; CameraSpec::captureCompleteEvent off gives
    // the camera's own.
    {"coolpix3700", "before", 0, "eventsAfterInitiateCapture", "libgphoto2 records no CaptureComplete; the model sends the standard's"},
};
// clang-format on

std::string Hex(std::uint16_t code) {
  std::ostringstream text;
  text << "0x" << std::hex << code;
  return text.str();
}

// One cell as a value of `type`: a number, a[...] for an array, the text itself for a string, each maybe
// followed by a remark in parentheses; nullopt for a cell that holds no such value (only a remark, a
// reference to other facts).
std::optional<ptp::PropValue> CellValue(DataType type, std::string cell) {
  if (const auto remark = cell.find(" ("); remark != std::string::npos && cell.ends_with(")")) cell.resize(remark);
  if (type == DataType::String) return ptp::MakeStringValue(std::u16string(cell.begin(), cell.end()));
  const auto number = [](std::string_view word) -> std::optional<std::int64_t> {
    int base = 10;
    if (word.starts_with("0x")) {
      base = 16;
      word.remove_prefix(2);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
  };
  if (ptp::IsArrayType(type)) {
    if (!cell.starts_with("a[") || !cell.ends_with("]")) return std::nullopt;
    std::vector<std::int64_t> elements;
    std::istringstream list(cell.substr(2, cell.size() - 3));
    std::string element;
    while (std::getline(list, element, ',')) {
      const auto value = number(element);
      if (!value) return std::nullopt;
      elements.push_back(*value);
    }
    return ptp::MakeArrayValue(type, elements);
  }
  const auto value = number(cell);
  if (!value) return std::nullopt;
  return ptp::MakeValue(type, *value);
}

class Conformance : public CameraTest {
 protected:
  void SetUp() override {}

  void Check(const ModelFacts& facts) {
    model_ = facts.file;
    CameraSpec spec = facts.spec();
    spec.modeChangeDelay = std::chrono::milliseconds(0);
    OpenCamera(spec);
    const FactFile file = ReadFactFile(facts.file);
    ASSERT_FALSE(file.sections.size() < 2) << "cannot read docs/cameras/" << facts.file << ".md";

    state_ = "before";
    CheckDeviceInfo(file, facts.deviceInfoBefore);
    CheckDescriptions(file, facts.descriptionsBefore);
    CheckUsb(file, spec);
    CheckCapture(file);
    if (!spec.modelData->HasReleaseControl()) return;
    // As the hosts of the dumps did: event routing 4, then release control.
    ASSERT_TRUE(SetProperty(prop::EventRouting, DataType::UInt16, 4).ok());
    StartReleaseControl();
    state_ = "on";
    CheckDeviceInfo(file, facts.deviceInfoOn);
    const auto modeP = CheckDescriptions(file, facts.descriptionsOn);
    if (*facts.otherModes != '\0') CheckOtherModes(file, facts.otherModes, modeP);
  }

  // The USB ids, where the facts give them.
  void CheckUsb(const FactFile& file, const CameraSpec& spec) {
    const FactSection* section = file.Section("USB");
    if (!section) return;
    const std::pair<const char*, std::uint32_t> ids[] = {{"usbVendor", spec.vendorId}, {"usbProduct", spec.modelId}};
    for (const auto& [key, sent] : ids) {
      const auto fact = Entry(*section, key);
      const auto codes = fact ? LeadingCodes(*fact) : std::vector<std::uint16_t>{};
      Compare(0, key, codes.size() == 1 && codes[0] == sent, fact.value_or("none"),
              Hex(static_cast<std::uint16_t>(sent)));
    }
  }

  // The events a camera of standard capture sends after InitiateCapture, where the facts give them.
  void CheckCapture(const FactFile& file) {
    const FactSection* section = file.Section("Capture");
    const auto fact = section ? Entry(*section, "eventsAfterInitiateCapture") : std::nullopt;
    if (!fact) return;
    ASSERT_TRUE(Run(op::InitiateCapture, {0, 0}).ok());
    std::vector<std::uint16_t> sent;
    while (const auto event = NextEvent(sent.empty() ? 10s : 300ms)) sent.push_back(event->code);
    Compare(0, "eventsAfterInitiateCapture", LeadingCodes(*fact) == sent, *fact, Codes(sent));
  }

  // The fields and lists a DeviceInfo section gives.
  void CheckDeviceInfo(const FactFile& file, const char* heading) {
    if (*heading == '\0') return;
    const FactSection* section = file.Section(heading);
    ASSERT_NE(section, nullptr) << heading;
    const auto info = DeviceInfo();
    ASSERT_TRUE(info);
    const auto text = [](const std::optional<std::u16string>& value) {
      return value ? std::string(value->begin(), value->end()) : std::string();
    };
    const std::pair<const char*, std::string> strings[] = {{"manufacturer", text(info->manufacturer)},
                                                           {"model", text(info->model)},
                                                           {"deviceVersion", text(info->deviceVersion)}};
    for (const auto& [key, sent] : strings) {
      if (const auto fact = Entry(*section, key)) Compare(0, key, *fact == sent, *fact, sent);
    }
    if (const auto fact = Entry(*section, "vendorExtensionDesc")) {
      const std::string sent = text(info->vendorExtensionDesc);
      Compare(0, "vendorExtensionDesc", fact->starts_with("empty") ? sent.empty() : *fact == sent, *fact, sent);
    }
    const std::pair<const char*, std::uint16_t> numbers[] = {{"vendorExtensionVersion", info->vendorExtensionVersion},
                                                             {"standardVersion", info->standardVersion},
                                                             {"functionalMode", info->functionalMode}};
    for (const auto& [key, sent] : numbers) {
      if (const auto fact = Entry(*section, key)) {
        const auto value = CellValue(DataType::UInt16, *fact);
        Compare(0, key, value == ptp::MakeValue(DataType::UInt16, sent), *fact, std::to_string(sent));
      }
    }
    if (const auto fact = Entry(*section, "vendorExtensionID")) {
      const auto codes = LeadingCodes(*fact);  // the id is printed as a 0x number
      Compare(0, "vendorExtensionID", !codes.empty() && codes.front() == info->vendorExtensionId, *fact,
              std::to_string(info->vendorExtensionId));
    }
    const std::pair<const char*, const std::vector<std::uint16_t>*> lists[] = {
        {"operations", &info->operations},
        {"events", &info->events},
        {"properties", &info->deviceProperties},
        {"captureFormats", &info->captureFormats},
        {"imageFormats", &info->imageFormats}};
    for (const auto& [key, sent] : lists) {
      const auto fact = Entry(*section, key);
      if (fact && !fact->starts_with("not published"))
        Compare(0, key, LeadingCodes(*fact) == *sent, *fact, Codes(*sent));
    }
    // [ARD] gives the A640's set of 0xD0xx codes with release control on, and the answer to every other.
    if (const auto fact = Entry(*section, "[ARD] with release control on")) {
      const auto described = LeadingCodes(*fact);
      std::vector<std::uint16_t> listed;
      for (std::uint16_t code : info->deviceProperties) {
        if ((code & 0xFF00) == 0xD000) listed.push_back(code);
      }
      std::sort(listed.begin(), listed.end());
      Compare(0, "properties", listed == described, *fact, Codes(listed));
      for (std::uint16_t code = 0xD000; code <= 0xD07F; ++code) {
        std::vector<std::uint8_t> data;
        const bool has = std::find(described.begin(), described.end(), code) != described.end();
        const auto answer = RunIn(op::GetDevicePropDesc, {code}, data).code;
        Compare(code, "answer", answer == (has ? ptp::rc::OK : ptp::rc::ParameterNotSupported),
                has ? "a description" : "0x2006", Hex(answer));
      }
    }
  }

  // Each row of the section's table against the description the camera sends now; every property the
  // camera lists must have a row. Returns the rows by code.
  std::map<std::uint16_t, std::vector<std::string>> CheckDescriptions(const FactFile& file, const char* heading) {
    std::map<std::uint16_t, std::vector<std::string>> rows;
    if (*heading == '\0') return rows;
    const FactSection* section = file.Section(heading);
    EXPECT_TRUE(section && !section->tables.empty()) << heading;
    if (!section || section->tables.empty()) return rows;
    const auto& table = section->tables.front();
    const auto header = table.front();
    for (std::size_t i = 1; i < table.size(); ++i) {
      const auto code = LeadingCodes(table[i].at(0));
      if (code.size() == 1) rows[code[0]] = table[i];
    }
    for (const auto& [code, row] : rows) CheckRow(code, header, row);
    const auto info = DeviceInfo();
    EXPECT_TRUE(info);
    for (const std::uint16_t code : info ? info->deviceProperties : std::vector<std::uint16_t>{}) {
      if (rows.count(code) == 0) Compare(code, "row", false, "no published description", "listed");
    }
    return rows;
  }

  // The A640's other modes: the rows the facts list for a mode, and the mode P row for every other
  // property (the facts list only the rows that differ; the clock is left out).
  void CheckOtherModes(const FactFile& file, const char* heading,
                       const std::map<std::uint16_t, std::vector<std::string>>& modeP) {
    const FactSection* section = file.Section(heading);
    ASSERT_TRUE(section && !section->tables.empty()) << heading;
    const auto& table = section->tables.front();
    const std::vector<std::string> header(table.front().begin() + 1, table.front().end());
    const std::pair<const char*, std::int64_t> modes[] = {{"Tv", 2}, {"Av", 3}, {"M", 4}};
    for (const auto& [name, number] : modes) {
      state_ = name;
      ASSERT_TRUE(SetProperty(prop::ExposureMode, DataType::UInt8, number).ok());
      std::map<std::uint16_t, std::vector<std::string>> rows = modeP;
      rows.erase(0xD034);
      for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i].at(0) != name) continue;
        rows[LeadingCodes(table[i].at(1)).at(0)] = std::vector<std::string>(table[i].begin() + 1, table[i].end());
      }
      for (const auto& [code, row] : rows) CheckRow(code, header, row);
    }
  }

  void CheckRow(std::uint16_t code, const std::vector<std::string>& header, const std::vector<std::string>& row) {
    const auto column = [&](std::string_view name) -> std::optional<std::string> {
      for (std::size_t i = 0; i < header.size() && i < row.size(); ++i) {
        if (header[i].starts_with(name)) return row[i];
      }
      return std::nullopt;
    };
    // A property the camera listed and gave no description: the response it gave instead.
    if (const auto answer = column("answer"); answer && !answer->empty()) {
      std::vector<std::uint8_t> data;
      const auto sent = RunIn(op::GetDevicePropDesc, {code}, data).code;
      const auto fact = LeadingCodes(*answer);
      Compare(code, "answer", fact.size() == 1 && fact[0] == sent, *answer, Hex(sent));
      return;
    }
    const auto desc = Describe(code);
    if (!desc) {
      Compare(code, "row", false, "a description", "none");
      return;
    }
    const std::string type = column("data type").value_or("");
    Compare(code, "type", type == Hex(static_cast<std::uint16_t>(desc->dataType)), type,
            Hex(static_cast<std::uint16_t>(desc->dataType)));
    const std::string getSet = column("get/set").value_or("");
    Compare(code, "get/set", getSet == (desc->getSet ? "rw" : "ro"), getSet, desc->getSet ? "rw" : "ro");
    const char* forms[] = {"none", "range", "enum"};
    const std::string form = column("form").value_or("");
    Compare(code, "form", form == forms[static_cast<int>(desc->form) % 3], form,
            forms[static_cast<int>(desc->form) % 3]);
    for (const auto& [name, sent] : {std::pair{"current", &desc->current}, {"default", &desc->factoryDefault}}) {
      const auto cell = column(name);
      if (!cell || cell->empty()) continue;  // not published
      const auto fact = CellValue(desc->dataType, *cell);
      Compare(code, name, fact && *fact == *sent, *cell, "(the camera's)");
    }
    if (const auto values = column("values")) CheckValues(code, *desc, *values);
  }

  void CheckValues(std::uint16_t code, const ptp::DevicePropDesc& desc, const std::string& cell) {
    std::vector<std::string> words;
    std::istringstream text(cell.starts_with("min max step:") ? cell.substr(13) : cell);
    for (std::string word; text >> word;) words.push_back(word);
    std::vector<ptp::PropValue> fact;
    for (const std::string& word : words) {
      const auto value = CellValue(desc.dataType, word);
      if (!value) {
        Compare(code, "values", false, cell, "(the camera's)");
        return;
      }
      fact.push_back(*value);
    }
    const std::vector<ptp::PropValue> sent = desc.form == ptp::PropForm::Range
                                                 ? std::vector{desc.rangeMin, desc.rangeMax, desc.rangeStep}
                                                 : desc.enumeration;
    Compare(code, "values", fact == sent, cell, "(the camera's)");
  }

  // One comparison: passes when equal and no difference is listed for it, or when a listed difference
  // differs indeed.
  void Compare(std::uint16_t code, const std::string& field, bool equal, const std::string& fact,
               const std::string& sent) {
    const auto listed = std::find_if(std::begin(kDifferences), std::end(kDifferences), [&](const Difference& d) {
      return model_ == d.model && state_ == d.state && d.code == code && field == d.field;
    });
    if (listed == std::end(kDifferences)) {
      EXPECT_TRUE(equal) << model_ << " " << state_ << " " << Hex(code) << " " << field << ": fact \"" << fact
                         << "\", sent " << sent;
    } else {
      EXPECT_FALSE(equal) << model_ << " " << state_ << " " << Hex(code) << " " << field
                          << ": listed as a difference but equal";
      used_.insert(listed);
    }
  }

  static std::string Codes(const std::vector<std::uint16_t>& codes) {
    std::string text;
    for (std::uint16_t code : codes) text += Hex(code) + " ";
    return text;
  }

  std::string model_;
  std::string state_;
  std::set<const Difference*> used_;
};

TEST_F(Conformance, EveryModelSendsWhatThePublishedFactsSay) {
  for (const ModelFacts& facts : kModels) {
    SCOPED_TRACE(facts.file);
    Check(facts);
  }
  for (const Difference& difference : kDifferences)
    EXPECT_EQ(used_.count(&difference), 1u)
        << "a listed difference never compared: " << difference.model << " " << difference.state << " "
        << Hex(difference.code) << " " << difference.field;
}

}  // namespace
}  // namespace vcam::test
