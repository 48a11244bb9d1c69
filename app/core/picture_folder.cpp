/*
 * Lists the pictures directly in a folder and steps through that list without reading the folder
 * again. PicturesIn filters by name and file type and sorts with PictureBefore, while Neighbour
 * and InsertPicture find a place by binary search with the same comparison. A list handed to them
 * must therefore already be in that order, and InsertPicture keeps it so.
 */
#include "core/picture_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/natural_order.h"

namespace lum {

namespace {

bool EndsWithNoCase(const std::string& name, std::string_view ending) {
  // The size check keeps the start position below inside the name. Only the name's letters A to Z
  // are folded, so `ending` must be given in lower case.
  if (name.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char e, char c) { return e == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c); });
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Natural order of the file names; the whole paths decide between equal names (never in one folder).
bool PictureBefore(const std::string& a, const std::string& b) {
  const std::string nameA = FileNameOf(a);
  const std::string nameB = FileNameOf(b);
  if (nameA != nameB) return NaturalLess(nameA, nameB);
  return a < b;
}

}  // namespace

bool IsPictureName(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  return EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".jpeg") || EndsWithNoCase(name, ".bmp");
}

std::vector<std::string> PicturesIn(const std::string& folder) {
  std::vector<std::string> pictures;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::filesystem::directory_entry& entry = *entries;
    // Kept apart from `error`, so that one entry whose type cannot be read is skipped and the loop
    // goes on.
    std::error_code ignored;
    if (!IsPictureName(entry.path().filename().string()) || !entry.is_regular_file(ignored)) continue;
    pictures.push_back(entry.path().string());
    if (pictures.size() == kMaxListedPictures) break;
  }
  std::sort(pictures.begin(), pictures.end(), PictureBefore);
  return pictures;
}

std::string Neighbour(const std::vector<std::string>& pictures, const std::string& current, int step) {
  const auto place = std::lower_bound(pictures.begin(), pictures.end(), current, PictureBefore);
  // With pictures 1, 2 and 4 listed and 3 as the unlisted current one, place is index 2: step 1
  // gives 2 + 1 - 1 = 2, picture 4, and step -1 gives 1, picture 2.
  const bool listed = place != pictures.end() && *place == current;
  // Unlisted, the current picture stands between place - 1 and place: one step on is place itself.
  const std::ptrdiff_t index = (place - pictures.begin()) + step - (!listed && step > 0 ? 1 : 0);
  if (step == 0 || index < 0 || index >= static_cast<std::ptrdiff_t>(pictures.size())) return {};
  return pictures[static_cast<std::size_t>(index)];
}

void InsertPicture(std::vector<std::string>& pictures, const std::string& file) {
  const auto place = std::lower_bound(pictures.begin(), pictures.end(), file, PictureBefore);
  if (place == pictures.end() || *place != file) pictures.insert(place, file);
}

}  // namespace lum
