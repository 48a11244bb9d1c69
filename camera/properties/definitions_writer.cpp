#include "properties/definitions_writer.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/codepage.h"
#include "properties/definitions_layout.h"
#include "properties/definitions_values.h"

namespace camera {

namespace {

using namespace definitions_layout;

// XML escaping as stored files have it. A carriage return is written as a character reference, which an
// XML reader keeps, where a raw one would come back as a line feed; the other control characters that XML
// cannot carry at all become '?', as characters outside the code page do.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\r': out += "&#13;"; break;
      default: out += static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' ? '?' : c;
    }
  }
  return out;
}

class Writer {
 public:
  std::string Write(const DefinitionMap& definitions) {
    text_ = kHeader;
    Open(0, "defMap", ClassAttributes(kMapClass));
    Leaf(1, "count", std::to_string(definitions.size()));
    Leaf(1, "item_version", "0");
    for (const auto& [code, definition] : definitions) {
      Open(1, "item", ClassAttributes(kPairClass));
      Leaf(2, "first", std::to_string(code));
      Open(2, "second", ClassAttributes(kSharedPointerClass));
      Pointer(3, definition.get());
      Close(2, "second");
      Close(1, "item");
    }
    Close(0, "defMap");
    text_ += kFooter;
    return std::move(text_);
  }

 private:
  // The definition behind a shared pointer, written through its most derived class.
  void Pointer(int depth, const PropertyDefinition* definition) {
    if (definition == nullptr) {
      Indent(depth);
      text_ += "<px class_id=\"-1\"></px>\n";
      return;
    }
    const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition);
    const bool range = dynamic_cast<const PropertyDefinitionRange*>(definition) != nullptr;
    const Class& type = list != nullptr ? kEnumClass : range ? kRangeClass : kPlainClass;
    // The first pointer to a class introduces it; later ones refer to it by its id.
    std::string attributes =
        introduced_[type.id] ? " class_id_reference=\"" + std::to_string(type.id) + "\"" : ClassAttributes(type);
    introduced_[type.id] = true;
    Open(depth, "px", attributes + ObjectId());
    if (list == nullptr && !range) {
      Fields(depth + 1, *definition);  // a plain definition is the pointed-to object itself
    } else {
      Open(depth + 1, "PropertyDefinition", ClassAttributes(kPlainClass) + ObjectId());
      Fields(depth + 2, *definition);
      Close(depth + 1, "PropertyDefinition");
    }
    if (list != nullptr) Values(depth + 1, list->m_availProps);
    Close(depth, "px");
  }

  void Fields(int depth, const PropertyDefinition& definition) {
    Leaf(depth, "m_name", Escaped(platform::WideToCp1251(definition.m_name)));
    Leaf(depth, "m_dataType", std::to_string(definition.m_dataType));
  }

  void Values(int depth, const std::vector<PropertyValue>& values) {
    Open(depth, "m_availProps", ClassAttributes(kValueListClass));
    Leaf(depth + 1, "count", std::to_string(values.size()));
    Leaf(depth + 1, "item_version", "0");
    for (const PropertyValue& value : values) {
      Open(depth + 1, "item", ClassAttributes(kValueClass));
      Leaf(depth + 2, "name", Escaped(platform::WideToCp1251(value.Name())));
      Leaf(depth + 2, "size", std::to_string(value.Size()));
      Leaf(depth + 2, "data_type", std::to_string(value.Type()));
      Leaf(depth + 2, "data", Escaped(DataTextOf(value)));
      Close(depth + 1, "item");
    }
    Close(depth, "m_availProps");
  }

  // The class attributes on the first object of a class, nothing on later ones.
  std::string ClassAttributes(const Class& type) {
    if (introduced_[type.id]) return {};
    introduced_[type.id] = true;
    return " class_id=\"" + std::to_string(type.id) + "\" tracking_level=\"" + (type.tracked ? "1" : "0") +
           "\" version=\"" + std::to_string(type.version) + "\"";
  }

  // Tracked objects are numbered in document order.
  std::string ObjectId() { return " object_id=\"_" + std::to_string(nextObjectId_++) + "\""; }

  void Indent(int depth) { text_.append(static_cast<std::size_t>(depth), '\t'); }
  void Open(int depth, std::string_view name, const std::string& attributes) {
    Indent(depth);
    text_.append("<").append(name).append(attributes).append(">\n");
  }
  void Close(int depth, std::string_view name) {
    Indent(depth);
    text_.append("</").append(name).append(">\n");
  }
  void Leaf(int depth, std::string_view name, const std::string& content) {
    Indent(depth);
    text_.append("<").append(name).append(">").append(content).append("</").append(name).append(">\n");
  }

  std::string text_;
  std::array<bool, kClassCount> introduced_{};
  std::uint32_t nextObjectId_ = 0;
};

}  // namespace

std::string DefinitionsText(const DefinitionMap& definitions) { return Writer().Write(definitions); }

}  // namespace camera
