// Definitions: taking value names from the definitions file, and deep copies.

#include <gtest/gtest.h>

#include "property_test_support.h"

namespace camera::proptest {
namespace {

// Holds the type beside number and name, because names may come from a list of another type and
// the camera's type must survive that.
struct Entry {
  std::int32_t number;
  std::wstring name;
  std::int32_t type;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> Entries(const PropertyDefinitionEnum& list) {
  std::vector<Entry> entries;
  for (const auto& value : list.m_availProps) entries.push_back({value.AsInteger(), value.Name(), value.Type()});
  return entries;
}

// A new list on each call, since AdoptNames changes the list it is called on.
std::shared_ptr<PropertyDefinitionEnum> CameraList() { return NamedList(kUInt8, {{1, L""}, {2, L""}, {3, L""}}, L""); }

TEST(AdoptNamesTest, KeepsTheCamerasOrderAndOffersOnlyNamedValues) {
  auto camera = CameraList();
  // The file names 3 before 1, gives 1 two names and leaves out 2. The result keeps 1 before 3,
  // takes the first name, A, and drops 2.
  const auto file = NamedList(kUInt8, {{3, L"C"}, {1, L"A"}, {1, L"second A"}});
  EXPECT_TRUE(camera->AdoptNames(file.get()));
  EXPECT_EQ(Entries(*camera), (std::vector<Entry>{{1, L"A", kUInt8}, {3, L"C", kUInt8}}));
}

TEST(AdoptNamesTest, TheCamerasTypeAndWidthStayWhenTheFileListsAnotherType) {
  auto camera = CameraList();
  // Values match by number across types: the 16-bit 3 names the camera's 8-bit 3.
  const auto file = NamedList(kUInt16, {{3, L"C"}, {1, L"A"}});
  EXPECT_TRUE(camera->AdoptNames(file.get()));
  EXPECT_EQ(Entries(*camera), (std::vector<Entry>{{1, L"A", kUInt8}, {3, L"C", kUInt8}}));
  for (const auto& value : camera->m_availProps) EXPECT_EQ(value.Size(), 1);  // what the camera accepts
}

TEST(AdoptNamesTest, NothingButAnEnumerationInTheFileNamesValues) {
  const auto plain = std::make_shared<PropertyDefinition>();
  const auto range = NamedRange(kUInt8);
  const PropertyDefinition* files[] = {range.get(), plain.get(), nullptr};
  for (const PropertyDefinition* file : files) {
    auto camera = CameraList();
    EXPECT_FALSE(camera->AdoptNames(file));
    // A refused adoption must not drop the unnamed values: all three stay.
    EXPECT_EQ(Entries(*camera), (std::vector<Entry>{{1, L"", kUInt8}, {2, L"", kUInt8}, {3, L"", kUInt8}}));
  }
  // The answer depends on the receiver as well: a range accepts, a base definition refuses the
  // same list.
  EXPECT_TRUE(range->AdoptNames(CameraList().get()));
  EXPECT_FALSE(plain->AdoptNames(CameraList().get()));
  EXPECT_EQ(plain->Kind(), 0);
  EXPECT_EQ(CameraList()->Kind(), 1);
  EXPECT_EQ(range->Kind(), 2);
}

TEST(AdoptNamesTest, ClonesAreDeep) {
  const auto original = NamedList(kUInt8, {{1, L"A"}}, L"list");
  const auto copy = std::dynamic_pointer_cast<PropertyDefinitionEnum>(original->Clone());
  ASSERT_TRUE(copy);
  // Changed in place after the clone was taken, so a shared value would show up in the copy.
  original->m_availProps[0].SetFromInteger(kUInt8, 2, L"B");
  original->m_name = L"changed";
  EXPECT_EQ(copy->m_name, L"list");
  EXPECT_EQ(Entries(*copy), (std::vector<Entry>{{1, L"A", kUInt8}}));

  auto range = NamedRange(kUInt16);
  // Set before cloning, so the 9 must be carried over and must outlast the later change to 1.
  range->m_max = Value(kUInt16, 9);
  const auto rangeCopy = std::dynamic_pointer_cast<PropertyDefinitionRange>(range->Clone());
  ASSERT_TRUE(rangeCopy);
  range->m_max.SetFromInteger(kUInt16, 1, L"");
  EXPECT_EQ(rangeCopy->m_max.AsInteger(), 9);
}

}  // namespace
}  // namespace camera::proptest
