/*
 * Turns the text of a model file into a CameraModel, and derives picture sizes and the zoom limit
 * from a finished model. A one-use reader cuts the text into lines, splits each line into words,
 * picks a handler by the first word and lets it fill the model in place; the first fault ends the
 * reading. Checks that span several statements wait until the text is used up, so a list may name
 * a property that is described further down. Parsing helpers answer with an empty optional or
 * false and leave a message in the caller's string, to which the reader adds the line number. The
 * functions at the end work only on the model they are given and keep no state.
 */
#include "virtual/camera_model.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <utility>

namespace vcam {

namespace {

using ptp::DataType;
using ptp::PropForm;

// The words of one line: a quoted string is one word (quotes kept, so that it reads as a string value);
// a "#" that starts a word starts the comment.
struct Words {
  // Views into the line given to Split, so they last only as long as the text being read.
  std::vector<std::string_view> items;
  std::string_view rest;  // the line after its first word, trimmed and without its comment
  // When this is set, `items` stops before the open quote and `rest` is still empty, so callers
  // test it first.
  bool unterminatedQuote = false;
};

// '\r' counts as a blank because Read cuts lines at '\n' only: a file with CRLF line ends leaves a
// '\r' at the end of each line.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Quotes and "#" have a meaning only where a word starts: a#b is one word, and so is 5". A closing
// quote ends its word even without a blank after it, so "a"b gives two words. Blanks split
// everything outside quotes, so an array is written without them: a[1, 2] would come out as two
// words.
Words Split(std::string_view line) {
  Words words;
  std::size_t i = 0;
  std::size_t end = line.size();  // where the comment starts
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') {
      end = i;
      break;
    }
    const std::size_t start = i;
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        // This also holds for lines whose text is later taken from `rest`: a free text with a word
        // that opens a quote and never closes it is refused.
        words.unterminatedQuote = true;
        return words;
      }
      i = close + 1;
    } else {
      while (i < line.size() && !IsSpace(line[i])) ++i;
    }
    words.items.push_back(line.substr(start, i - start));
  }
  if (!words.items.empty()) {
    // The items point into `line`, so the pointer difference is the first word's offset. For
    // "model  Foo Bar # x" the first word ends at 5 and the comment starts at 15; the ten
    // characters between them trim to "Foo Bar". Blanks and quotes inside the text are kept.
    const std::size_t afterFirst =
        static_cast<std::size_t>(words.items.front().data() - line.data()) + words.items.front().size();
    words.rest = Trim(line.substr(afterFirst, end > afterFirst ? end - afterFirst : 0));
  }
  return words;
}

// A whole word as a number: decimal (maybe negative) or 0x hexadecimal.
std::optional<std::int64_t> Number(std::string_view word) {
  // The sign and the 0x prefix exclude each other: "-0x10" is read as decimal, stops at the "x"
  // and is refused. A second sign is refused too, since from_chars takes no minus for an unsigned
  // number.
  int base = 10;
  bool negative = false;
  if (word.starts_with("0x") || word.starts_with("0X")) {
    base = 16;
    word.remove_prefix(2);
  } else if (word.starts_with('-')) {
    negative = true;
    word.remove_prefix(1);
  }
  // Reached by a bare "0x" or "-", and by the empty element between two commas of an array.
  if (word.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), magnitude, base);
  // Comparing `end` refuses trailing characters: "12ab" would otherwise read as 12. A number too
  // large for 64 bits shows up in `error`.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  // Both signs share this limit, so the cast keeps the value and the negation below cannot
  // overflow.
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (magnitude > kMax) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return negative ? -value : value;
}

// A whole word as a number within T's range: for a 16-bit T, "0xFFFF" gives 65535, while "65536"
// and "-1" give nullopt. The sign is tested before the cast, which would turn a negative number
// into a huge one. A 64-bit T still ends at the int64 maximum, where Number stops.
template <typename T>
std::optional<T> Unsigned(std::string_view word) {
  const auto value = Number(word);
  if (!value || *value < 0 || static_cast<std::uint64_t>(*value) > std::numeric_limits<T>::max()) return std::nullopt;
  return static_cast<T>(*value);
}

// Whether `value` fits a numeric type of up to 64 bits (UINT64 up to the int64 range).
bool Fits(DataType type, std::int64_t value) {
  const std::size_t width = ptp::DataTypeWidth(type);
  if (width == 0) return false;
  const bool isSigned =
      type == DataType::Int8 || type == DataType::Int16 || type == DataType::Int32 || type == DataType::Int64;
  // Eight bytes are handled apart because the shift by 64 below would be undefined. An int64 holds
  // every signed value, so only the unsigned type needs a test.
  if (width == 8) return isSigned || value >= 0;
  const std::int64_t bits = static_cast<std::int64_t>(width) * 8;
  // Int16 has 16 bits and takes -32768 to 32767; UInt8 has 8 bits and takes 0 to 255. The widest
  // shift left here is 32, well inside an int64.
  if (isSigned) return value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << (bits - 1));
  return value >= 0 && value < (std::int64_t{1} << bits);
}

// Range forms and accept statements are limited to these types, since both compare their bounds as
// integers.
bool IsNumericType(DataType type) { return !ptp::IsArrayType(type) && ptp::DataTypeWidth(type) != 0; }

// One value of `type` from its word: a number, a[...] or "text".
std::optional<ptp::PropValue> Value(DataType type, std::string_view word, std::string& error) {
  if (type == DataType::String) {
    // The size test keeps a lone quote from counting as both its own opening and closing mark,
    // which would also make size() - 2 wrap around.
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') {
      error = "a string value must be quoted: " + std::string(word);
      return std::nullopt;
    }
    const std::string_view text = word.substr(1, word.size() - 2);
    // A PTP string stores its length in one byte that counts the terminating null, which leaves
    // 254 characters. The casts matter where char is signed: a byte above 0x7F would compare as
    // negative.
    if (text.size() > 254 || std::any_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E;
        })) {
      error = "a string value takes up to 254 printable ASCII characters";
      return std::nullopt;
    }
    // Widening byte by byte gives the right UTF-16 only because the check above left nothing but
    // ASCII.
    return ptp::MakeStringValue(std::u16string(text.begin(), text.end()));
  }
  if (ptp::IsArrayType(type)) {
    const DataType element = ptp::ElementType(type);
    if (ptp::DataTypeWidth(element) == 0) {
      error = "arrays of 128-bit elements are not supported";
      return std::nullopt;
    }
    if (!word.starts_with("a[") || !word.ends_with(']')) {
      error = "an array value is written a[...]: " + std::string(word);
      return std::nullopt;
    }
    // Drops "a[" and "]": a[1,2,3] has 8 characters, and the 5 from index 2 on are "1,2,3". For
    // a[] nothing is left, the loop is skipped and the array is empty.
    std::string_view list = word.substr(2, word.size() - 3);
    std::vector<std::int64_t> elements;
    while (!list.empty()) {
      const std::size_t comma = list.find(',');
      // Without a further comma `comma` is npos, and substr then takes the whole remainder as the
      // last element.
      const auto elementValue = Number(list.substr(0, comma));
      if (!elementValue || !Fits(element, *elementValue)) {
        error = "bad array element in " + std::string(word);
        return std::nullopt;
      }
      elements.push_back(*elementValue);
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
      // A trailing comma as in a[1,] ends up here. Without this test the loop would end normally
      // and the array would pass as a[1].
      if (list.empty()) {
        error = "bad array element in " + std::string(word);
        return std::nullopt;
      }
    }
    return ptp::MakeArrayValue(type, elements);
  }
  if (!IsNumericType(type)) {
    error = "unsupported data type";
    return std::nullopt;
  }
  const auto number = Number(word);
  if (!number || !Fits(type, *number)) {
    error = "not a value of the property's type: " + std::string(word);
    return std::nullopt;
  }
  return ptp::MakeValue(type, *number);
}

// prop CODE TYPE ro|rw FORM DEFAULT CURRENT VALUES... (the words after "prop").
std::optional<ModelProperty> Property(std::span<const std::string_view> words, std::string& error) {
  // The six fixed words must exist before words[0] to words[5] are read and subspan(6) is taken.
  // Example: "0xD02A 0x0004 rw range 0 0 0 10 1" is a writable UINT16 with default 0 and current
  // value 0, ranging from 0 to 10 in steps of 1.
  if (words.size() < 6) {
    error = "prop needs CODE TYPE ro|rw FORM DEFAULT CURRENT";
    return std::nullopt;
  }
  ModelProperty p;
  const auto code = Unsigned<std::uint16_t>(words[0]);
  const auto type = Unsigned<std::uint16_t>(words[1]);
  if (!code) {
    error = "bad property code " + std::string(words[0]);
    return std::nullopt;
  }
  // The number is checked before it is cast to the enum, so p.type holds only known type codes.
  if (!type || !ptp::IsKnownDataType(*type)) {
    error = "bad data type " + std::string(words[1]);
    return std::nullopt;
  }
  p.code = *code;
  p.type = static_cast<DataType>(*type);
  if (words[2] != "ro" && words[2] != "rw") {
    error = "get/set is ro or rw, not " + std::string(words[2]);
    return std::nullopt;
  }
  p.writable = words[2] == "rw";
  const std::string_view form = words[3];
  const auto values = words.subspan(6);
  if (form == "none") {
    p.form = PropForm::None;
    if (!values.empty()) {
      error = "a property without a form lists no values";
      return std::nullopt;
    }
  } else if (form == "enum") {
    p.form = PropForm::Enumeration;
    // The PTP property description counts its enumeration values in 16 bits. An empty list is
    // accepted.
    if (values.size() > 0xFFFF) {
      error = "too many values";
      return std::nullopt;
    }
  } else if (form == "range") {
    p.form = PropForm::Range;
    // Exactly three values are required here because the range check further down reads parsed[0]
    // to parsed[2] without looking at the size.
    if (values.size() != 3 || !IsNumericType(p.type)) {
      error = "a range is MIN MAX STEP of a numeric type";
      return std::nullopt;
    }
  } else {
    error = "form is none, enum or range, not " + std::string(form);
    return std::nullopt;
  }
  auto factoryDefault = Value(p.type, words[4], error);
  // The current value is parsed only after the default succeeded, so `error` keeps the message of
  // the first failure and the single test below covers both. These two are checked against the
  // data type, not against the listed values or the range.
  auto current = factoryDefault ? Value(p.type, words[5], error) : std::nullopt;
  if (!current) return std::nullopt;
  p.factoryDefault = std::move(*factoryDefault);
  p.current = std::move(*current);
  std::vector<ptp::PropValue> parsed;
  for (const std::string_view word : values) {
    auto value = Value(p.type, word, error);
    if (!value) return std::nullopt;
    parsed.push_back(std::move(*value));
  }
  if (p.form == PropForm::Range) {
    const auto min = ptp::ValueAsInteger(p.type, parsed[0]), max = ptp::ValueAsInteger(p.type, parsed[1]);
    const auto step = ptp::ValueAsInteger(p.type, parsed[2]);
    if (!min || !max || !step || *min > *max || *step <= 0) {
      error = "a range needs MIN <= MAX and a positive STEP";
      return std::nullopt;
    }
    p.rangeMin = std::move(parsed[0]);
    p.rangeMax = std::move(parsed[1]);
    p.rangeStep = std::move(parsed[2]);
  } else {
    p.values = std::move(parsed);
  }
  return p;
}

// Good for one Read: the model is built in a member and moved out at the end, and the record of
// statements already given is not cleared.
class Reader {
 public:
  std::optional<CameraModel> Read(std::string_view text, std::string& error) {
    std::size_t number = 0;
    while (!text.empty()) {
      const std::size_t newline = text.find('\n');
      const std::string_view line = text.substr(0, newline);
      // The last line may lack its '\n'; then the whole remainder is removed, which ends the loop.
      // Empty text never enters the loop and fails in Complete, as the required fields are
      // missing.
      text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
      ++number;
      std::string fault;
      if (!Statement(line, fault)) {
        // Blank and comment lines count as well, so the number matches what an editor shows,
        // starting at 1.
        error = "line " + std::to_string(number) + ": " + fault;
        return std::nullopt;
      }
    }
    std::string fault;
    // These faults belong to no single line, so their message is passed on without a line number.
    if (!Complete(fault)) {
      error = fault;
      return std::nullopt;
    }
    // A member is not moved implicitly on return; without the move the whole model would be
    // copied.
    return std::move(model_);
  }

 private:
  // Runs one line and returns false with a message on a fault. The text statements take `rest`,
  // which keeps the blanks between words, while the others take the split words. A line without
  // words is no fault.
  bool Statement(std::string_view line, std::string& error) {
    const Words words = Split(line);
    if (words.unterminatedQuote) {
      error = "a quote is not closed";
      return false;
    }
    if (words.items.empty()) return true;
    const std::string_view keyword = words.items.front();
    const auto args = std::span(words.items).subspan(1);
    if (keyword == "model") return Text(model_.model, words.rest, "model", error);
    if (keyword == "manufacturer") return Text(model_.manufacturer, words.rest, "manufacturer", error);
    if (keyword == "device-version") return Text(model_.deviceVersion, words.rest, "device-version", error);
    if (keyword == "vendor-extension-desc")
      return Text(model_.vendorExtensionDesc, words.rest, "vendor-extension-desc", error);
    // This field starts with a preset value, so Text cannot tell from a non-empty field that the
    // statement came before. Once does that check instead, and the last argument lets Text
    // overwrite the preset.
    if (keyword == "usb-manufacturer")
      return Once(keyword, error) && Text(model_.usbManufacturer, words.rest, keyword, error, true);
    if (keyword == "usb-product-name")
      return Once(keyword, error) && Text(model_.usbProductName, words.rest, keyword, error, true);
    if (keyword == "usb-product") return Scalars(args, error, model_.usbProduct);
    if (keyword == "usb-vendor") return Once(keyword, error) && Scalars(args, error, model_.usbVendor);
    if (keyword == "card-capacity") return Once(keyword, error) && Scalars(args, error, model_.cardCapacity);
    if (keyword == "storage-strings") return Once(keyword, error) && StorageStrings(args, error);
    if (keyword == "file-prefix") return Once(keyword, error) && FilePrefix(args, error);
    if (keyword == "unanswered-property") return Unanswered(args, error);
    if (keyword == "standard-version") return Scalars(args, error, model_.standardVersion);
    if (keyword == "functional-mode") return Scalars(args, error, model_.functionalMode);
    if (keyword == "vendor-extension")
      return Scalars(args, error, model_.vendorExtensionId, model_.vendorExtensionVersion);
    if (keyword == "unlisted-property-answer") return Scalars(args, error, model_.unlistedPropertyAnswer);
    if (keyword == "operations") return Codes(args, model_.operations, error);
    if (keyword == "events") return Codes(args, model_.events, error);
    if (keyword == "capture-formats") return Codes(args, model_.captureFormats, error);
    if (keyword == "image-formats") return Codes(args, model_.imageFormats, error);
    if (keyword == "properties") return Codes(args, model_.properties, error);
    if (keyword == "properties-before") return Codes(args, model_.propertiesBefore, error);
    if (keyword == "prop") return Describe(args, model_.descriptions, error);
    if (keyword == "mode") {
      const auto mode = args.empty() ? std::nullopt : Unsigned<std::uint8_t>(args[0]);
      if (!mode || args.size() < 2 || args[1] != "prop") {
        error = "mode N prop ...: N is an exposure mode number 0 to 255";
        return false;
      }
      // Skipping N and "prop" leaves the same words a plain prop line has, so Describe serves
      // both. The index operator creates the mode's table on its first row.
      return Describe(args.subspan(2), model_.modeDescriptions[*mode], error);
    }
    if (keyword == "accept") return Accept(args, error);
    error = "unknown statement " + std::string(keyword);
    return false;
  }

  // The rest of a line as a string field; a field without a default (empty) may be given once.
  static bool Text(std::u16string& field, std::string_view text, std::string_view name, std::string& error,
                   bool hasDefault = false) {
    // A non-empty field means "already given", which holds because the check below never lets an
    // empty text be stored.
    if (!hasDefault && !field.empty()) {
      error = std::string(name) + " given twice";
      return false;
    }
    // Quotes are stored as part of the text here, unlike in a string value, and a tab between two
    // words is refused as unprintable.
    if (text.empty() || text.size() > 254 || std::any_of(text.begin(), text.end(), [](char c) {
          return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E;
        })) {
      error = std::string(name) + " takes 1 to 254 printable ASCII characters";
      return false;
    }
    field.assign(text.begin(), text.end());
    return true;
  }

  // Statements whose fields have defaults may be given once.
  bool Once(std::string_view keyword, std::string& error) {
    // insert reports false in `second` when the keyword was already in the set.
    if (!given_.insert(std::string(keyword)).second) {
      error = std::string(keyword) + " given twice";
      return false;
    }
    return true;
  }

  // Unlike Text, this takes "" for either string. Nothing is stored until both have parsed.
  bool StorageStrings(std::span<const std::string_view> args, std::string& error) {
    if (args.size() != 2) {
      error = "storage-strings \"DESCRIPTION\" \"LABEL\"";
      return false;
    }
    const auto description = Value(DataType::String, args[0], error);
    const auto label = description ? Value(DataType::String, args[1], error) : std::nullopt;
    if (!label) return false;
    model_.storageDescription = ptp::ValueAsString(*description).value_or(u"");
    model_.volumeLabel = ptp::ValueAsString(*label).value_or(u"");
    return true;
  }

  // Four letters, digits or "_": a DCF file name is the prefix, four digits and the extension.
  bool FilePrefix(std::span<const std::string_view> args, std::string& error) {
    // The count is tested before args[0] is touched. IMG_ passes; img_ fails for its lower case,
    // and a quoted prefix for its length.
    const bool valid = args.size() == 1 && args[0].size() == 4 &&
                       std::all_of(args[0].begin(), args[0].end(),
                                   [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
    if (!valid) {
      error = "file-prefix takes 4 of A-Z, 0-9 and _";
      return false;
    }
    model_.filePrefix = std::string(args[0]);
    return true;
  }

  bool Unanswered(std::span<const std::string_view> args, std::string& error) {
    // A wrong number of words leaves both optionals empty, so one test below covers the count and
    // the values.
    const auto code = args.size() == 2 ? Unsigned<std::uint16_t>(args[0]) : std::nullopt;
    const auto response = args.size() == 2 ? Unsigned<std::uint16_t>(args[1]) : std::nullopt;
    // 0x2001 is PTP's OK response, which would contradict a property that gets no answer.
    if (!code || !response || *response == 0x2001) {
      error = "unanswered-property CODE RESPONSE, RESPONSE no OK";
      return false;
    }
    if (!model_.unansweredProperties.emplace(*code, *response).second) {
      error = "unanswered-property given twice for " + std::string(args[0]);
      return false;
    }
    return true;
  }

  // Reads one number per field, each checked against that field's own type. For vendor-extension
  // the first word goes to a 32-bit id and the second to a 16-bit version.
  template <typename... T>
  static bool Scalars(std::span<const std::string_view> args, std::string& error, T&... fields) {
    if (args.size() != sizeof...(T)) {
      error = "expected " + std::to_string(sizeof...(T)) + " number(s)";
      return false;
    }
    std::size_t i = 0;
    // The fold over && runs from left to right and stops at the first bad word, so i++ pairs each
    // word with its field. Fields before the bad word are already written by then, but Read
    // returns no model after a fault.
    const bool ok = ([&] {
      const auto value = Unsigned<T>(args[i++]);
      if (value) fields = *value;
      return value.has_value();
    }() && ...);
    if (!ok) error = "a number is missing or out of its field's range";
    return ok;
  }

  // Appends to the list, so one statement can be spread over several lines. The vector keeps the
  // order in the file.
  static bool Codes(std::span<const std::string_view> args, std::vector<std::uint16_t>& list, std::string& error) {
    for (const std::string_view word : args) {
      const auto code = Unsigned<std::uint16_t>(word);
      if (!code) {
        error = "bad code " + std::string(word);
        return false;
      }
      // Searches what earlier lines added too, so a code repeated on another line is also caught.
      if (std::find(list.begin(), list.end(), *code) != list.end()) {
        error = "code " + std::string(word) + " listed twice";
        return false;
      }
      list.push_back(*code);
    }
    return true;
  }

  // Duplicates are judged within the table passed in: a code may appear once among the plain
  // descriptions and once more under each mode.
  static bool Describe(std::span<const std::string_view> args, std::map<std::uint16_t, ModelProperty>& into,
                       std::string& error) {
    auto property = Property(args, error);
    if (!property) return false;
    const std::uint16_t code = property->code;
    if (!into.emplace(code, std::move(*property)).second) {
      error = "property " + std::string(args[0]) + " described twice";
      return false;
    }
    return true;
  }

  // The bounds may be negative, and the property's type may not be known yet, so whether they fit
  // it is left to Complete.
  bool Accept(std::span<const std::string_view> args, std::string& error) {
    const auto code = args.size() == 3 ? Unsigned<std::uint16_t>(args[0]) : std::nullopt;
    const auto min = args.size() == 3 ? Number(args[1]) : std::nullopt;
    const auto max = args.size() == 3 ? Number(args[2]) : std::nullopt;
    if (!code || !min || !max || *min > *max) {
      error = "accept CODE MIN MAX with MIN <= MAX";
      return false;
    }
    if (!model_.accepted.emplace(*code, AcceptedRange{*min, *max}).second) {
      error = "accept given twice for " + std::string(args[0]);
      return false;
    }
    return true;
  }

  // The model as a whole: its fields given, every listed property described, nothing described unlisted.
  bool Complete(std::string& error) const {
    // Zero is the field's initial value and stands for "not given", so a statement with the id 0
    // is refused as well.
    if (model_.model.empty() || model_.manufacturer.empty() || model_.deviceVersion.empty() || model_.usbProduct == 0) {
      error = "model, manufacturer, device-version and usb-product are required";
      return false;
    }
    if (model_.operations.empty() || model_.properties.empty()) {
      error = "operations and properties are required";
      return false;
    }
    // A property may be in both lists; the set checks it once and reports faults in ascending
    // order of code.
    std::set<std::uint16_t> listed(model_.properties.begin(), model_.properties.end());
    listed.insert(model_.propertiesBefore.begin(), model_.propertiesBefore.end());
    for (const std::uint16_t code : listed) {
      if (model_.descriptions.count(code) == 0 && model_.unansweredProperties.count(code) == 0) {
        error = "property " + Hex(code) + " is listed but not described";
        return false;
      }
    }
    for (const auto& [code, description] : model_.descriptions) {
      if (listed.count(code) == 0) {
        error = "property " + Hex(code) + " is described but not listed";
        return false;
      }
    }
    // Together with the two loops above, this puts each listed property in exactly one of the two
    // tables: described or unanswered.
    for (const auto& [code, response] : model_.unansweredProperties) {
      if (listed.count(code) == 0 || model_.descriptions.count(code) != 0) {
        error = "unanswered property " + Hex(code) + " must be listed and not described";
        return false;
      }
    }
    // Only the data type must match; form, values and access may differ by mode. The plain
    // description has passed the listing check by now, so a mode row cannot bring in an unlisted
    // property.
    for (const auto& [mode, descriptions] : model_.modeDescriptions) {
      for (const auto& [code, description] : descriptions) {
        const auto plain = model_.descriptions.find(code);
        if (plain == model_.descriptions.end() || plain->second.type != description.type) {
          error = "mode " + std::to_string(mode) + " describes " + Hex(code) + " unlike its plain description";
          return false;
        }
      }
    }
    // The end() test comes first because the others dereference `plain`. Bounds of 0 and 300 on a
    // UInt8 property are refused, as 300 does not fit.
    for (const auto& [code, range] : model_.accepted) {
      const auto plain = model_.descriptions.find(code);
      if (plain == model_.descriptions.end() || !IsNumericType(plain->second.type) ||
          !Fits(plain->second.type, range.min) || !Fits(plain->second.type, range.max)) {
        error = "accept names " + Hex(code) + ", which is no numeric property that holds its range";
        return false;
      }
    }
    return true;
  }

  // Four digits with leading zeros, highest first: 0xD00C gives d, 0, 0, c and so "0xd00c".
  static std::string Hex(std::uint16_t code) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(code >> shift) & 0xF];
    return text;
  }

  CameraModel model_;
  // Holds only the keywords that went through Once; other statements find repeats through their
  // own field, list or map.
  std::set<std::string> given_;
};

}  // namespace

bool CameraModel::Lists(std::uint16_t operation) const {
  return std::find(operations.begin(), operations.end(), operation) != operations.end();
}

bool CameraModel::ListsEvent(std::uint16_t event) const {
  return std::find(events.begin(), events.end(), event) != events.end();
}

bool CameraModel::HasReleaseControl() const { return Lists(ptp::op::CanonInitiateReleaseControl); }

// A new Reader for each call keeps models apart. `error` is written only on failure and keeps its
// old content on success.
std::optional<CameraModel> ParseCameraModel(std::string_view text, std::string& error) {
  return Reader().Read(text, error);
}

// Example: supported sizes starting 1200,1600 then 1200,1600 then 480,640 form two groups,
// 1600x1200 and 640x480. Image size values 0 and 2 then give 0: 1600x1200 and 2: 640x480.
std::map<std::uint8_t, PictureSize> PictureSizesOf(const CameraModel& model) {
  std::map<std::uint8_t, PictureSize> sizes;
  const auto supported = model.descriptions.find(ptp::prop::SupportedSizes);
  const auto imageSize = model.descriptions.find(ptp::prop::ImageSize);
  if (supported == model.descriptions.end() || imageSize == model.descriptions.end()) return sizes;
  std::vector<PictureSize> groups;
  for (const ptp::PropValue& value : supported->second.values) {
    const auto entry = ptp::ValueAsArray(supported->second.type, value);
    // The length is tested before the elements are read. An entry that is too short or out of
    // range is passed over without ending the current group.
    if (!entry || entry->size() < 2 || (*entry)[0] <= 0 || (*entry)[1] <= 0 || (*entry)[0] > 0xFFFF ||
        (*entry)[1] > 0xFFFF)
      continue;
    // The array has the height first, so the two elements swap places here.
    const PictureSize size{static_cast<std::uint32_t>((*entry)[1]), static_cast<std::uint32_t>((*entry)[0])};
    // Only the last group is compared, so a size that comes back after a different one opens a new
    // group.
    if (groups.empty() || groups.back().width != size.width || groups.back().height != size.height)
      groups.push_back(size);
  }
  const std::vector<ptp::PropValue>& values = imageSize->second.values;
  // Values and groups are paired by position, and the shorter of the two lists ends the pairing.
  for (std::size_t i = 0; i < values.size() && i < groups.size(); ++i) {
    const auto number = ptp::ValueAsInteger(imageSize->second.type, values[i]);
    // A value outside 0 to 255 gets no entry but still uses up its group, so the later pairs do
    // not shift. If a value is listed twice, emplace keeps its first size.
    if (number && *number >= 0 && *number <= 0xFF) sizes.emplace(static_cast<std::uint8_t>(*number), groups[i]);
  }
  return sizes;
}

std::optional<PictureSize> ParsePictureSize(std::u16string_view text) {
  const auto number = [](std::u16string_view digits) -> std::optional<std::uint32_t> {
    // Five digits reach at most 99999, so the sum cannot overflow 32 bits; the range test at the
    // end then refuses what is above 65535.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    std::uint32_t value = 0;
    for (const char16_t c : digits) {
      if (c < u'0' || c > u'9') return std::nullopt;
      value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    return value >= 1 && value <= 0xFFFF ? std::optional(value) : std::nullopt;
  };
  // Splits at the first lower-case "x": "640x480" gives 640 and 480. In "640x480x2" the second
  // part still holds an "x" and fails as a non-digit.
  const std::size_t x = text.find(u'x');
  if (x == std::u16string_view::npos) return std::nullopt;
  const auto width = number(text.substr(0, x)), height = number(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return PictureSize{*width, *height};
}

// The key is the text exactly as the description has it, so a property value can be looked up
// without parsing it again.
std::map<std::u16string, PictureSize> StandardPictureSizesOf(const CameraModel& model) {
  std::map<std::u16string, PictureSize> sizes;
  const auto imageSize = model.descriptions.find(ptp::prop::StdImageSize);
  if (imageSize == model.descriptions.end() || imageSize->second.type != DataType::String) return sizes;
  for (const ptp::PropValue& value : imageSize->second.values) {
    const auto text = ptp::ValueAsString(value);
    if (!text) continue;
    if (const auto size = ParsePictureSize(*text)) sizes.emplace(*text, *size);
  }
  return sizes;
}

std::uint16_t ZoomMaxOf(const CameraModel& model) {
  const auto zoom = model.descriptions.find(ptp::prop::ZoomPosition);
  // rangeMax is filled only for the range form, so a zoom property of another form yields 0. So
  // does a maximum that does not fit 16 bits.
  if (zoom == model.descriptions.end() || zoom->second.form != PropForm::Range) return 0;
  const auto max = ptp::ValueAsInteger(zoom->second.type, zoom->second.rangeMax);
  return max && *max >= 0 && *max <= 0xFFFF ? static_cast<std::uint16_t>(*max) : 0;
}

}  // namespace vcam
