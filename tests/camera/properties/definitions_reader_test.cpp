// Reading definitions files from other people: what the layout allows reads, and everything else is
// refused with its reason and line, keeping the definitions read before. The first cases reproduce what
// crashed or leaked with the archive reader this one replaced.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "definitions_fixtures.h"
#include "properties/definitions_reader.h"
#include "properties/definitions_writer.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

// `text` with the first `from` replaced by `to`.
std::string Changed(std::string text, std::string_view from, std::string_view to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// `text` up to the first `at`.
std::string CutAt(const std::string& text, std::string_view at) { return text.substr(0, text.find(at)); }

// The reason a read was refused with; empty when it succeeded.
template <typename Read>
std::string Refusal(Read&& read) {
  try {
    read();
  } catch (const DefinitionsFileError& error) {
    return error.what();
  }
  return {};
}

std::vector<std::uint16_t> Codes(const DefinitionMap& map) {
  std::vector<std::uint16_t> codes;
  for (const auto& entry : map) codes.push_back(entry.first);
  return codes;
}

TEST(DefinitionsReaderTest, RefusesWhatTheLayoutDoesNotHoldAndKeepsTheDefinitionsReadBefore) {
  const std::string good = kTwoListsAndARange;
  // A file that fails before its map leaves the map as it was: this definition stays.
  constexpr std::uint16_t kBefore = 0x0001;
  const std::string secondPointer = R"(<px class_id_reference="1" object_id="_2">)";
  struct Case {
    const char* what;
    std::string document;  // UTF-8 here; the file holds code page 1251
    const char* reason;
    std::vector<std::uint16_t> kept;
  };
  // clang-format off
  const Case cases[] = {
      // An untracked class marked as tracked, then an object of it referred to again: the archive reader
      // handed shared_ptr a dead or foreign object.
      {"an untracked class marked tracked and referred back to",
       Changed(Changed(good, R"(<item class_id="7" tracking_level="0" version="0">)",
                       R"(<item class_id="7" tracking_level="1" version="0" object_id="_2">)"),
               secondPointer, R"(<px class_id_reference="1" object_id_reference="_2">)"),
       R"(<item> does not introduce its class as class_id="7" tracking_level="0" version="0")",
       {}},
      {"a pointer to a definition read before", Changed(good, secondPointer, R"(<px object_id_reference="_0">)"),
       "object_id_reference on <px>", {0xD006}},
      // An end tag longer than its start tag: the archive reader read past the name it expected.
      {"a longer end tag", Changed(good, "Качество</m_name>", "Качество</m_name" + std::string(4096, 'x') + ">"),
       "XML start/end tag mismatch", {}},
      // A file cut inside a definition: the archive reader leaked what it had read of it.
      {"a file cut inside a definition",
       CutAt(good, "\t\t\t\t</m_availProps>\n\t\t\t</px>\n\t\t</second>\n\t</item>\n\t<item>\n\t\t<first>53290"),
       "the file ends inside <m_availProps>", {0xD006}},
      {"entity declarations",
       Changed(good, "<!DOCTYPE boost_serialization>",
               "<!DOCTYPE boost_serialization [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"),
       "unexpected document type declaration (only <!DOCTYPE boost_serialization>)", {kBefore}},
      {"an external document type",
       Changed(good, "<!DOCTYPE boost_serialization>", R"(<!DOCTYPE boost_serialization SYSTEM "/etc/passwd">)"),
       "unexpected document type declaration", {kBefore}},
      {"an undefined entity", Changed(good, "<m_name>Зум", "<m_name>&zoom;"), "unrecognized XML syntax: undefined entity",
       {0xD006, 0xD01F}},
      {"another signature", Changed(good, "serialization::archive", "serialization::other"), "invalid signature",
       {kBefore}},
      {"archive version 3", Changed(good, R"(archive" version="4")", R"(archive" version="3")"),
       "unsupported version 3", {kBefore}},
      {"archive version 20", Changed(good, R"(archive" version="4")", R"(archive" version="20")"),
       "unsupported version 20", {kBefore}},
      {"a class referred to before it was introduced",
       Changed(good, secondPointer, R"(<px class_id_reference="2" object_id="_2">)"),
       "class_id_reference to class 2, which was not introduced", {0xD006}},
      {"a class introduced twice",
       Changed(good, secondPointer, R"(<px class_id="1" tracking_level="1" version="0" object_id="_2">)"),
       "class 1 is introduced twice", {0xD006}},
      {"a pointer to the map's class", Changed(good, secondPointer, R"(<px class_id_reference="3" object_id="_2">)"),
       "<px> does not point to a definition class", {0xD006}},
      {"object ids out of order", Changed(good, R"(object_id="_5")", R"(object_id="_7")"),
       "<PropertyDefinition> does not carry the next object_id, \"_5\"", {0xD006, 0xD01F}},
      {"class attributes given again",
       Changed(good, "\t<item>\n\t\t<first>53279", "\t<item class_id=\"4\">\n\t\t<first>53279"),
       "class attributes on <item> after its class was introduced", {0xD006}},
      {"a code beyond 16 bits", Changed(good, "<first>53279</first>", "<first>118815</first>"),
       "the property code is not a number of 16 bits", {0xD006}},
      {"a code defined twice", Changed(good, "<first>53279</first>", "<first>53254</first>"),
       "property code 0xD006 is defined twice", {0xD006}},
      {"fewer definitions than the count", Changed(good, "\t<count>3</count>", "\t<count>4</count>"),
       "<defMap> holds 3 items, its count says 4", {0xD006, 0xD01F, 0xD02A}},
      {"more definitions than the count", Changed(good, "\t<count>3</count>", "\t<count>2</count>"),
       "more items in <defMap> than its count, 2", {0xD006, 0xD01F}},
      {"more values than the count", Changed(good, "<count>1</count>", "<count>0</count>"),
       "more items in <m_availProps> than its count, 0", {0xD006}},
      {"a count that is no number", Changed(good, "\t<count>3</count>", "\t<count>-3</count>"),
       "the count is not a number", {}},
      {"another item version", Changed(good, "<item_version>0</item_version>", "<item_version>1</item_version>"),
       "item_version is not 0", {}},
      {"a data type that is no number", Changed(good, "<m_dataType>4</m_dataType>", "<m_dataType>4x</m_dataType>"),
       "<m_dataType> is not a 32-bit number", {0xD006, 0xD01F}},
      {"a size beyond 32 bits", Changed(good, "<size>1</size>", "<size>2147483648</size>"),
       "<size> is not a 32-bit number", {}},
      {"a character beyond the code page", Changed(good, "<m_name>Зум", "<m_name>&#x410;ум"),
       "a character outside the 8-bit code page in <m_name>", {0xD006, 0xD01F}},
      {"a name of 70 000 bytes", Changed(good, "<m_name>Зум", "<m_name>" + std::string(70000, 'z')),
       "text longer than 64 KiB in <m_name>", {0xD006, 0xD01F}},
      {"a missing element", Changed(good, "\t\t\t\t\t\t<size>1</size>\n", ""),
       "unexpected element <data_type> in <item>, expected <size>", {}},
      {"an element too many",
       Changed(good, "<m_dataType>4</m_dataType>", "<m_dataType>4</m_dataType><m_min>0</m_min>"),
       "unexpected element <m_min> in <PropertyDefinition>", {0xD006, 0xD01F}},
      {"a second pointer", Changed(good, "\t\t\t</px>\n\t\t</second>", "\t\t\t</px><px/>\n\t\t</second>"),
       "unexpected element <px> in <second>", {}},
      {"an unknown attribute", Changed(good, R"(<defMap class_id="3")", R"(<defMap id="x" class_id="3")"),
       "unexpected attribute id on <defMap>", {kBefore}},
      {"an attribute on a text element", Changed(good, "<m_name>Зум", R"(<m_name object_id="_9">Зум)"),
       "unexpected attributes on <m_name>", {0xD006, 0xD01F}},
      {"text between elements", Changed(good, "\t\t</second>", "\t\tx</second>"), "unexpected text in <second>", {}},
      {"a CDATA section", Changed(good, "<m_name>Зум", "<m_name><![CDATA[Зум]]>"), "unexpected CDATA section",
       {0xD006, 0xD01F}},
      {"a processing instruction", Changed(good, "<defMap", "<?run me?><defMap"), "unexpected processing instruction",
       {kBefore}},
      {"no map", kHead + "</boost_serialization>\n", "<boost_serialization> ends before its <defMap>", {kBefore}},
      {"another root", "<defMap/>", "unexpected element <defMap> in <document>, expected <boost_serialization>",
       {kBefore}},
      {"an empty file", "", "the file is empty", {kBefore}},
      {"not XML", "props", "unrecognized XML syntax: syntax error", {kBefore}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionMap map{{kBefore, NamedRange(kUInt16, L"before")}};
    const std::string reason = Refusal([&] { ReadDefinitionsText(platform::Utf8ToCp1251(c.document), map); });
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_NE(reason.find(" at line "), std::string::npos) << reason;
    EXPECT_EQ(Codes(map), c.kept);
  }
}

// A 64 MB end tag once crashed the archive reader; no file that large is parsed at all.
TEST(DefinitionsReaderTest, AFileBeyondTheLimitIsRefusedAsItArrives) {
  std::string huge = kHead + R"(<defMap class_id="3" tracking_level="0" version="0"></)";
  huge.append(kMaxDefinitionsFileBytes, 'x');
  std::istringstream in(huge + ">");
  DefinitionMap map;
  EXPECT_EQ(Refusal([&] { ReadDefinitionsFrom(in, map); }), "the file is larger than 16 MiB");
  EXPECT_TRUE(map.empty());
}

// Plain definitions (class 0 through a pointer, introduced first by a pointer and then referred to), an
// empty value list and a null pointer, as the writer writes them.
DefinitionMap PlainAndNull() {
  auto plain = std::make_shared<PropertyDefinition>();
  plain->m_name = L"Просто";
  plain->m_dataType = kUInt8;
  auto emptyList = NamedList(kUInt16, {}, L"Пусто");
  auto string = std::make_shared<PropertyDefinition>();
  string->m_name = L"Строка";
  string->m_dataType = kString;
  return {{0x0001, plain}, {0x0002, emptyList}, {0x0003, nullptr}, {0x0004, string}};
}
// clang-format off
const std::string kPlainAndNull = kHead + Lines({
    R"(<defMap class_id="3" tracking_level="0" version="0">)",
    "\t<count>4</count>",
    "\t<item_version>0</item_version>",
    R"(	<item class_id="4" tracking_level="0" version="0">)",
    "\t\t<first>1</first>",
    R"(		<second class_id="5" tracking_level="0" version="1">)",
    R"(			<px class_id="0" tracking_level="1" version="0" object_id="_0">)",
    "\t\t\t\t<m_name>Просто</m_name>",
    "\t\t\t\t<m_dataType>2</m_dataType>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>2</first>",
    "\t\t<second>",
    R"(			<px class_id="1" tracking_level="1" version="0" object_id="_1">)",
    R"(				<PropertyDefinition object_id="_2">)",
    "\t\t\t\t\t<m_name>Пусто</m_name>",
    "\t\t\t\t\t<m_dataType>4</m_dataType>",
    "\t\t\t\t</PropertyDefinition>",
    R"(				<m_availProps class_id="6" tracking_level="0" version="0">)",
    "\t\t\t\t\t<count>0</count>",
    "\t\t\t\t\t<item_version>0</item_version>",
    "\t\t\t\t</m_availProps>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>3</first>",
    "\t\t<second>",
    R"(			<px class_id="-1"></px>)",
    "\t\t</second>",
    "\t</item>",
    "\t<item>",
    "\t\t<first>4</first>",
    "\t\t<second>",
    R"(			<px class_id_reference="0" object_id="_3">)",
    "\t\t\t\t<m_name>Строка</m_name>",
    "\t\t\t\t<m_dataType>65535</m_dataType>",
    "\t\t\t</px>",
    "\t\t</second>",
    "\t</item>"}) + kTail;
// clang-format on

TEST(DefinitionsReaderTest, ReadsPlainDefinitionsAndNullPointersAndWhatXmlAllowsAroundTheLayout) {
  const std::string expected = Describe(PlainAndNull());
  EXPECT_EQ(DefinitionsText(PlainAndNull()), platform::Utf8ToCp1251(kPlainAndNull));
  struct Case {
    const char* what;
    std::string document;
  };
  // clang-format off
  const Case cases[] = {
      {"as written", kPlainAndNull},
      {"without declaration and document type", kPlainAndNull.substr(kPlainAndNull.find("<boost_serialization"))},
      {"a later archive version", Changed(kPlainAndNull, R"(archive" version="4")", R"(archive" version="19")")},
      {"comments and attributes in another order",
       Changed(Changed(kPlainAndNull, R"(<second class_id="5" tracking_level="0" version="1">)",
                       R"(<!-- shared --><second version="1" tracking_level="0" class_id="5">)"),
               "<m_dataType>2</m_dataType>", "<m_dataType> +2 </m_dataType>")},
      {"a null pointer as an empty element", Changed(kPlainAndNull, R"(<px class_id="-1"></px>)", R"(<px class_id="-1"/>)")},
      {"character references", Changed(kPlainAndNull, "<first>4</first>", "<first>&#52;</first>")},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DefinitionMap map;
    ReadDefinitionsText(platform::Utf8ToCp1251(c.document), map);
    EXPECT_EQ(Describe(map), expected);
  }
}

// XML hands back a raw carriage return as a line feed, so the writer stores it as a character reference;
// control characters that XML cannot carry at all are written as '?'.
TEST(DefinitionsReaderTest, NamesKeepTheirCarriageReturnsAndLoseWhatXmlCannotHold) {
  const DefinitionMap map{{0x0001, NamedList(kUInt8, {{1, L"один\r"}, {2, std::wstring(L"два") + L'\x01'}}, L"a\rb")}};
  const std::string text = DefinitionsText(map);
  EXPECT_NE(text.find("<m_name>a&#13;b</m_name>"), std::string::npos) << text;
  DefinitionMap back;
  ReadDefinitionsText(text, back);
  const auto* list = dynamic_cast<const PropertyDefinitionEnum*>(back.at(0x0001).get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_name, L"a\rb");
  ASSERT_EQ(list->m_availProps.size(), 2u);
  EXPECT_EQ(list->m_availProps[0].Name(), L"один\r");
  EXPECT_EQ(list->m_availProps[1].Name(), L"два?");
}

}  // namespace
}  // namespace camera::proptest
