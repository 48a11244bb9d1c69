// Property values: reading each data type, storing integers, text, copies and matching.

#include <gtest/gtest.h>

#include <vector>

#include "properties/property_value.h"
#include "property_test_support.h"

namespace camera::proptest {
namespace {

// Copies the bytes into a vector, so that gtest compares them element by element and prints both
// sides on a mismatch.
std::vector<std::uint8_t> BytesOf(const PropertyValue& value) { return {value.Bytes().begin(), value.Bytes().end()}; }

// The lowest byte comes first. The bytes FE FF read as 0xFFFE in kUInt16 but as -2 in Int16, and
// the text of a signed type shows the number widened to 32 bits, so that -2 prints as 0xfffffffe.
TEST(PropertyValueTest, ReadsEachDataTypeByItsWidthAndSign) {
  struct Case {
    std::int32_t type;
    std::vector<std::uint8_t> bytes;
    std::size_t width;
    // AsInteger() gives 32 signed bits whatever the type, so a UInt32 with all bits set reads as
    // -1 while its text stays 0xffffffff.
    std::int32_t number;
    std::wstring text;
  };
  const Case cases[] = {
      {kInt8, {0xFF}, 1, -1, L"0xffffffff"},
      {kUInt8, {0xFF}, 1, 255, L"0xff"},
      {Code(DataType::Int16), {0xFE, 0xFF}, 2, -2, L"0xfffffffe"},
      {kUInt16, {0xFE, 0xFF}, 2, 0xFFFE, L"0xfffe"},
      {Code(DataType::Int32), {0x78, 0x56, 0x34, 0x12}, 4, 0x12345678, L"0x12345678"},
      {Code(DataType::UInt32), {0xFF, 0xFF, 0xFF, 0xFF}, 4, -1, L"0xffffffff"},
      {Code(DataType::UInt64), {1, 2, 3, 4, 5, 6, 7, 8}, 8, 0x04030201, L"0x4030201"},  // the low half
      {kString, {'f', 0, '/', 0, 0x16, 0x04}, 0, 0, L"f/Ж"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    PropertyValue value;
    ASSERT_TRUE(value.SetFromBytes(c.type, c.bytes.data(), L"name", static_cast<std::int32_t>(c.bytes.size())));
    // Width() depends on the type alone and is 0 for strings, whose length is known only from the
    // stored bytes: the string row has width 0 and Size() 6.
    EXPECT_EQ(Width(c.type), c.width);
    EXPECT_EQ(value.AsInteger(), c.number);
    EXPECT_EQ(value.ValueText(), c.text);
    EXPECT_EQ(value.Size(), static_cast<std::int32_t>(c.bytes.size()));
    EXPECT_EQ(BytesOf(value), c.bytes);
    EXPECT_EQ(value.Name(), L"name");
  }
}

// A number too large for the type loses its high bytes without an error: 0x12345 in kUInt16 is
// kept as 0x2345, bytes 45 23. UInt64 takes the number as its low half and zeroes the high half,
// so -1 is not sign-extended to 64 bits.
TEST(PropertyValueTest, StoresIntegersInTheTypesWidth) {
  struct Case {
    std::int32_t type;
    std::int32_t number;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {kInt8, -1, {0xFF}},
      {kUInt8, 0x1234, {0x34}},
      {Code(DataType::Int16), -2, {0xFE, 0xFF}},
      {kUInt16, 0x12345, {0x45, 0x23}},
      {Code(DataType::Int32), -1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {Code(DataType::UInt32), 0x01020304, {4, 3, 2, 1}},
      {Code(DataType::UInt64), -1, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {kString, 7, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    PropertyValue value;
    // The string row succeeds too, but its value takes the type and holds no bytes.
    ASSERT_TRUE(value.SetFromInteger(c.type, c.number, L"n"));
    EXPECT_EQ(value.Type(), c.type);
    EXPECT_EQ(value.Size(), static_cast<std::int32_t>(c.bytes.size()));
    EXPECT_EQ(BytesOf(value), c.bytes);
  }
}

TEST(PropertyValueTest, UnsupportedTypesAndMissingSourcesLeaveTheValueAsItWas) {
  const std::uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (const std::int32_t type : {0x0000, 0x0007, 0x0009, 0x4002, -1}) {
    SCOPED_TRACE(type);
    // Made anew in each round, so a type that did change the value could not affect the check of
    // the next one.
    PropertyValue value = Value(kUInt8, 5, L"five");
    EXPECT_FALSE(value.SetFromBytes(type, bytes, L"x", 8));
    EXPECT_FALSE(value.SetFromInteger(type, 1, L"x"));
    PropertyValue other;
    other.SetWithoutBytes(type, 8, L"x");
    // CopyFrom() has no result to check; that it refused the unsupported type shows only in the
    // unchanged type, number and name below.
    value.CopyFrom(other);
    EXPECT_EQ(value.Type(), kUInt8);
    EXPECT_EQ(value.AsInteger(), 5);
    EXPECT_EQ(value.Name(), L"five");
  }
  PropertyValue value = Value(kUInt8, 5);
  // The type is supported in these two calls, so the refusal comes from the source alone: first a
  // null pointer, then a negative length.
  EXPECT_FALSE(value.SetFromBytes(kUInt8, nullptr, L"", 1));
  EXPECT_FALSE(value.SetFromBytes(kUInt8, bytes, L"", -1));
  EXPECT_EQ(value.AsInteger(), 5);
}

// A number of 0 does not tell an empty value from a stored 0; HasBytes() and the text _BAD_DP do.
TEST(PropertyValueTest, ANewValueHasNoBytes) {
  PropertyValue value;
  EXPECT_EQ(value.Size(), 0);
  EXPECT_EQ(value.Type(), 0);
  EXPECT_FALSE(value.HasBytes());
  EXPECT_EQ(value.ValueText(), L"_BAD_DP");
  EXPECT_EQ(value.AsInteger(), 0);
}

TEST(PropertyValueTest, CopiesShareTheRecordWhileCopyFromAndCloneAreIndependent) {
  PropertyValue original = Value(kUInt16, 0x48, L"100");
  PropertyValue shared = original;
  PropertyValue copied;
  copied.CopyFrom(original);
  PropertyValue cloned = original.Clone();

  // The new type, number and name are written into the record that `shared` also refers to. A
  // caller that wants to keep an old value must therefore take CopyFrom() or Clone(), not a plain
  // copy.
  original.SetFromInteger(kUInt8, 9, L"changed");
  EXPECT_EQ(shared.AsInteger(), 9);
  EXPECT_EQ(shared.Name(), L"changed");
  // Goes through pointers, because a list of values would hold further copies instead of the two
  // objects under test.
  for (const PropertyValue* independent : {&copied, &cloned}) {
    EXPECT_EQ(independent->Type(), kUInt16);
    EXPECT_EQ(independent->AsInteger(), 0x48);
    EXPECT_EQ(independent->Name(), L"100");
  }
  const std::uint8_t high[] = {0x10, 0x20, 0x30};
  // The value has two bytes, so 0x10 and 0x20 are taken, the third is dropped, and the number
  // becomes 0x2010. The last check shows that the clone and the copy do not share a record with
  // each other either.
  EXPECT_EQ(cloned.OverwriteBytes(high), 2u);  // never past the value's own size
  EXPECT_EQ(cloned.AsInteger(), 0x2010);
  EXPECT_EQ(copied.AsInteger(), 0x48);
}

// The right-hand value picks the comparison, so swapping the arguments can change the answer.
// Number 5 against the string "0x5" compares texts and matches; the string "0x5" against number 5
// compares numbers, where a string counts as 0, and does not.
TEST(PropertyValueTest, MatchesByTextForStringsAndOtherwiseByNumber) {
  PropertyValue withoutBytes;
  withoutBytes.SetWithoutBytes(kUInt8, 1, L"no data");
  // Differs from `withoutBytes` only in having an unsupported type, and that changes the outcome:
  // it counts as 0 and matches a 0, while a supported type without bytes matches nothing.
  PropertyValue unsupported;
  unsupported.SetWithoutBytes(0x0007, 8, L"64-bit");
  struct Case {
    const char* what;
    PropertyValue a;
    PropertyValue b;
    bool matches;
  };
  const Case cases[] = {
      {"same number, different widths", Value(kUInt8, 5), Value(kUInt16, 5), true},
      {"signed -1 against 32 bits all set", Value(kInt8, -1), Value(Code(DataType::UInt32), -1), true},
      {"unsigned 255 against signed -1", Value(kUInt8, 255), Value(kInt8, -1), false},
      {"low half of 64 bits", Value(Code(DataType::UInt64), 5), Value(kUInt8, 5), true},
      {"equal strings", StringValue(u"abc"), StringValue(u"abc"), true},
      {"different strings", StringValue(u"abc"), StringValue(u"abd"), false},
      {"number against a string reads its text", Value(kUInt8, 5), StringValue(u"0x5"), true},
      {"string against a number reads 0", StringValue(u"0x5"), Value(kUInt8, 5), false},
      {"string against 0", StringValue(u"x"), Value(kUInt8, 0), true},
      {"unsupported type reads 0", unsupported, Value(kUInt8, 0), true},
      {"unsupported type against 1", unsupported, Value(kUInt8, 1), false},
      {"a number without bytes is no value", withoutBytes, Value(kUInt8, 0), false},
      {"nor on the right", Value(kUInt8, 0), withoutBytes, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PropertyValue::Matches(c.a, c.b), c.matches) << c.what;
}

}  // namespace
}  // namespace camera::proptest
