#pragma once
// The names pictures are saved under: the name base (folder, date folders or date name parts, prefix), then
// "#", the counter and ".jpg" or ".bmp". The counter has no leading zeros, or is padded with zeros to the
// width the naming options give (core/naming_options.h). It starts again at 0 whenever the name base is
// composed, and otherwise only grows, so a number whose file was deleted later in the run is not reused.
// The date is read from the clock the first time it is needed and kept for the whole run, also across
// midnight.

#include <cstdint>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "core/save_page_state.h"

namespace lum {

struct NameDate {
  int day = 0;    // 1..31
  int month = 0;  // 1..12
  int year = 0;   // four digits
};

// The name base of the page's naming fields on `date`.
std::string ComposeNameBase(const SavePageState& state, const NameDate& date);

// Whether a directory entry of this name exists (a dangling link counts). A name of PATH_MAX bytes or more,
// or with a component longer than NAME_MAX bytes, counts as not existing.
bool NameExists(const std::string& name);

// The next free name, or why there is none.
struct FreeName {
  std::string name;
  std::string folder;     // the folder that was created, or could not be
  std::error_code error;  // set when the folder could not be created or no number was free
  explicit operator bool() const { return !error; }
};

// The counters of the names "<base>#N<extension>" in the name base's folder, as NextFreeFileName writes
// them with the counter's width (CounterText): one read of the folder.
std::set<std::int32_t> TakenCounters(const std::string& nameBase, const std::string& extension, int counterWidth = 0);

class FileNamer {
 public:
  // `now` is the clock the date is read from; `exists` the existence test of NextFreeFileName.
  explicit FileNamer(
      std::function<std::time_t()> now = [] { return std::time(nullptr); },
      std::function<bool(const std::string&)> exists = NameExists);

  // Composes the name base of the page's fields and sets restart numbering.
  void Compose(SavePageState& state);
  // The preview: the name base with ".bmp" or ".jpg".
  std::string Preview(const SavePageState& state) const;
  // The first name from the counter on that does not exist, with its folder (and missing parents) created.
  // With `tails` (the steps of a bracket, core/bracketing.h), the number is one whose name exists neither
  // as it is nor with any of the tails; the name returned is the plain one (WithTail makes the others).
  FreeName NextFreeFileName(SavePageState& state, const std::vector<std::string>& tails = {});
  // The name NextFreeFileName would give now, found the same way, with nothing created and the counter left
  // as it is; empty when no number is free.
  std::string NextFreeFileNamePreview(const SavePageState& state) const;

  const std::string& NameBase() const { return nameBase_; }
  std::int32_t Counter() const { return counter_; }
  // The date of this run, read from the clock on the first call.
  const NameDate& Date();

 private:
  struct Found {
    std::string name;   // empty: no number from `from` on is free
    std::int32_t next;  // the counter after the name found
  };
  Found FindFreeName(std::int32_t from, const SavePageState& state, const std::vector<std::string>& tails = {}) const;

  std::function<std::time_t()> now_;
  std::function<bool(const std::string&)> exists_;
  bool dateTaken_ = false;
  NameDate date_;
  std::string nameBase_;
  std::int32_t counter_ = 0;
};

}  // namespace lum
