/*
 * Builds a picture's path in two stages: Compose fixes the part before the counter, then a search
 * tries numbers until no file has the resulting name. The base and the counter live in the
 * FileNamer, while the request to start again at 0 travels in the caller's SavePageState. Compose
 * therefore has to run before names are asked for, and the first NextFreeFileName that finds a
 * name clears the request. The preview runs the same search but changes neither the counter nor
 * the request.
 */
#include "core/file_naming.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

namespace lum {

namespace {

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2d", value);
  return text;
}

bool TooLong(const std::string& name) {
  if (name.size() >= PATH_MAX) return true;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    if (end - start > NAME_MAX) return true;
    start = end + 1;
  }
  return false;
}

// The date parts that are checked, joined by "_" in the order of the options: "07_05_2024", "2024_05_07".
std::string JoinedDate(bool d, bool m, bool y, const NameDate& date, DateOrder order) {
  // Kept in day, month, year order; walking it backwards gives the year-first form. With the day
  // unchecked, May 2024 becomes "05_2024" or "2024_05".
  const std::pair<bool, std::string> parts[] = {
      {d, TwoDigits(date.day)}, {m, TwoDigits(date.month)}, {y, std::to_string(date.year)}};
  std::string joined;
  auto add = [&joined](const std::pair<bool, std::string>& part) {
    if (!part.first) return;
    if (!joined.empty()) joined += '_';
    joined += part.second;
  };
  if (order == DateOrder::kYearFirst) {
    std::for_each(std::rbegin(parts), std::rend(parts), add);
  } else {
    std::for_each(std::begin(parts), std::end(parts), add);
  }
  return joined;
}

// Whether `digits` is a counter exactly as CounterText writes it with `width`: decimal, no sign, and no
// leading zero beyond the padding.
bool WrittenCounter(std::string_view digits, int width) {
  // Ten digits are enough for 2147483647, and the cap keeps std::stoll in TakenCounters within
  // range, where it would otherwise throw.
  if (digits.empty() || digits.size() > 10 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Width 0 counts as 1, so "0" passes and "07" does not. With width 4, "0012" passes, "012" is
  // too short, "12345" passes as a number that outgrew the padding, and "00012" fails on its
  // leading zero.
  if (digits.size() <= static_cast<std::size_t>(std::max(width, 1))) {
    return digits.size() == static_cast<std::size_t>(std::max(width, 1));
  }
  return digits.front() != '0';
}

}  // namespace

// For 7 May 2024, folder "/p", prefix "Img", all parts checked and day first, the result is
// "/p/Img07_05_2024" with the date in the file name, "/p/2024/05/07/Img" with separate folders,
// and "/p/07_05_2024/Img" otherwise.
std::string ComposeNameBase(const SavePageState& state, const NameDate& date) {
  const bool d = Checked(state.day);
  const bool m = Checked(state.month);
  const bool y = Checked(state.year);
  std::string base = state.folder;
  if (base.empty() || base.back() != '/') base += '/';
  if (Checked(state.dateInFile)) return base + state.prefix + JoinedDate(d, m, y, date, state.naming.dateOrder);
  if (Checked(state.separate)) {
    if (y) base += std::to_string(date.year);
    if (m) base += (y ? "/" : "") + TwoDigits(date.month);
    if (d) base += (y || m ? "/" : "") + TwoDigits(date.day);
  } else {
    base += JoinedDate(d, m, y, date, state.naming.dateOrder);
  }
  // Without a date part the base already ends in a slash, and another would double it.
  if (d || m || y) base += '/';
  return base + state.prefix;
}

bool NameExists(const std::string& name) {
  // c_str() ends at an embedded NUL, so lstat would test a shorter name than the one asked about.
  if (name.find('\0') != std::string::npos || TooLong(name)) return false;
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0;
}

FileNamer::FileNamer(std::function<std::time_t()> now, std::function<bool(const std::string&)> exists)
    : now_(std::move(now)), exists_(std::move(exists)) {}

const NameDate& FileNamer::Date() {
  if (!dateTaken_) {
    // Set before the conversion: if that fails, the zeros of NameDate stay and the clock is not
    // read again.
    dateTaken_ = true;
    const std::time_t time = now_();
    std::tm local{};
    if (::localtime_r(&time, &local) != nullptr) {
      // tm_mon counts from 0 and tm_year from 1900, so 4 and 124 become 5 and 2024.
      date_ = {.day = local.tm_mday, .month = local.tm_mon + 1, .year = local.tm_year + 1900};
    }
  }
  return date_;
}

void FileNamer::Compose(SavePageState& state) {
  const bool dated = Checked(state.day) || Checked(state.month) || Checked(state.year);
  // The clock is left alone while no date part is checked, so the run's date may be fixed by a
  // later Compose.
  nameBase_ = ComposeNameBase(state, dated ? Date() : NameDate{});
  state.restartNumbering = true;
}

std::string FileNamer::Preview(const SavePageState& state) const {
  return nameBase_ + (IsBmpFormat(state) ? ".bmp" : ".jpg");
}

std::set<std::int32_t> TakenCounters(const std::string& nameBase, const std::string& extension, int counterWidth) {
  std::set<std::int32_t> taken;
  const auto slash = nameBase.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : nameBase.substr(0, slash + 1);
  const std::string stem = (slash == std::string::npos ? nameBase : nameBase.substr(slash + 1)) + "#";
  DIR* directory = ::opendir(folder.c_str());
  // An unreadable folder gives an empty set; FindFreeName then goes on testing name by name.
  if (directory == nullptr) return taken;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name(entry->d_name);
    // The size test demands at least one character between stem and extension, so the subtraction
    // below cannot wrap. For stem "Img#" and ".jpg", "Img#12.jpg" leaves "12".
    if (name.size() <= stem.size() + extension.size() || !name.starts_with(stem) || !name.ends_with(extension))
      continue;
    const std::string_view digits = name.substr(stem.size(), name.size() - stem.size() - extension.size());
    // Only the counter as NextFreeFileName writes it: a name of another width is another picture's.
    if (!WrittenCounter(digits, counterWidth)) continue;
    const std::int64_t number = std::stoll(std::string(digits));
    // The largest 32-bit value is left out because FindFreeName stops there and never hands it
    // out.
    if (number < std::numeric_limits<std::int32_t>::max()) taken.insert(static_cast<std::int32_t>(number));
  }
  ::closedir(directory);
  return taken;
}

FileNamer::Found FileNamer::FindFreeName(std::int32_t from, const SavePageState& state,
                                         const std::vector<std::string>& tails) const {
  const std::string extension = IsBmpFormat(state) ? ".bmp" : ".jpg";
  const int width = state.naming.counterWidth;
  // Each name is looked at in turn; when the first few are all there, the folder is read once and the
  // names it holds are passed over without a look each (a folder of 10,000 pictures cost 10,000 looks).
  constexpr int kLooksBeforeReading = 8;
  std::optional<std::set<std::int32_t>> taken;
  std::int32_t counter = from;
  for (int looks = 0;;) {
    // Checked before the increment, which would overflow; the last usable number is 2147483646.
    if (counter == std::numeric_limits<std::int32_t>::max()) return {"", counter};
    const std::int32_t number = counter++;
    // The set only rules numbers out. One it lacks is still tested below, which catches tailed
    // names and files created after the folder was read.
    if (taken && taken->count(number) != 0) continue;
    const std::string stem = nameBase_ + "#" + CounterText(number, width);
    if (!exists_(stem + extension) &&
        std::none_of(tails.begin(), tails.end(), [&](const std::string& tail) { return exists_(stem + tail + extension); }))
      return {stem + extension, counter};
    // Counts refused numbers, and equality lets the read happen just once. With 0 to 9999 present,
    // 0 to 7 are tested, the rest skipped, and 10000 is tested and returned.
    if (++looks == kLooksBeforeReading) taken = TakenCounters(nameBase_, extension, width);
  }
}

std::string FileNamer::NextFreeFileNamePreview(const SavePageState& state) const {
  // Compose raises the flag without resetting counter_, so 0 has to be substituted here.
  return FindFreeName(state.restartNumbering ? 0 : counter_, state).name;
}

FreeName FileNamer::NextFreeFileName(SavePageState& state, const std::vector<std::string>& tails) {
  if (state.restartNumbering) counter_ = 0;
  FreeName result;
  Found found = FindFreeName(counter_, state, tails);
  // Stored before the folder is created, so a number whose folder fails is not offered again until
  // numbering restarts.
  counter_ = found.next;
  if (found.name.empty()) {
    result.error = std::make_error_code(std::errc::file_exists);
    return result;
  }
  result.name = std::move(found.name);
  state.restartNumbering = false;
  result.folder = result.name.substr(0, result.name.rfind('/') + 1);
  // NameExists reports such a name as absent, so the search can return it; it is refused before
  // any folder is created.
  if (result.name.find('\0') != std::string::npos) {
    result.error = std::make_error_code(std::errc::invalid_argument);
    return result;
  }
  std::error_code error;
  std::filesystem::create_directories(result.folder, error);
  // The name stays filled in on this failure, so callers must test the result itself, not whether
  // the name is empty.
  if (error) result.error = error;
  return result;
}

}  // namespace lum
