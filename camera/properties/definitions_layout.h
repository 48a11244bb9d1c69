#pragma once
// The fixed layout of the definitions file that its writer and its reader share: the document's head and
// end, and the classes with the ids, tracking and versions that the file's class attributes carry.

#include <cstddef>
#include <string_view>

namespace camera::definitions_layout {

inline constexpr std::string_view kRootName = "boost_serialization";
inline constexpr std::string_view kSignature = "serialization::archive";
inline constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
    "<!DOCTYPE boost_serialization>\n"
    "<boost_serialization signature=\"serialization::archive\" version=\"4\">\n";
inline constexpr std::string_view kFooter = "</boost_serialization>\n";

// A class of the file: its id, whether its objects are numbered (object_id) and its version.
struct Class {
  int id;
  bool tracked;
  int version;
};
// The three definition classes are registered first, in this order; the others take the next ids in the
// order a file first meets them, which the layout fixes.
inline constexpr Class kPlainClass{0, true, 0};  // PropertyDefinition, also the base part of the other two
inline constexpr Class kEnumClass{1, true, 0};
inline constexpr Class kRangeClass{2, true, 0};
inline constexpr Class kMapClass{3, false, 0};
inline constexpr Class kPairClass{4, false, 0};
inline constexpr Class kSharedPointerClass{5, false, 1};
inline constexpr Class kValueListClass{6, false, 0};
inline constexpr Class kValueClass{7, false, 0};
inline constexpr std::size_t kClassCount = 8;

}  // namespace camera::definitions_layout
