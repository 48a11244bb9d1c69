/*
 * Parses every embedded model file on the first lookup, keeps the results in one map for the life
 * of the program and hands out shared pointers to them; a file that does not parse, or a name that
 * is not in the map, aborts the program.
 */
#include "virtual/built_in_models.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace vcam {

namespace {

using ModelMap = std::map<std::string, std::shared_ptr<const CameraModel>, std::less<>>;

ModelMap ReadAll() {
  ModelMap models;
  for (const ModelFile& file : ModelFiles()) {
    std::string error;
    auto model = ParseCameraModel(file.text, error);
    if (!model) {
      // A string_view need not end in a null, so its length goes along as the precision.
      std::fprintf(stderr, "virtual camera model %.*s.model: %s\n", static_cast<int>(file.name.size()),
                   file.name.data(), error.c_str());
      std::abort();
    }
    models.emplace(std::string(file.name), std::make_shared<const CameraModel>(std::move(*model)));
  }
  return models;
}

}  // namespace

std::shared_ptr<const CameraModel> BuiltInModel(std::string_view name) {
  static const ModelMap kModels = ReadAll();  // read once, by whichever thread comes first
  const auto found = kModels.find(name);
  if (found == kModels.end()) {
    std::fprintf(stderr, "no virtual camera model %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }
  return found->second;
}

}  // namespace vcam
