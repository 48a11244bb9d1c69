/*
 * Writes and reads the save page's record as a fixed sequence of values without names, so both
 * functions must keep the same order. Seven values come first, the last of them a flag, and 18
 * more follow when that flag is set. The reader goes by the stored flag to know what comes next,
 * while applyControls separately decides whether the control values reach the state.
 */
#include "core/profile/save_page_record.h"

#include "core/profile/binary_archive.h"

namespace lum {

namespace {

// The check states of the record, in record order.
int SavePageState::*const kCheckStates[] = {
    &SavePageState::year,     &SavePageState::month,       &SavePageState::day,        &SavePageState::useSaveDialog,
    &SavePageState::separate, &SavePageState::autoShoot,   &SavePageState::dateInFile, &SavePageState::dateInFolder,
    &SavePageState::shutDown, &SavePageState::exitProgram, &SavePageState::openFolder, &SavePageState::doNothing,
};

}  // namespace

void WriteSavePageRecord(ArchiveWriter& out, const SavePageState& state, bool pageHasWindow) {
  out.String(state.folder);
  out.Bool(state.restartNumbering);
  out.Int(state.frames);
  out.Int(state.hours);
  out.Int(state.minutes);
  out.Int(state.seconds);
  out.Bool(pageHasWindow);
  if (!pageHasWindow) return;
  // The order hours, frames, seconds, minutes differs from that of the integers above;
  // ReadSavePageRecord repeats it.
  out.String(state.prefix);
  out.String(state.hoursText);
  out.String(state.framesText);
  out.String(state.secondsText);
  out.String(state.minutesText);
  out.String(state.format);
  for (int SavePageState::*check : kCheckStates) out.Int(state.*check);
}

void ReadSavePageRecord(ArchiveReader& in, SavePageState& state, bool applyControls, int& valuesRead) {
  state.folder = in.String();
  ++valuesRead;
  state.restartNumbering = in.Bool();
  ++valuesRead;
  for (std::int32_t SavePageState::*member :
       {&SavePageState::frames, &SavePageState::hours, &SavePageState::minutes, &SavePageState::seconds}) {
    state.*member = in.Int();
    ++valuesRead;
  }
  const bool controlsFollow = in.Bool();
  ++valuesRead;
  if (!controlsFollow) return;

  auto text = [&](auto apply) {
    // Read before applyControls is looked at, because a skipped text would leave the next read at
    // the wrong place.
    std::string value = in.String();
    if (applyControls) apply(std::move(value));
    ++valuesRead;
  };
  text([&](std::string value) { state.prefix = std::move(value); });
  text([&](std::string value) { SetHoursText(state, value); });
  text([&](std::string value) { SetFramesText(state, value); });
  text([&](std::string value) { SetSecondsText(state, value); });
  text([&](std::string value) { SetMinutesText(state, value); });
  text([&](std::string value) {
    // A text that matches no entry leaves state.format as it was, yet counts as read.
    if (const std::optional<std::string> entry = FormatEntryFor(value)) state.format = *entry;
  });
  for (int SavePageState::*check : kCheckStates) {
    const std::int32_t value = in.Int();
    if (applyControls) state.*check = value;
    ++valuesRead;
  }
}

}  // namespace lum
