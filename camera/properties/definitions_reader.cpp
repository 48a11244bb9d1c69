/*
 * Parses the definitions text into a map with expat, checking elements, attributes, counts and
 * object numbers against the fixed layout as the events arrive. Start compares a tag with the next
 * child its parent allows and has Begin check the attributes; Text gathers characters; End checks
 * that no child is missing and has Complete convert the text or store the finished value or
 * definition. The stack holds the position in the file, while pointee_, definition_ and the value
 * fields hold the item in progress. Fail records a failure, and Read throws it once expat has
 * returned.
 */
#include "properties/definitions_reader.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "properties/definitions_layout.h"
#include "properties/definitions_values.h"

namespace camera {

namespace {

using namespace definitions_layout;

// The archive versions accepted in the root element. Every stored file carries 4, and the writer writes 4.
// Versions 1 to 3 lay collections out differently (no item_version); the later versions up to 19 lay these
// classes out exactly like 4, so a file another writer stamped with its own version reads the same.
constexpr unsigned kMinVersion = 4;
constexpr unsigned kMaxVersion = 19;

// The bytes of one element's text: names, numbers and string values are short.
constexpr std::size_t kMaxTextBytes = 64 * 1024;

enum class Element : std::uint8_t {
  Document,
  Root,
  Map,
  Count,
  ItemVersion,
  MapItem,
  Code,
  Second,
  Pointer,
  Base,
  Name,
  DataType,
  Values,
  ValueItem,
  ValueName,
  ValueSize,
  ValueType,
  ValueData,
};

constexpr std::string_view TagOf(Element element) {
  switch (element) {
    case Element::Document: return "document";
    case Element::Root: return kRootName;
    case Element::Map: return "defMap";
    case Element::Count: return "count";
    case Element::ItemVersion: return "item_version";
    case Element::MapItem: return "item";
    case Element::Code: return "first";
    case Element::Second: return "second";
    case Element::Pointer: return "px";
    case Element::Base: return "PropertyDefinition";
    case Element::Name: return "m_name";
    case Element::DataType: return "m_dataType";
    case Element::Values: return "m_availProps";
    case Element::ValueItem: return "item";
    case Element::ValueName: return "name";
    case Element::ValueSize: return "size";
    case Element::ValueType: return "data_type";
    case Element::ValueData: return "data";
  }
  return "?";
}

std::string Tag(Element element) { return "<" + std::string(TagOf(element)) + ">"; }

// What a "px" points to; it decides what the pointer element holds.
enum class Pointee : std::uint8_t { Null, Plain, Enum, Range };

// These tables give the one accepted order of children: Start indexes them with the number of
// children already completed, so moving an entry changes which files are accepted. In a collection
// the repeated item must stay last.
constexpr Element kDocumentChildren[] = {Element::Root};
constexpr Element kRootChildren[] = {Element::Map};
constexpr Element kMapChildren[] = {Element::Count, Element::ItemVersion, Element::MapItem};
constexpr Element kMapItemChildren[] = {Element::Code, Element::Second};
constexpr Element kSecondChildren[] = {Element::Pointer};
constexpr Element kDefinitionChildren[] = {Element::Name, Element::DataType};
constexpr Element kEnumChildren[] = {Element::Base, Element::Values};
constexpr Element kRangeChildren[] = {Element::Base};
constexpr Element kValuesChildren[] = {Element::Count, Element::ItemVersion, Element::ValueItem};
constexpr Element kValueItemChildren[] = {Element::ValueName, Element::ValueSize, Element::ValueType,
                                          Element::ValueData};

// A collection's last child, its item, repeats as often as its count says.
bool IsCollection(Element element) { return element == Element::Map || element == Element::Values; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number without sign within `limit`, white space around it allowed.
std::optional<std::uint32_t> ParseUnsigned(std::string_view text, std::uint32_t limit = UINT32_MAX) {
  text = Trimmed(text);
  if (text.empty()) return std::nullopt;
  // 64 bits hold the step past the limit: value is at most 4294967295 before a digit is added and
  // so at most 42949672959 after it. Checking in each round keeps a long row of digits from
  // wrapping.
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > limit) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::int32_t> ParseSigned(std::string_view text) {
  text = Trimmed(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  // The negative side reaches one further: "-2147483648" has the magnitude 0x80000000 and is
  // accepted, while "2147483648" is refused.
  const std::uint32_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
  const auto magnitude = ParseUnsigned(text, limit);
  // ParseUnsigned trims its text again, so a gap after the sign, as in "- 5", would pass without
  // the second test.
  if (!magnitude || (!text.empty() && IsSpace(text.front()))) return std::nullopt;
  // Negated as an unsigned number, where 0x80000000 cannot overflow: 5 becomes 0xFFFFFFFB, which
  // converts to -5.
  return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

// The file's bytes back from expat's UTF-8: the parser reads the file as ISO-8859-1, one code point per
// byte, whatever the declaration says. A character reference above U+00FF has no byte: nullopt.
std::optional<std::string> FileBytes(std::string_view utf8) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      bytes += static_cast<char>(lead);
    } else if ((lead == 0xC2 || lead == 0xC3) && i + 1 < utf8.size()) {
      // Byte 0xE0 of the file arrives as C3 A0: the lead gives 0x03 << 6 = 0xC0, the second byte
      // gives 0x20, together 0xE0 again. Lead C2 covers 0x80 to 0xBF and C3 covers 0xC0 to 0xFF.
      bytes += static_cast<char>((lead & 0x03) << 6 | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

// The attributes of the layout; any other is refused.
struct Attributes {
  // An absent attribute stays empty and so compares unequal to any text, which lets one comparison
  // refuse both a missing and a wrong value. The views point into expat's strings, which last only
  // for the start handler, so nothing may keep them.
  std::optional<std::string_view> classId, classIdReference, trackingLevel, version, objectId, objectIdReference,
      signature;
  std::optional<std::string_view>* Slot(std::string_view name) {
    if (name == "class_id") return &classId;
    if (name == "class_id_reference") return &classIdReference;
    if (name == "tracking_level") return &trackingLevel;
    if (name == "version") return &version;
    if (name == "object_id") return &objectId;
    if (name == "object_id_reference") return &objectIdReference;
    if (name == "signature") return &signature;
    return nullptr;
  }
};

struct ParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// The reader: a state machine over expat's events. The handlers run inside expat's C frames, so nothing may
// throw out of them: a failure is recorded, the parser stopped, and Read throws it afterwards.
class Parser {
 public:
  // An encoding passed to expat wins over the declared one. Read as UTF-8, names in code page 1251
  // would mostly be malformed.
  explicit Parser(DefinitionMap& definitions) : map_(definitions), parser_(XML_ParserCreate("ISO-8859-1")) {
    if (!parser_) throw std::bad_alloc();
    XML_Parser p = parser_.get();
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, &Parser::OnStart, &Parser::OnEnd);
    XML_SetCharacterDataHandler(p, &Parser::OnText);
    XML_SetStartDoctypeDeclHandler(p, &Parser::OnDoctype);
    XML_SetEntityDeclHandler(p, &Parser::OnEntity);
    XML_SetProcessingInstructionHandler(p, &Parser::OnInstruction);
    XML_SetStartCdataSectionHandler(p, &Parser::OnCdata);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);  // no external DTD or entity is ever read
    // A bottom frame that stands for no tag. It makes the root an ordinary child, so Start has a
    // parent to ask, Complete can look one frame below the top, and End has a frame to count in
    // after its pop.
    stack_.push_back({Element::Document});
  }

  // The whole file in one call: expat then scans each token once, where pieces would make it scan an
  // unfinished token again with every piece.
  void Read(std::string_view text) {
    if (text.size() > kMaxDefinitionsFileBytes) throw DefinitionsFileError(std::string(kDefinitionsFileTooLarge));
    const bool parsed = XML_Parse(parser_.get(), text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
    if (parsed && !failed_) return;
    // Only expat's own errors are worded here. A failure in a handler also ends the parse with an
    // error, but its reason is already recorded.
    if (!failed_) {
      failed_ = true;
      const XML_Error error = XML_GetErrorCode(parser_.get());
      if (error == XML_ERROR_TAG_MISMATCH) {
        reason_ = "XML start/end tag mismatch";
      } else if (text.empty()) {
        reason_ = "the file is empty";
      } else if (stack_.size() > 1 && (error == XML_ERROR_NO_ELEMENTS || error == XML_ERROR_UNCLOSED_TOKEN ||
                                       error == XML_ERROR_PARTIAL_CHAR)) {
        reason_ = "the file ends inside " + Tag(stack_.back().element);
      } else {
        reason_ = std::string("unrecognized XML syntax: ") + XML_ErrorString(error);
      }
      reason_ += LineSuffix();
    }
    throw DefinitionsFileError(reason_.empty() ? "out of memory" : reason_);
  }

 private:
  struct Frame {
    Element element;
    // Raised by End, not by Start, so while a child is open it is not yet counted. In a collection
    // the number grows past the end of the child table.
    std::size_t seen = 0;  // children met so far
  };

  std::string LineSuffix() const { return " at line " + std::to_string(XML_GetCurrentLineNumber(parser_.get())); }

  // Records the first failure and stops the parser. Never throws; returns false for the callers' results.
  bool Fail(const std::string& reason) noexcept {
    if (failed_) return false;
    // Set before the message is built, so running out of memory below still counts as a failure;
    // the reason is then empty, and Read reports "out of memory".
    failed_ = true;
    XML_StopParser(parser_.get(), XML_FALSE);
    try {
      reason_ = reason + LineSuffix();
    } catch (...) {
      reason_.clear();
    }
    return false;
  }

  template <typename Body>
  void Guarded(Body&& body) noexcept {
    if (failed_) return;  // expat may deliver a few more events after it was stopped
    try {
      // The body's false result can be dropped: Fail has set failed_ by then, and that flag is
      // what Read and the next events look at.
      body();
    } catch (const std::exception& failure) {
      Fail(failure.what());
    } catch (...) {
      Fail("unexpected failure");
    }
  }

  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    auto* parser = static_cast<Parser*>(self);
    parser->Guarded([&] { parser->Start(name, attributes); });
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* /*name: expat matches end tags itself*/) {
    auto* parser = static_cast<Parser*>(self);
    parser->Guarded([&] { parser->End(); });
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<Parser*>(self);
    parser->Guarded([&] { parser->Text(std::string_view(text, static_cast<std::size_t>(length))); });
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char* name, const XML_Char* systemId, const XML_Char* publicId,
                                int hasInternalSubset) {
    // Only the bare declaration of the layout: no internal subset (entities), nothing to fetch.
    auto* parser = static_cast<Parser*>(self);
    if (name != kRootName || systemId != nullptr || publicId != nullptr || hasInternalSubset != 0) {
      parser->Fail("unexpected document type declaration (only <!DOCTYPE boost_serialization>)");
    }
  }
  static void XMLCALL OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                               const XML_Char*, const XML_Char*) {
    static_cast<Parser*>(self)->Fail("unexpected entity declaration");
  }
  static void XMLCALL OnInstruction(void* self, const XML_Char*, const XML_Char*) {
    static_cast<Parser*>(self)->Fail("unexpected processing instruction");
  }
  static void XMLCALL OnCdata(void* self) { static_cast<Parser*>(self)->Fail("unexpected CDATA section"); }

  // The answer for a "px" depends on pointee_, so PointerAttributes must set it before the frame
  // is pushed, and it must not change until that element ends. An empty result means an element
  // that holds text, except for a null pointer.
  std::span<const Element> Children(Element element) const {
    switch (element) {
      case Element::Document: return kDocumentChildren;
      case Element::Root: return kRootChildren;
      case Element::Map: return kMapChildren;
      case Element::MapItem: return kMapItemChildren;
      case Element::Second: return kSecondChildren;
      case Element::Base: return kDefinitionChildren;
      case Element::Values: return kValuesChildren;
      case Element::ValueItem: return kValueItemChildren;
      case Element::Pointer:
        switch (pointee_) {
          case Pointee::Null: return {};
          case Pointee::Plain: return kDefinitionChildren;
          case Pointee::Enum: return kEnumChildren;
          case Pointee::Range: return kRangeChildren;
        }
        return {};
      default: return {};  // the elements that hold text
    }
  }

  // A null "px" has no children either; without the first test its text would be collected instead
  // of refused.
  bool HoldsText(Element element) const { return element != Element::Pointer && Children(element).empty(); }

  bool Start(std::string_view name, const XML_Char** attributeList) {
    Frame& parent = stack_.back();
    const auto children = Children(parent.element);
    // In "defMap", seen 0 expects "count", 1 expects "item_version" and 2 the first "item". From 3
    // on the table is used up, and because the map is a collection "item" is expected again.
    // Elsewhere a used-up table leaves this empty, so one child too many is refused.
    std::optional<Element> expected;
    if (parent.seen < children.size())
      expected = children[parent.seen];
    else if (IsCollection(parent.element))
      expected = children.back();
    if (!expected || name != TagOf(*expected)) {
      std::string reason = "unexpected element <" + std::string(name.substr(0, 64)) + "> in " + Tag(parent.element);
      if (expected) reason += ", expected " + Tag(*expected);
      return Fail(reason);
    }
    Attributes attributes;
    for (const XML_Char** at = attributeList; *at != nullptr; at += 2) {
      auto* slot = attributes.Slot(at[0]);
      if (slot == nullptr) {
        return Fail("unexpected attribute " + std::string(at[0]).substr(0, 64) + " on " + Tag(*expected));
      }
      *slot = at[1];
    }
    if (!Begin(*expected, attributes)) return false;
    stack_.push_back({*expected});
    // One buffer is enough, because an element that holds text has no children that could
    // interrupt it.
    text_.clear();
    return true;
  }

  bool Text(std::string_view text) {
    if (HoldsText(stack_.back().element)) {
      // The buffer holds UTF-8, where a file byte from 0x80 up takes two bytes, so the cap here is
      // twice 65536 and End checks the exact size after decoding. The subtraction cannot wrap, as
      // this test keeps text_ within that cap.
      if (text.size() > 2 * kMaxTextBytes - text_.size()) {
        return Fail("text longer than 64 KiB in " + Tag(stack_.back().element));
      }
      text_ += text;
    } else if (!std::all_of(text.begin(), text.end(), IsSpace)) {
      return Fail("unexpected text in " + Tag(stack_.back().element));
    }
    return true;
  }

  bool End() {
    const Frame frame = stack_.back();
    const auto children = Children(frame.element);
    // A collection may be empty: its "count" and "item_version" are required, its items are not.
    // Complete compares their number with the count.
    const std::size_t required = IsCollection(frame.element) ? children.size() - 1 : children.size();
    if (frame.seen < required) return Fail(Tag(frame.element) + " ends before its " + Tag(children[frame.seen]));
    if (HoldsText(frame.element)) {
      const auto bytes = FileBytes(text_);
      if (!bytes) return Fail("a character outside the 8-bit code page in " + Tag(frame.element));
      if (bytes->size() > kMaxTextBytes) return Fail("text longer than 64 KiB in " + Tag(frame.element));
      if (!Complete(frame.element, *bytes)) return false;
    } else if (!Complete(frame.element, {})) {
      return false;
    }
    // Popped only after Complete, which finds the parent one frame below the top. The frame
    // uncovered by the pop is that parent, and it now counts this child.
    stack_.pop_back();
    ++stack_.back().seen;
    return true;
  }

  // Checks an element's attributes as it starts and prepares what it will hold; false when it failed.
  bool Begin(Element element, const Attributes& a) {
    switch (element) {
      case Element::Root: return RootAttributes(a);
      case Element::Map:
        if (!ObjectAttributes(a, kMapClass, element)) return false;
        // Cleared only here, so a file refused before its "defMap" leaves the caller's definitions
        // as they were. A later failure leaves the items completed up to then.
        map_.clear();
        mapCount_ = 0;
        mapItems_ = 0;
        return true;
      case Element::MapItem:
        // The child table puts "count" ahead of the items, so the count is known here. With a
        // count of 2, the third item is refused as it starts, before anything in it is read.
        if (mapItems_ == mapCount_) return Fail("more items in <defMap> than its count, " + std::to_string(mapCount_));
        code_ = 0;
        definition_.reset();
        return ObjectAttributes(a, kPairClass, element);
      case Element::Second: return ObjectAttributes(a, kSharedPointerClass, element);
      case Element::Pointer: return PointerAttributes(a);
      case Element::Base: return ObjectAttributes(a, kPlainClass, element);
      case Element::Values: listCount_ = 0; return ObjectAttributes(a, kValueListClass, element);
      case Element::ValueItem:
        if (List().m_availProps.size() == listCount_)
          return Fail("more items in <m_availProps> than its count, " + std::to_string(listCount_));
        return ObjectAttributes(a, kValueClass, element);
      default:
        if (a.classId || a.classIdReference || a.trackingLevel || a.version || a.objectId || a.objectIdReference ||
            a.signature)
          return Fail("unexpected attributes on " + Tag(element));
        return true;
    }
  }

  // Takes what an element held once it has ended; false when it failed.
  bool Complete(Element element, const std::string& text) {
    const Element parent = stack_[stack_.size() - 2].element;
    switch (element) {
      case Element::Count: {
        const auto count = ParseUnsigned(text);
        if (!count) return Fail("the count is not a number");
        (parent == Element::Map ? mapCount_ : listCount_) = *count;
        return true;
      }
      case Element::ItemVersion:
        if (Trimmed(text) != "0") return Fail("item_version is not 0");
        return true;
      case Element::Code: {
        const auto code = ParseUnsigned(text, 0xFFFF);
        if (!code) return Fail("the property code is not a number of 16 bits");
        // Looked up here because the emplace at the end of the item would silently keep the first
        // definition and drop the second.
        if (map_.contains(static_cast<std::uint16_t>(*code))) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "0x%04X", *code);
          return Fail(std::string("property code ") + hex + " is defined twice");
        }
        code_ = static_cast<std::uint16_t>(*code);
        return true;
      }
      // For a list or range this element sits in the base part, for a plain definition directly in
      // "px". Both write the same base fields, and a null pointer allows no children, so
      // definition_ is set whenever this runs.
      case Element::Name: definition_->m_name = platform::Cp1251ToWide(text); return true;
      case Element::DataType: return Number(text, definition_->m_dataType, element);
      // The four fields of a value wait in members until its item ends, because ValueFromFile
      // needs them together. The fixed order of children makes each item overwrite all four, so
      // nothing of the previous value is left in them.
      case Element::ValueName: valueName_ = text; return true;
      case Element::ValueSize: return Number(text, valueSize_, element);
      case Element::ValueType: return Number(text, valueType_, element);
      case Element::ValueData: valueData_ = text; return true;
      case Element::ValueItem:
        List().m_availProps.push_back(
            ValueFromFile(valueType_, valueSize_, platform::Cp1251ToWide(valueName_), valueData_));
        return true;
      case Element::Values:
        // Only a shortage can show up here, as Begin has already refused an item beyond the count.
        // The same holds for the map below.
        if (List().m_availProps.size() != listCount_)
          return Fail("<m_availProps> holds " + std::to_string(List().m_availProps.size()) + " items, its count says " +
                      std::to_string(listCount_));
        return true;
      case Element::MapItem:
        // Stored only when its item ends, so a file that fails halfway never leaves a half-read
        // definition in the map. A null pointer is stored as null under its code and counts as an
        // item.
        map_.emplace(code_, std::move(definition_));
        ++mapItems_;
        return true;
      case Element::Map:
        if (mapItems_ != mapCount_)
          return Fail("<defMap> holds " + std::to_string(mapItems_) + " items, its count says " +
                      std::to_string(mapCount_));
        return true;
      default: return true;
    }
  }

  bool Number(const std::string& text, std::int32_t& target, Element element) {
    const auto number = ParseSigned(text);
    if (!number) return Fail(Tag(element) + " is not a 32-bit number");
    target = *number;
    return true;
  }

  // The cast is unchecked. It holds because "m_availProps" is a child only in kEnumChildren, which
  // Children returns only for Pointee::Enum, and PointerAttributes sets that together with a
  // PropertyDefinitionEnum. Keep these in step when a definition class is added.
  PropertyDefinitionEnum& List() { return static_cast<PropertyDefinitionEnum&>(*definition_); }

  bool RootAttributes(const Attributes& a) {
    if (a.classId || a.classIdReference || a.trackingLevel || a.objectId || a.objectIdReference)
      return Fail("unexpected attributes on " + Tag(Element::Root));
    if (a.signature != kSignature) return Fail("invalid signature");
    const auto version = a.version ? ParseUnsigned(*a.version) : std::nullopt;
    if (!version || *version < kMinVersion || *version > kMaxVersion)
      return Fail("unsupported version " + std::string(a.version.value_or("(none)").substr(0, 16)));
    return true;
  }

  // An object of a class: the first one of its class introduces the class with all three class attributes,
  // later ones carry none; a tracked object also carries the next object id.
  bool ObjectAttributes(const Attributes& a, const Class& type, Element element) {
    if (a.classIdReference || a.objectIdReference || a.signature)
      return Fail("unexpected attributes on " + Tag(element));
    if (!introduced_[type.id]) {
      // Compared as text, so only the exact spelling passes: "01" or a padded "1" is refused,
      // unlike the root's version, which is parsed as a number.
      if (a.classId != std::to_string(type.id) || a.trackingLevel != (type.tracked ? "1" : "0") ||
          a.version != std::to_string(type.version)) {
        return Fail(Tag(element) + " does not introduce its class as class_id=\"" + std::to_string(type.id) +
                    "\" tracking_level=\"" + (type.tracked ? "1" : "0") + "\" version=\"" +
                    std::to_string(type.version) + "\"");
      }
      introduced_[type.id] = true;
    } else if (a.classId || a.trackingLevel || a.version) {
      return Fail("class attributes on " + Tag(element) + " after its class was introduced");
    }
    if (type.tracked) return ObjectId(a, element);
    if (a.objectId) return Fail("object_id on " + Tag(element) + ", whose class is not tracked");
    return true;
  }

  // A pointer to a definition: null, or a new definition object of class 0, 1 or 2, introduced by the first
  // pointer (or base part) of its class and referred to by later ones. Each definition is stored once, so a
  // pointer never refers back to an object read before (object_id_reference).
  bool PointerAttributes(const Attributes& a) {
    if (a.objectIdReference) return Fail("object_id_reference on <px>: every definition is stored once");
    if (a.signature) return Fail("unexpected attributes on <px>");
    if (a.classId == "-1" && !a.classIdReference && !a.trackingLevel && !a.version && !a.objectId) {
      pointee_ = Pointee::Null;
      definition_.reset();
      return true;
    }
    const Class* type = nullptr;
    // With neither attribute the id is empty and matches no class. With both, the check after the
    // loop refuses the pair.
    const auto id = a.classId ? a.classId : a.classIdReference;
    for (const Class* candidate : {&kPlainClass, &kEnumClass, &kRangeClass})
      if (id == std::to_string(candidate->id)) type = candidate;
    if (type == nullptr || (a.classId && a.classIdReference))
      return Fail("<px> does not point to a definition class (0, 1 or 2)");
    if (a.classId) {
      if (introduced_[type->id]) return Fail("class " + std::to_string(type->id) + " is introduced twice");
      if (a.trackingLevel != "1" || a.version != "0")
        return Fail("<px> does not introduce class " + std::to_string(type->id) +
                    " with tracking_level=\"1\" version=\"0\"");
      introduced_[type->id] = true;
    } else {
      if (!introduced_[type->id])
        return Fail("class_id_reference to class " + std::to_string(type->id) + ", which was not introduced");
      if (a.trackingLevel || a.version) return Fail("class attributes on <px> with a class_id_reference");
    }
    if (!ObjectId(a, Element::Pointer)) return false;
    if (type == &kEnumClass) {
      pointee_ = Pointee::Enum;
      definition_ = std::make_shared<PropertyDefinitionEnum>();
    } else if (type == &kRangeClass) {
      pointee_ = Pointee::Range;
      definition_ = std::make_shared<PropertyDefinitionRange>();
    } else {
      pointee_ = Pointee::Plain;
      definition_ = std::make_shared<PropertyDefinition>();
    }
    return true;
  }

  // One counter runs through the whole file for pointers and base parts alike. If a list comes
  // first, its "px" carries _0 and its base part _1; the next definition's "px" carries _2, and
  // its base part, if it has one, _3. A null pointer takes no number.
  bool ObjectId(const Attributes& a, Element element) {
    if (a.objectId != "_" + std::to_string(nextObjectId_))
      return Fail(Tag(element) + " does not carry the next object_id, \"_" + std::to_string(nextObjectId_) + "\"");
    ++nextObjectId_;
    return true;
  }

  DefinitionMap& map_;
  std::unique_ptr<XML_ParserStruct, ParserFree> parser_;
  bool failed_ = false;
  std::string reason_;

  std::vector<Frame> stack_;
  std::string text_;  // the current element's text as expat delivers it (UTF-8)
  std::array<bool, kClassCount> introduced_{};
  std::uint32_t nextObjectId_ = 0;
  std::uint32_t mapCount_ = 0;
  std::uint32_t mapItems_ = 0;
  // The definition being read: its code, what its pointer holds, the definition, its list's count and the
  // value being read.
  std::uint16_t code_ = 0;
  // Stays set while the children of "px" are read; only the start of another "px" changes it.
  Pointee pointee_ = Pointee::Null;
  std::shared_ptr<PropertyDefinition> definition_;
  std::uint32_t listCount_ = 0;
  std::string valueName_;
  std::int32_t valueSize_ = 0;
  std::int32_t valueType_ = 0;
  std::string valueData_;
};

}  // namespace

// A new parser for each text, because the introduced classes and the object numbers belong to one
// file and must start afresh.
void ReadDefinitionsText(std::string_view text, DefinitionMap& definitions) { Parser(definitions).Read(text); }

}  // namespace camera
