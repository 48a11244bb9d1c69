// Placeholder until capture lands: every capture fails cleanly.
#include "imaging/img_capturer.h"

class ImgCapturerImpl {};

ImgCapturer::ImgCapturer(LastError&) {}
ImgCapturer::~ImgCapturer() = default;
bool ImgCapturer::Snapshoot(const wchar_t*, HWND, prHandle, std::uint32_t) { return false; }
bool ImgCapturer::FetchReleasedData(prObjectHandle) { return false; }
void ImgCapturer::StopWorker() {}
bool ImgCapturer::MoveFile(const wchar_t*, const wchar_t*) { return false; }
