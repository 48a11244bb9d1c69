#pragma once
// CamCtrl::MoveFileW: puts a captured JPEG file under its final name. A name whose last three characters
// are "bmp" in any letter case is a BMP name; any other name, also one shorter than three characters, is
// a JPEG name. A BMP source is refused; a BMP target gets the picture converted; a JPEG target gets a copy
// of the source's bytes, replacing an existing file. Either is written beside its name and renamed, so the
// name holds the whole picture or nothing (a kill or a full disk meanwhile leaves no half picture). The
// source is never removed. On failure errno tells
// why (EBADMSG: the source is no picture that can be converted).

namespace camera {

bool MoveCaptureFile(const wchar_t* target, const wchar_t* source);

}  // namespace camera
