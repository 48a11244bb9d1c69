#pragma once
// One value of a camera property: its data type, its little-endian bytes and a display name.
//
// A value holds its record through shared ownership: copying a PropertyValue copies the reference, so both
// copies see later changes; CopyFrom and Clone make an independent record. A record never goes away, so
// every value has one.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace camera {

class PropertyValue {
 public:
  struct Data {
    std::int32_t size = 0;                 // number of value bytes (as stated when there are none)
    std::shared_ptr<std::uint8_t[]> data;  // exactly `size` bytes, or absent
    std::int32_t data_type = 0;            // a DataType code
    std::wstring name;                     // empty for values taken from the camera
  };

  PropertyValue();
  // Declared so that moving copies the reference: a moved-from value keeps its record.
  PropertyValue(const PropertyValue&) = default;
  PropertyValue& operator=(const PropertyValue&) = default;
  ~PropertyValue() = default;

  // For a supported type and a present source: type, size = count, a fresh copy of count bytes, name.
  // Otherwise false and nothing changes. Numeric callers pass the type's Width as count.
  bool SetFromBytes(std::int32_t dataType, const std::uint8_t* source, const std::wstring& name, std::int32_t count);
  // For a supported type: type, size = Width, the integer's low byte / low 16 / 32 bits (prUInt64: the
  // first four bytes, the rest 0; prWString: no bytes, size 0), name. Otherwise false and nothing changes.
  bool SetFromInteger(std::int32_t dataType, std::int32_t value, const std::wstring& name);
  // Takes type, size, a fresh copy of the bytes and the name of `other` when its type is supported.
  void CopyFrom(const PropertyValue& other);
  // An independent record holding all of this one, whatever its type.
  PropertyValue Clone() const;
  // A value whose bytes are unknown (a definitions-file entry with an empty data text): the stated type,
  // size and name, no bytes.
  void SetWithoutBytes(std::int32_t dataType, std::int32_t size, const std::wstring& name);

  // The number the value holds, read by its own type; 0 for strings, unsupported types and missing bytes.
  std::int32_t AsInteger() const;
  // "_BAD_DP" without bytes; the text of a string; otherwise "0x%x" of AsInteger.
  std::wstring ValueText() const;
  // Whether `a` is the value `b` stands for: by text when b is a string, otherwise by AsInteger, each side
  // read by its own type. A number or string missing its bytes matches nothing; a value of an unsupported
  // type reads as 0.
  static bool Matches(const PropertyValue& a, const PropertyValue& b);

  std::int32_t Size() const { return record_->size; }
  std::int32_t Type() const { return record_->data_type; }
  const std::wstring& Name() const { return record_->name; }
  void SetName(const std::wstring& name) { record_->name = name; }
  bool HasBytes() const { return record_->data != nullptr; }
  // The value bytes; empty when there are none.
  std::span<const std::uint8_t> Bytes() const;
  // Writes the first bytes of `bytes` over the value's own, up to the value's size; type and size stay.
  // Returns how many were written.
  std::size_t OverwriteBytes(std::span<const std::uint8_t> bytes);

 private:
  // The numeric reading, or nothing when a numeric type lacks its bytes.
  std::optional<std::int32_t> Reading() const;

  std::shared_ptr<Data> record_;
};

}  // namespace camera
