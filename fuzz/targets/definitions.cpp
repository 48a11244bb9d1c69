// The definitions file reader over arbitrary bytes, parsed from memory into a map of its own. Whatever it
// reads, also the definitions kept from a refused file, the writer writes to a file that reads again whole
// into the same map: the same codes, kinds, data types and values, and the same bytes when written again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "properties/data_type.h"
#include "properties/definitions_reader.h"
#include "properties/definitions_writer.h"

using camera::Code;
using camera::DataType;
using camera::DefinitionMap;
using camera::DefinitionsFileError;
using camera::DefinitionsText;
using camera::PropertyDefinition;
using camera::PropertyDefinitionEnum;
using camera::PropertyValue;
using camera::ReadDefinitionsText;

namespace {

// Names and string texts may change once on the way through the code page (a byte it leaves undefined
// becomes '?'); everything else must come back as it was.
bool SameShape(const DefinitionMap& a, const DefinitionMap& b) {
  if (a.size() != b.size()) return false;
  for (auto left = a.begin(), right = b.begin(); left != a.end(); ++left, ++right) {
    if (left->first != right->first || !left->second != !right->second) return false;
    if (!left->second) continue;
    const PropertyDefinition& x = *left->second;
    const PropertyDefinition& y = *right->second;
    if (x.Kind() != y.Kind() || x.m_dataType != y.m_dataType) return false;
    const auto* xs = dynamic_cast<const PropertyDefinitionEnum*>(&x);
    const auto* ys = dynamic_cast<const PropertyDefinitionEnum*>(&y);
    if (xs == nullptr) continue;
    if (xs->m_availProps.size() != ys->m_availProps.size()) return false;
    for (std::size_t i = 0; i < xs->m_availProps.size(); ++i) {
      const PropertyValue& u = xs->m_availProps[i];
      const PropertyValue& v = ys->m_availProps[i];
      if (u.Type() != v.Type() || u.Size() != v.Size() || u.HasBytes() != v.HasBytes()) return false;
      if (u.Type() != Code(DataType::WString) &&
          !std::equal(u.Bytes().begin(), u.Bytes().end(), v.Bytes().begin(), v.Bytes().end()))
        return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DefinitionMap read;
  try {
    ReadDefinitionsText(bytes, read);
  } catch (const DefinitionsFileError&) {
    // refused: what was read before the failure must still be whole
  }
  const std::string text = DefinitionsText(read);
  DefinitionMap again;
  try {
    ReadDefinitionsText(text, again);
  } catch (const DefinitionsFileError&) {
    std::abort();  // the writer wrote what the reader refuses
  }
  if (!SameShape(read, again) || DefinitionsText(again) != text) std::abort();
  return 0;
}
