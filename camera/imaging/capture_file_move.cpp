#include "imaging/capture_file_move.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "access/log_file.h"
#include "imaging/bmp_file.h"
#include "platform/codepage.h"

namespace {

bool IsBmpName(std::wstring_view name) {
  if (name.size() < 3) return false;
  const std::wstring_view ending = name.substr(name.size() - 3);
  auto is = [](wchar_t c, wchar_t lower) { return c == lower || c == lower - (L'a' - L'A'); };
  return is(ending[0], L'b') && is(ending[1], L'm') && is(ending[2], L'p');
}

std::filesystem::path PathOf(std::wstring_view name) { return std::filesystem::path(platform::WideToUtf8(name)); }

}  // namespace

bool MoveCaptureFile(const wchar_t* target, const wchar_t* source) {
  if (target == nullptr || source == nullptr) return false;
  const std::wstring_view targetName(target);
  const std::wstring_view sourceName(source);
  if (IsBmpName(sourceName)) return false;
  if (IsBmpName(targetName)) return ConvertJpegToBmp(PathOf(targetName), PathOf(sourceName));
  std::error_code error;
  const bool copied = std::filesystem::copy_file(PathOf(sourceName), PathOf(targetName),
                                                 std::filesystem::copy_options::overwrite_existing, error);
  if (!copied) LogError("Copying capture file failed, reason: " + error.message());
  return copied;
}
