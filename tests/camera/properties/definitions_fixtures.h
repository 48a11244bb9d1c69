/*
 * Supplies matching pairs of a map built in code and the exact document that the writer must make
 * of it, so that writing and reading can be tested against each other. Read turns file bytes into
 * a map, and Describe turns a map into text, which lets two maps be compared by content rather
 * than by pointer. The documents are joined from a common head and tail when the program starts,
 * so those two have to stay defined above them. A change to one half of a pair needs the same
 * change in the other.
 */
#pragma once
// Definitions files written by hand for the tests: the document head and end, maps with their documents in
// the file's layout (UTF-8 here; the file holds code page 1251), and a readable account of a map.

#include <initializer_list>
#include <sstream>
#include <string>

#include "properties/definitions_file.h"
#include "property_test_support.h"

namespace camera::proptest {

// The line end is added after the last line too, so blocks made here can be joined directly. The
// default suits the layout the writer produces; passing "\r\n" gives a file with Windows line
// ends.
inline std::string Lines(std::initializer_list<std::string> lines, const std::string& lineEnd = "\n") {
  std::string text;
  for (const auto& line : lines) text += line + lineEnd;
  return text;
}

// clang-format off
inline const std::string kHead = Lines({R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>)",
                                 "<!DOCTYPE boost_serialization>",
                                 R"(<boost_serialization signature="serialization::archive" version="4">)"});
// clang-format on
inline const std::string kTail = Lines({"</defMap>", "</boost_serialization>"});

// One Enum, a second Enum (its class only referenced), one Range; names need code page 1251 and escaping.
inline DefinitionMap TwoListsAndARange() {
  // The codes appear in decimal in the document, so 0xD006 is 53254 there. The value -1 is stored
  // in one byte but written as 0xffffffff, widened with its sign to 32 bits. Class attributes are
  // written only where a class first appears; later uses carry a reference or nothing. Each
  // definition uses up two object ids, one for itself and one for its base part, hence _0 to _5
  // for three entries.
  return {{0xD006, NamedList(kUInt8, {{5, L"Наилучшее & <лучшее>"}, {3, L"Высокое"}}, L"Качество")},
          {0xD01F, NamedList(kInt8, {{-1, L"\"-1/3\" 'EV'"}}, L"Экспокоррекция")},
          {0xD02A, NamedRange(kUInt16, L"Зум")}};
}
// clang-format off
inline const std::string kTwoListsAndARange = kHead + Lines({
    R"(<defMap class_id="3" tracking_level="0" version="0">)",
    "\t<count>3</count>",
    "\t<item_version>0</item_version>",
    R"(	<item class_id="4" tracking_level="0" version="0">)",
    "\t\t<first>53254</first>",
    R"(		<second class_id="5" tracking_level="0" version="1">)",
    R"(			<px class_id="1" tracking_level="1" version="0" object_id="_0">)",
    R"(				<PropertyDefinition class_id="0" tracking_level="1" version="0" object_id="_1">)",
    "\t\t\t\t\t<m_name>Качество</m_name>",
    "\t\t\t\t\t<m_dataType>2</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    R"(				<m_availProps class_id="6" tracking_level="0" version="0">)",
    "\t\t\t\t\t<count>2</count>",
    "\t\t\t\t\t<item_version>0</item_version>",
    R"(					<item class_id="7" tracking_level="0" version="0">)",
    "\t\t\t\t\t\t<name>Наилучшее &amp; &lt;лучшее&gt;</name>",
    "\t\t\t\t\t\t<size>1</size>",
    "\t\t\t\t\t\t<data_type>2</data_type>",
    "\t\t\t\t\t\t<data>0x5</data>",
    "\t\t\t\t\t</item>",
    "\t\t\t\t\t<item>",
    "\t\t\t\t\t\t<name>Высокое</name>",
    "\t\t\t\t\t\t<size>1</size>",
    "\t\t\t\t\t\t<data_type>2</data_type>",
    "\t\t\t\t\t\t<data>0x3</data>",
    "\t\t\t\t\t</item>",
    "\t\t\t\t</m_availProps>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>53279</first>",
    "\t\t<second>",
    R"(			<px class_id_reference="1" object_id="_2">)",
    R"(				<PropertyDefinition object_id="_3">)",
    "\t\t\t\t\t<m_name>Экспокоррекция</m_name>",
    "\t\t\t\t\t<m_dataType>1</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    "\t\t\t\t<m_availProps>",
    "\t\t\t\t\t<count>1</count>",
    "\t\t\t\t\t<item_version>0</item_version>",
    "\t\t\t\t\t<item>",
    "\t\t\t\t\t\t<name>&quot;-1/3&quot; &apos;EV&apos;</name>",
    "\t\t\t\t\t\t<size>1</size>",
    "\t\t\t\t\t\t<data_type>1</data_type>",
    "\t\t\t\t\t\t<data>0xffffffff</data>",
    "\t\t\t\t\t</item>",
    "\t\t\t\t</m_availProps>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>53290</first>",
    "\t\t<second>",
    R"(			<px class_id="2" tracking_level="1" version="0" object_id="_4">)",
    R"(				<PropertyDefinition object_id="_5">)",
    "\t\t\t\t\t<m_name>Зум</m_name>",
    "\t\t\t\t\t<m_dataType>4</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>"}) + kTail;
// clang-format on

// Ranges only: the map, pair and pointer keep ids 3, 4 and 5; the list classes 6 and 7 never appear.
inline DefinitionMap TwoRanges() {
  // Both entries are of the same class, so the first writes class_id 2 in full and the second only
  // refers to it. The names are plain ASCII, which lets tests use the document as file bytes
  // without converting it.
  return {{0xD02A, NamedRange(kUInt16, L"Zoom")}, {0xD040, NamedRange(kUInt16, L"Effect")}};
}
// clang-format off
inline const std::string kTwoRanges = kHead + Lines({
    R"(<defMap class_id="3" tracking_level="0" version="0">)",
    "\t<count>2</count>",
    "\t<item_version>0</item_version>",
    R"(	<item class_id="4" tracking_level="0" version="0">)",
    "\t\t<first>53290</first>",
    R"(		<second class_id="5" tracking_level="0" version="1">)",
    R"(			<px class_id="2" tracking_level="1" version="0" object_id="_0">)",
    R"(				<PropertyDefinition class_id="0" tracking_level="1" version="0" object_id="_1">)",
    "\t\t\t\t\t<m_name>Zoom</m_name>",
    "\t\t\t\t\t<m_dataType>4</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>53312</first>",
    "\t\t<second>",
    R"(			<px class_id_reference="2" object_id="_2">)",
    R"(				<PropertyDefinition object_id="_3">)",
    "\t\t\t\t\t<m_name>Effect</m_name>",
    "\t\t\t\t\t<m_dataType>4</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>"}) + kTail;

// Even without entries the map element keeps its class id, count and item version; only the items
// are absent.
inline const std::string kNoDefinitions = kHead + Lines({R"(<defMap class_id="3" tracking_level="0" version="0">)",
                                                  "\t<count>0</count>", "\t<item_version>0</item_version>"}) + kTail;
// clang-format on

// A readable account of a map: code, kind, name, type and every value with its type and bytes.
inline std::string Describe(const DefinitionMap& map) {
  // The limits of a range are not printed, so two maps that differ only there give the same
  // account.
  std::ostringstream out;
  for (const auto& [code, definition] : map) {
    // An entry without a definition gets a line of its own, so it differs from a missing entry and
    // is not dereferenced below.
    if (!definition) {
      out << std::hex << code << std::dec << " null\n";
      continue;
    }
    // A stream stays in hexadecimal until told otherwise. Without the switch back to decimal the
    // kind, type and sizes would be printed in hexadecimal too.
    out << std::hex << code << std::dec << " kind " << definition->Kind() << " '"
        << platform::WideToUtf8(definition->m_name) << "' type " << definition->m_dataType << "\n";
    // The cast gives null for a range, which then ends with its head line.
    if (const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(definition.get())) {
      for (const auto& value : list->m_availProps) {
        // Says outright whether a value has bytes, because the size alone does not tell: a value
        // can have size 2 and hold none.
        out << "  '" << platform::WideToUtf8(value.Name()) << "' type " << value.Type() << " size " << value.Size()
            << (value.HasBytes() ? " bytes" : " no bytes");
        // The cast to int makes the stream print a number; a byte would be printed as a character.
        for (const auto byte : value.Bytes()) out << ' ' << static_cast<int>(byte);
        out << "\n";
      }
    }
  }
  return out.str();
}

// Begins with an empty map, so the result holds only what the text contains. The text stands for
// the bytes of a file: a document with names outside ASCII has to be converted to code page 1251
// before it is passed in.
inline DefinitionMap Read(const std::string& text) {
  std::istringstream in(text);
  DefinitionMap map;
  ReadDefinitionsFrom(in, map);
  return map;
}

}  // namespace camera::proptest
