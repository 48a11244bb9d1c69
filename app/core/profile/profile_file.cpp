/*
 * Encodes a profile in one fixed order and decodes it in the same order, since each read starts
 * where the one before it ended. DecodeProfile fills its result step by step, so what was read
 * before an ArchiveError survives it. DecodeProfileTimes shares ReadTimes with it but needs just
 * the start of a file.
 */
#include "core/profile/profile_file.h"

#include "core/profile/binary_archive.h"
#include "core/profile/calendar_time.h"
#include "core/profile/main_window_record.h"
#include "core/profile/newline_translation.h"
#include "core/profile/save_page_record.h"

namespace lum {

namespace {

constexpr std::uint32_t kEndMark = 0;

ProfileTimes ReadTimes(ArchiveReader& in) {
  in.Header();
  ProfileTimes times;
  times.created = ReadCalendarTime(in);
  times.modified = ReadCalendarTime(in);
  return times;
}

}  // namespace

std::vector<std::uint8_t> EncodeProfile(const ProfileTimes& times, const ProfileContent& content) {
  ArchiveWriter out;
  out.Header();
  WriteCalendarTime(out, times.created);
  WriteCalendarTime(out, times.modified);
  out.ClassPreamble();
  WriteSavePageRecord(out, content.savePage, content.savePageHasWindow);
  out.ClassPreamble();
  WriteMainWindowRecord(out, content.mainWindow);
  if (content.cameraState) {
    out.U32(static_cast<std::uint32_t>(content.cameraState->size()));
    out.Bytes(*content.cameraState);
  }
  // Without a camera state this mark stands where the length would, so a decoder that asks for the
  // camera block reads length 0 and stores nothing.
  out.U32(kEndMark);
  return out.FileBytes();
}

DecodedProfile DecodeProfile(std::span<const std::uint8_t> file, const SavePageState& currentPage, bool pageHasWindow,
                             bool readCamera) {
  DecodedProfile decoded;
  decoded.savePage = currentPage;
  const std::vector<std::uint8_t> archive = FromFileBytes(file);
  ArchiveReader in(archive);
  try {
    decoded.times = ReadTimes(in);
    in.ClassPreamble();
    ReadSavePageRecord(in, decoded.savePage, pageHasWindow, decoded.savePageValues);
    // Reached only after the record's last value; an exception inside ReadSavePageRecord leaves it
    // false while savePageValues keeps its count.
    decoded.savePageComplete = true;
    in.ClassPreamble();
    decoded.mainWindow = ReadMainWindowRecord(in);
    if (readCamera) {
      const std::uint32_t length = in.U32();
      if (length != 0) decoded.cameraState = in.Bytes(length);
    }
  } catch (const ArchiveError& error) {
    decoded.error = error.what();
  }
  return decoded;
}

std::optional<ProfileTimes> DecodeProfileTimes(std::span<const std::uint8_t> file, std::string* error) {
  const std::vector<std::uint8_t> archive = FromFileBytes(file);
  ArchiveReader in(archive);
  try {
    return ReadTimes(in);
  } catch (const ArchiveError& failure) {
    if (error != nullptr) *error = failure.what();
    return std::nullopt;
  }
}

}  // namespace lum
