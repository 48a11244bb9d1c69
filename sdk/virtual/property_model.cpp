#include "virtual/property_model.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ptp/bytes.h"
#include "ptp/codes.h"

namespace vcam {

namespace {

using ptp::PropForm;

// The bytes of one value of `type`, checked: exactly one value, nothing after it.
std::optional<ptp::PropValue> ReadOne(ptp::DataType type, std::span<const std::uint8_t> bytes) {
  ptp::ByteReader reader(bytes);
  ptp::PropValue value;
  if (!ptp::ReadValue(reader, type, value) || reader.remaining() != 0) return std::nullopt;
  return value;
}

// The standard's date and time: "YYYYMMDDThhmmss", maybe tenths of a second (".s"), maybe "Z" or an
// offset from UTC ("+hhmm", "-hhmm"), every field in its range.
bool IsDateTime(std::u16string_view text) {
  const auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
      value = value * 10 + (text[i] - u'0');
    }
    return value;
  };
  const auto year = digits(0, 4), month = digits(4, 2), day = digits(6, 2);
  const auto hour = digits(9, 2), minute = digits(11, 2), second = digits(13, 2);
  if (!year || !month || !day || !hour || !minute || !second || text.size() < 15 || text[8] != u'T') return false;
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59) return false;
  std::size_t at = 15;
  if (at < text.size() && text[at] == u'.') {
    if (!digits(at + 1, 1)) return false;
    at += 2;
  }
  if (at == text.size()) return true;
  if (text[at] == u'Z') return at + 1 == text.size();
  const auto offsetHours = digits(at + 1, 2), offsetMinutes = digits(at + 3, 2);
  return (text[at] == u'+' || text[at] == u'-') && offsetHours && offsetMinutes && *offsetHours <= 23 &&
         *offsetMinutes <= 59 && at + 5 == text.size();
}

// What a value must be beyond its description's form, for the standard properties with a syntax.
bool HoldsTheStandardSyntax(std::uint16_t code, const ptp::PropValue& value) {
  if (code != ptp::prop::StdDateTime) return true;
  const auto text = ptp::ValueAsString(value);
  return text && IsDateTime(*text);
}

// The range is inclusive and counted in steps from `min`: with 10 to 30 step 5, 25 passes (15 % 5
// is 0) and 27 does not (17 % 5 is 2). A value that is no integer fails, and a step of zero is
// ruled out before it can divide.
bool InRange(ptp::DataType type, const ptp::PropValue& value, const ptp::PropValue& min, const ptp::PropValue& max,
             const ptp::PropValue& step) {
  const auto v = ptp::ValueAsInteger(type, value), lo = ptp::ValueAsInteger(type, min);
  const auto hi = ptp::ValueAsInteger(type, max), by = ptp::ValueAsInteger(type, step);
  return v && lo && hi && by && *by > 0 && *v >= *lo && *v <= *hi && (*v - *lo) % *by == 0;
}

}  // namespace

PropertyModel::PropertyModel(std::shared_ptr<const CameraModel> model, std::uint16_t zoomMax)
    : model_(std::move(model)), zoomMax_(zoomMax) {
  // These values must be stored before EnterMode runs: it reads the exposure mode from them and
  // calls at() for each code.
  for (const auto& [code, row] : model_->descriptions) current_[code] = row.current;
  // The camera starts in the exposure mode of its data; a mode's own description of a property may hold
  // another current value.
  EnterMode(std::nullopt, Number(ptp::prop::ExposureMode));
  // EnterMode marks what it touches, but the starting state is no change to report.
  changed_.clear();
}

bool PropertyModel::Has(std::uint16_t code) const { return current_.count(code) != 0; }

void PropertyModel::NameModel(const std::u16string& model) {
  for (const std::uint16_t code : {ptp::prop::ModelName, ptp::kPropDeviceFriendlyName}) {
    const auto row = model_->descriptions.find(code);
    // The name goes straight into current_, not through Assign, so it is not reported as a change.
    // A model that lacks the property, or holds it as another type, is left alone.
    if (row != model_->descriptions.end() && row->second.type == ptp::DataType::String)
      current_[code] = ptp::MakeStringValue(model);
  }
}

// A mode's own row wins and the plain row fills in for the rest. The pointer leads into model_, so
// two modes that share the plain row give the same address, which EnterMode relies on.
const ModelProperty* PropertyModel::RowInMode(std::uint16_t code, std::optional<std::int64_t> mode) const {
  if (mode) {
    if (const auto inMode = model_->modeDescriptions.find(*mode); inMode != model_->modeDescriptions.end()) {
      if (const auto row = inMode->second.find(code); row != inMode->second.end()) return &row->second;
    }
  }
  const auto plain = model_->descriptions.find(code);
  return plain == model_->descriptions.end() ? nullptr : &plain->second;
}

const ModelProperty* PropertyModel::Row(std::uint16_t code) const {
  return RowInMode(code, Number(ptp::prop::ExposureMode));
}

ptp::PropValue PropertyModel::RangeMax(const ModelProperty& row) const {
  return row.code == ptp::prop::ZoomPosition ? ptp::MakeValue(row.type, zoomMax_) : row.rangeMax;
}

bool PropertyModel::Offers(const ModelProperty& row, const ptp::PropValue& value) const {
  switch (row.form) {
    case PropForm::Range: return InRange(row.type, value, row.rangeMin, RangeMax(row), row.rangeStep);
    case PropForm::Enumeration: return std::find(row.values.begin(), row.values.end(), value) != row.values.end();
    case PropForm::None: return true;  // any value of its type
  }
  return false;
}

// A second, wider test for numbers the description does not offer: the model's limits count, both
// ends included, with no regard to steps or listed values.
bool PropertyModel::Accepts(std::uint16_t code, const ptp::PropValue& value) const {
  const auto accepted = model_->accepted.find(code);
  const ModelProperty* row = Row(code);
  if (accepted == model_->accepted.end() || row == nullptr) return false;
  const auto number = ptp::ValueAsInteger(row->type, value);
  return number && *number >= accepted->second.min && *number <= accepted->second.max;
}

std::optional<ptp::DevicePropDesc> PropertyModel::Describe(std::uint16_t code) const {
  const ModelProperty* row = Row(code);
  if (row == nullptr) return std::nullopt;
  ptp::DevicePropDesc desc;
  desc.code = code;
  desc.dataType = row->type;
  desc.getSet = row->writable ? 1 : 0;
  desc.factoryDefault = row->factoryDefault;
  desc.current = current_.at(code);
  desc.form = row->form;
  if (row->form == PropForm::Range) {
    desc.rangeMin = row->rangeMin;
    desc.rangeMax = RangeMax(*row);
    desc.rangeStep = row->rangeStep;
  } else if (row->form == PropForm::Enumeration) {
    desc.enumeration = row->values;
  }
  return desc;
}

std::optional<ptp::PropValue> PropertyModel::Value(std::uint16_t code) const {
  const auto found = current_.find(code);
  if (found == current_.end()) return std::nullopt;
  return found->second;
}

// The type comes from the plain row, not from Row: Row needs the exposure mode from this method,
// so calling it here would recurse without end.
std::optional<std::int64_t> PropertyModel::Number(std::uint16_t code) const {
  const auto found = current_.find(code);
  const auto row = model_->descriptions.find(code);
  if (found == current_.end() || row == model_->descriptions.end()) return std::nullopt;
  return ptp::ValueAsInteger(row->second.type, found->second);
}

std::uint16_t PropertyModel::Set(std::uint16_t code, std::span<const std::uint8_t> bytes) {
  const ModelProperty* row = Row(code);
  if (row == nullptr) return ptp::rc::DevicePropNotSupported;
  auto value = ReadOne(row->type, bytes);
  if (!model_->HasReleaseControl()) {
    // A camera of standard capture answers as the standard says: a value of another size is of the wrong
    // format, a read-only property denies the write.
    if (!value) return ptp::rc::InvalidDevicePropFormat;
    if (!row->writable) return ptp::rc::AccessDenied;
    if (!HoldsTheStandardSyntax(code, *value)) return ptp::rc::InvalidDevicePropValue;
  }
  if (!value || !row->writable) return ptp::rc::InvalidDevicePropValue;
  if (!Offers(*row, *value) && !Accepts(code, *value)) return ptp::rc::InvalidDevicePropValue;
  Assign(code, std::move(*value));
  return ptp::rc::OK;
}

bool PropertyModel::ChangeByCamera(std::uint16_t code, std::int64_t number) {
  const ModelProperty* plain = RowInMode(code, std::nullopt);
  if (plain == nullptr || ptp::IsArrayType(plain->type) || ptp::DataTypeWidth(plain->type) == 0) return false;
  ptp::PropValue value = ptp::MakeValue(plain->type, number);
  // A number too large for the type cannot read back the same, as 300 in an 8-bit property.
  if (ptp::ValueAsInteger(plain->type, value) != number) return false;  // does not fit the type
  // Offers takes anything for a property without a form, so the read-only case is decided anew
  // after the loop.
  bool held = Offers(*plain, value) || Accepts(code, value);
  for (const auto& [mode, rows] : model_->modeDescriptions) {
    if (const auto row = rows.find(code); row != rows.end()) held = held || Offers(row->second, value);
  }
  // A read-only property without a form holds the values it has, nothing else.
  if (plain->form == PropForm::None && !plain->writable) held = value == current_.at(code);
  if (!held) return false;
  Assign(code, std::move(value));
  return true;
}

void PropertyModel::Assign(std::uint16_t code, ptp::PropValue value) {
  // The old mode has to be read before the value is overwritten. Writing the same mode again marks
  // the code but leaves the other properties as they are.
  const std::optional<std::int64_t> mode = Number(ptp::prop::ExposureMode);
  current_[code] = std::move(value);
  MarkChanged(code);
  if (code == ptp::prop::ExposureMode) {
    const std::optional<std::int64_t> now = Number(ptp::prop::ExposureMode);
    if (now != mode) EnterMode(mode, now);
  }
}

// A property whose description differs between the two modes is changed. The camera keeps the value the
// host chose where the new mode offers it too; a value the camera chose itself (read-only before or now)
// or one the new mode does not offer gives way to the value the mode's description holds.
void PropertyModel::EnterMode(std::optional<std::int64_t> from, std::optional<std::int64_t> to) {
  for (const auto& [code, row] : model_->descriptions) {
    const ModelProperty* before = RowInMode(code, from);
    const ModelProperty* after = RowInMode(code, to);
    // Same address, same description: neither mode has a row of its own for this code.
    if (before == after) continue;
    MarkChanged(code);
    if (!before->writable || !after->writable || !Offers(*after, current_.at(code))) current_[code] = after->current;
  }
}

void PropertyModel::MarkChanged(std::uint16_t code) {
  // A code that changes twice keeps the place of its first change.
  if (std::find(changed_.begin(), changed_.end(), code) == changed_.end()) changed_.push_back(code);
}

std::vector<std::uint16_t> PropertyModel::TakeChanged() { return std::exchange(changed_, {}); }

}  // namespace vcam
