#pragma once
// The state of the save page ("Параметры сохранения") as plain values: the fields kept in a profile (the
// page's members, then the texts and check states of its controls), and the page's rules as functions over
// it. The Qt page only shows this state and hands user changes to these functions.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bracketing_options.h"
#include "core/naming_options.h"
#include "core/series_parameters.h"

namespace lum {

// Check states as stored: 0 clear, 1 checked, 2 indeterminate (counts as checked).
inline constexpr int kUnchecked = 0;
inline constexpr int kChecked = 1;

// The format combo's entries.
inline constexpr const char* kFormatJpeg = "JPG(*.jpg)";
inline constexpr const char* kFormatBmp = "BMP(*.bmp)";

struct SavePageState {
  // Members.
  std::string folder;  // the save folder
  bool restartNumbering = true;
  std::int32_t frames = 1;
  std::int32_t hours = 0;
  std::int32_t minutes = 0;
  std::int32_t seconds = 0;
  // Controls.
  std::string prefix = "Img";        // 2402
  std::string hoursText = "0";       // 2403
  std::string framesText = "1";      // 2404
  std::string secondsText = "0";     // 2405
  std::string minutesText = "0";     // 2406
  std::string format = kFormatJpeg;  // 2407, the selected entry's text
  int year = kUnchecked;             // 2413
  int month = kUnchecked;            // 2414
  int day = kUnchecked;              // 2415
  int useSaveDialog = kChecked;  // 2417 "Использовать диалог сохранения при каждом снимке"
  int separate = kUnchecked;     // 2418 "разделить"
  int autoShoot = kUnchecked;    // 2419 "Автоматическая съёмка"
  int dateInFile = kUnchecked;   // 2420 "файла"
  int dateInFolder = kChecked;   // 2421 "каталога"
  int shutDown = kUnchecked;     // 1010 "выключить компьютер"
  int exitProgram = kUnchecked;  // 1011 "завершить приложение"
  int openFolder = kUnchecked;   // 1012 "открыть папку с файлами"
  int doNothing = kUnchecked;    // 1013 "ничего не делать" (never shown)
  // Not in the profile's record: the user's own (core/naming_options.h, core/bracketing_options.h).
  NamingOptions naming;
  BracketingOptions bracketing;  // of a series only

  bool operator==(const SavePageState&) const = default;
};

// The page as it opens: the folder given, everything else at its defaults.
SavePageState OpeningSaveState(std::string folder);

inline bool Checked(int state) { return state != kUnchecked; }
bool IsBmpFormat(const SavePageState& state);
// The entry a stored format text selects: the first entry whose text begins with it (letter case aside),
// searching from the second entry and then the first; nothing when none does.
std::optional<std::string> FormatEntryFor(const std::string& stored);

// Which controls are enabled, by control id.
struct SavePageEnabling {
  bool namingControls;  // 2401, 2412, 2413, 2414, 2415, 2402, 2407, 2420, 2421, 2419
  bool separate;        // 2418
  bool seriesControls;  // 2404, 2408, 2403, 2410, 2406, 2411, 2405, 2409, 1013, 1014, 1015
  bool shutDown;        // 1010
  bool exitAndOpen;     // 1011, 1012
  bool operator==(const SavePageEnabling&) const = default;
};
SavePageEnabling EnablingOf(const SavePageState& state);

// 2417 clicked (and at opening, and after a load that has the save dialog on): automatic shooting is switched
// off.
void ApplySaveDialogRule(SavePageState& state);

// Text typed into the series edits: the number they read as.
void SetFramesText(SavePageState& state, const std::string& text);
void SetHoursText(SavePageState& state, const std::string& text);
void SetMinutesText(SavePageState& state, const std::string& text);
void SetSecondsText(SavePageState& state, const std::string& text);

// The up-down controls; each then shows the series values.
void StepFrames(SavePageState& state, bool up);
void StepHours(SavePageState& state, bool up);
void StepMinutes(SavePageState& state, bool up);
void StepSeconds(SavePageState& state, bool up);

// Normalizes the interval and writes frames, hours, minutes and seconds into their texts.
void ShowSeriesValues(SavePageState& state);

// After a profile's values are applied: the save dialog rule, the series values shown. (The caller then
// composes the name base.)
void RefreshLoadedState(SavePageState& state);

// Only when the save dialog is off and automatic shooting on: the series parameters, with the interval
// normalized (the fields change, their texts do not) and the folder part of `preview`.
std::optional<SeriesParameters> FillSeriesParameters(SavePageState& state, const std::string& preview);

// The folder part of a path: everything before its last "/", or "/" for a name in the root.
std::string FolderPart(const std::string& path);

}  // namespace lum
