#pragma once
// The models the virtual cameras are built from: the model files of sdk/virtual/models/, embedded into the
// library at build time (cmake/EmbedModels.cmake writes ModelFiles).

#include <memory>
#include <span>
#include <string_view>

#include "virtual/camera_model.h"

namespace vcam {

// One embedded model file: its name (the file name without ".model") and its text.
struct ModelFile {
  std::string_view name;
  std::string_view text;
};
// Every embedded model file, by name.
std::span<const ModelFile> ModelFiles();

// The model of the embedded file `name`, read once. The files are part of the program and a test reads
// every one of them, so a broken or missing one ends the program with its fault rather than making a camera
// of nothing.
std::shared_ptr<const CameraModel> BuiltInModel(std::string_view name);

}  // namespace vcam
