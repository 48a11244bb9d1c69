#pragma once
// The pictures of a folder as the review view steps through them: the JPEG and BMP files (by their
// extension, any letter case) directly in the folder, hidden files left out, in natural order of their
// names (Img#2 before Img#10).

#include <cstddef>
#include <string>
#include <vector>

namespace lum {

// A folder holds at most this many pictures for the review; the rest of a larger folder is not listed.
inline constexpr std::size_t kMaxListedPictures = 100000;

// True for a name ending in .jpg, .jpeg or .bmp, in any case, that is not hidden.
bool IsPictureName(const std::string& name);

// The paths of the pictures in `folder`, in natural order; empty when it cannot be read.
std::vector<std::string> PicturesIn(const std::string& folder);

// The picture `step` places after `current` in `pictures` (before it for a negative step), or empty past
// either end. A current picture missing from the list (deleted since) counts from where it would stand.
std::string Neighbour(const std::vector<std::string>& pictures, const std::string& current, int step);

// `pictures` with `file` added at its place, unless it is there already (a picture listed before it was
// saved under its name).
void InsertPicture(std::vector<std::string>& pictures, const std::string& file);

}  // namespace lum
