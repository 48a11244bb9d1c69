#pragma once
// What the review view says of a picture beside its name (its exposure, from the file's own information):
// a function of the picture's path, empty when it has nothing to say. It is called on the review view's
// decoding thread, so it must not touch the windows.

#include <functional>
#include <string>

namespace lum {

using PictureDescriber = std::function<std::string(const std::string& path)>;

}  // namespace lum
