/*
 * Applies the rules of the save page to a plain SavePageState, without touching a control. Each
 * number of the series exists twice, as a value and as the text shown: typing sets both and leaves
 * the text as typed, while the step functions change the value and let ShowSeriesValues normalize
 * the interval and rewrite the texts. Automatic shooting counts only while the save dialog is off,
 * and both the enabling of controls and the series parameters follow that one test.
 */
#include "core/save_page_state.h"

#include <cctype>
#include <limits>

namespace lum {

namespace {

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
  if (start.size() > text.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    // The casts matter: tolower is undefined for negative char values, which the bytes of
    // non-ASCII text can be.
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i]))) {
      return false;
    }
  }
  return true;
}

bool SeriesOn(const SavePageState& state) { return Checked(state.autoShoot) && !Checked(state.useSaveDialog); }

}  // namespace

SavePageState OpeningSaveState(std::string folder) {
  SavePageState state;
  state.folder = std::move(folder);
  ApplySaveDialogRule(state);
  ShowSeriesValues(state);
  return state;
}

bool IsBmpFormat(const SavePageState& state) { return state.format == kFormatBmp; }

std::optional<std::string> FormatEntryFor(const std::string& stored) {
  // BMP is tried first. "bmp" selects "BMP(*.bmp)", "jpeg" selects nothing, and an empty text,
  // which every entry begins with, selects BMP.
  for (const char* entry : {kFormatBmp, kFormatJpeg}) {
    if (StartsWithIgnoringCase(entry, stored)) return std::string(entry);
  }
  return std::nullopt;
}

SavePageEnabling EnablingOf(const SavePageState& state) {
  const bool naming = !Checked(state.useSaveDialog);
  const bool series = SeriesOn(state);
  // The date in the file name rules out "separate", and a shutdown rules out the two milder
  // endings.
  return {.namingControls = naming,
          .separate = naming && !Checked(state.dateInFile),
          .seriesControls = series,
          .shutDown = series,
          .exitAndOpen = series && !Checked(state.shutDown)};
}

// Clears the flag without looking at useSaveDialog; a caller that wants a condition tests it
// first, as RefreshLoadedState does.
void ApplySaveDialogRule(SavePageState& state) { state.autoShoot = kUnchecked; }

void SetFramesText(SavePageState& state, const std::string& text) {
  state.framesText = text;
  state.frames = ParseNumber(text);
}

void SetHoursText(SavePageState& state, const std::string& text) {
  state.hoursText = text;
  state.hours = ParseNumber(text);
}

void SetMinutesText(SavePageState& state, const std::string& text) {
  // Not normalized here, so the edit is not rewritten while the user types: "75" stays 75 minutes
  // until the next ShowSeriesValues makes it 1 hour 15.
  state.minutesText = text;
  state.minutes = ParseNumber(text);
}

void SetSecondsText(SavePageState& state, const std::string& text) {
  state.secondsText = text;
  state.seconds = ParseNumber(text);
}

void StepFrames(SavePageState& state, bool up) {
  if (up && state.frames < std::numeric_limits<std::int32_t>::max()) ++state.frames;
  // Stepping stops at 1, but a typed 0 is left as it is.
  if (!up && state.frames > 1) --state.frames;
  ShowSeriesValues(state);
}

void StepHours(SavePageState& state, bool up) {
  if (up && state.hours < 99) ++state.hours;
  if (!up && state.hours != 0) --state.hours;
  ShowSeriesValues(state);
}

void StepMinutes(SavePageState& state, bool up) {
  if (up) {
    ++state.minutes;  // normalized below: never beyond 59 afterwards
  } else if (state.minutes != 0) {
    --state.minutes;
  } else if (state.hours != 0) {
    // Borrows from the hours: 2:00 steps down to 1:59. At 0:00 nothing changes.
    --state.hours;
    state.minutes = 59;
  }
  ShowSeriesValues(state);
}

void StepSeconds(SavePageState& state, bool up) {
  if (up) {
    ++state.seconds;
  } else if (state.seconds != 0) {
    --state.seconds;
  } else if (state.minutes != 0) {
    --state.minutes;
    state.seconds = 59;
  } else if (state.hours != 0) {
    // Borrows through both fields: 1:00:00 becomes 0:59:59.
    --state.hours;
    state.minutes = 59;
    state.seconds = 59;
  }
  ShowSeriesValues(state);
}

void ShowSeriesValues(SavePageState& state) {
  state.framesText = std::to_string(state.frames);
  // Must come before the three texts below, which are written from the values it corrects.
  NormalizeInterval(state.hours, state.minutes, state.seconds);
  state.hoursText = std::to_string(state.hours);
  state.minutesText = std::to_string(state.minutes);
  state.secondsText = std::to_string(state.seconds);
}

void RefreshLoadedState(SavePageState& state) {
  // A loaded series stays armed (the user still starts it with Shoot); only the save dialog rules it out.
  if (Checked(state.useSaveDialog)) ApplySaveDialogRule(state);
  ShowSeriesValues(state);
}

std::optional<SeriesParameters> FillSeriesParameters(SavePageState& state, const std::string& preview) {
  if (!SeriesOn(state)) return std::nullopt;
  SeriesParameters parameters;
  parameters.frames = state.frames;
  parameters.interval = NormalizeInterval(state.hours, state.minutes, state.seconds);
  parameters.openFolder = Checked(state.openFolder);
  parameters.exitProgram = Checked(state.exitProgram);
  parameters.shutDown = Checked(state.shutDown);
  parameters.doNothing = Checked(state.doNothing);
  // The folder comes from the previewed path, not from state.folder.
  parameters.folder = FolderPart(preview);
  return parameters;
}

std::string FolderPart(const std::string& path) {
  // "/a/b.jpg" gives "/a", and a bare "b.jpg" gives an empty text.
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace lum
