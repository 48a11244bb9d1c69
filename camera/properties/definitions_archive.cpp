#include "properties/definitions_archive.h"

#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/tracking.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "properties/definitions_values.h"

// Values are stored by value inside their lists and never through pointers: no object ids for them.
BOOST_CLASS_TRACKING(PropertyValue, boost::serialization::track_never)

namespace {

template <class Archive>
void RegisterDefinitionClasses(Archive& archive) {
  // The order fixes the class ids 0, 1 and 2 of the file.
  archive.template register_type<PropertyDefinition>();
  archive.template register_type<PropertyDefinitionEnum>();
  archive.template register_type<PropertyDefinitionRange>();
}

}  // namespace

namespace boost::serialization {

template <class Archive>
void save(Archive& archive, const PropertyValue& value, unsigned /*version*/) {
  const std::string name = platform::WideToCp1251(value.Name());
  const std::int32_t size = value.Size();
  const std::int32_t data_type = value.Type();
  const std::string data = DataTextOf(value);
  archive << make_nvp("name", name) << make_nvp("size", size) << make_nvp("data_type", data_type)
          << make_nvp("data", data);
}

template <class Archive>
void load(Archive& archive, PropertyValue& value, unsigned /*version*/) {
  std::string name;
  std::int32_t size = 0;
  std::int32_t data_type = 0;
  std::string data;
  archive >> make_nvp("name", name) >> make_nvp("size", size) >> make_nvp("data_type", data_type) >>
      make_nvp("data", data);
  value = ValueFromFile(data_type, size, platform::Cp1251ToWide(name), data);
}

// The value lists are written as Boost writes any collection. Reading appends item by item instead of
// reserving the stated count first, so a file that lies about its count fails at its end instead of
// asking for a huge allocation.
template <class Archive>
void save(Archive& archive, const std::vector<PropertyValue>& values, unsigned /*version*/) {
  const collection_size_type count(values.size());
  archive << make_nvp("count", count);
  const item_version_type item_version(version<PropertyValue>::value);
  archive << make_nvp("item_version", item_version);
  for (const PropertyValue& value : values) archive << make_nvp("item", value);
}

template <class Archive>
void load(Archive& archive, std::vector<PropertyValue>& values, unsigned /*version*/) {
  collection_size_type count(0);
  archive >> make_nvp("count", count);
  item_version_type item_version(0);
  if (boost::archive::library_version_type(3) < archive.get_library_version())
    archive >> make_nvp("item_version", item_version);
  values.clear();
  for (std::size_t i = 0; i < count; ++i) {
    PropertyValue value;
    archive >> make_nvp("item", value);
    values.push_back(value);
  }
}

template <class Archive>
void save(Archive& archive, const PropertyDefinition& definition, unsigned /*version*/) {
  const std::string m_name = platform::WideToCp1251(definition.m_name);
  archive << make_nvp("m_name", m_name) << make_nvp("m_dataType", definition.m_dataType);
}

template <class Archive>
void load(Archive& archive, PropertyDefinition& definition, unsigned /*version*/) {
  std::string m_name;
  archive >> make_nvp("m_name", m_name) >> make_nvp("m_dataType", definition.m_dataType);
  definition.m_name = platform::Cp1251ToWide(m_name);
}

template <class Archive>
void serialize(Archive& archive, PropertyDefinitionEnum& definition, unsigned /*version*/) {
  archive& make_nvp("PropertyDefinition", base_object<PropertyDefinition>(definition));
  archive& make_nvp("m_availProps", definition.m_availProps);
}

// The range's limits come from the camera and are not stored.
template <class Archive>
void serialize(Archive& archive, PropertyDefinitionRange& definition, unsigned /*version*/) {
  archive& make_nvp("PropertyDefinition", base_object<PropertyDefinition>(definition));
}

}  // namespace boost::serialization

BOOST_SERIALIZATION_SPLIT_FREE(PropertyValue)
BOOST_SERIALIZATION_SPLIT_FREE(std::vector<PropertyValue>)
BOOST_SERIALIZATION_SPLIT_FREE(PropertyDefinition)

std::string ArchiveDefinitions(const DefinitionMap& definitions) {
  std::ostringstream text;
  {
    boost::archive::xml_oarchive archive(text);  // the root element closes when the archive ends
    RegisterDefinitionClasses(archive);
    archive << boost::serialization::make_nvp("defMap", definitions);
  }
  return text.str();
}

void UnarchiveDefinitions(std::istream& in, DefinitionMap& definitions) {
  boost::archive::xml_iarchive archive(in);
  RegisterDefinitionClasses(archive);
  archive >> boost::serialization::make_nvp("defMap", definitions);
}
