#pragma once
// Control, command, menu and icon numbers of the program's windows.

#include "catalog/settings.h"

namespace lum::id {

// Icons.
inline constexpr int kIconProgram = 128;
inline constexpr int kIconSettings = 129;
inline constexpr int kIconShoot = 130;
// Equal to kIconProgram without a clash, as menus and icons are looked up as separate kinds of
// resource.
inline constexpr int kMenuMain = 128;

// Dialog templates.
inline constexpr int kMainDialog = 111;
inline constexpr int kCameraPage = 113;
// The save page comes before the profiles page here, but their commands run the other way (1003
// profiles, 1004 save), so a page's template cannot be computed from its command by a fixed
// offset.
inline constexpr int kSavePage = 114;
inline constexpr int kProfilesPage = 115;
inline constexpr int kSettingsDialog = 117;
inline constexpr int kAboutDialog = 118;

// Commands.
inline constexpr int kCommandOk = 1;
inline constexpr int kCommandCancel = 2;  // "&Выход", the close box and Escape
inline constexpr int kCommandAbout = 16;
inline constexpr int kCommandCameraPage = 1002;
inline constexpr int kCommandProfilesPage = 1003;
inline constexpr int kCommandSavePage = 1004;
inline constexpr int kCommandDeviceReport = 40003;
inline constexpr int kCommandAeAfAwb = 40009;
inline constexpr int kCommandAutoFocus = 40010;
inline constexpr int kCommandPropertyDefinitions = 40011;
// Our own commands of the main window's menu: the pictures saved, and the live-view aids and the review
// view's choices of "Вид".
inline constexpr int kCommandOpenLastPicture = 40101;
inline constexpr int kCommandOpenPicturesFolder = 40102;
inline constexpr int kCommandOpenInViewer = 40103;  // the last picture in the desktop's viewer
inline constexpr int kCommandViewHistogram = 40111;
inline constexpr int kCommandViewGrid = 40112;
inline constexpr int kCommandViewMagnifier = 40113;  // the magnifier at 2×
inline constexpr int kCommandViewMagnifierFourTimes = 40114;
inline constexpr int kCommandReviewAfterEachShot = 40115;
inline constexpr int kCommandReviewInOwnWindow = 40116;

// Main window.
inline constexpr int kMenuBar = 2101;
// The only control of the main window numbered by the catalog: a change of ControlId moves it,
// while its neighbours stay.
inline constexpr int kZoomSlider = catalog::ControlId(catalog::prop::ZoomPosition);
inline constexpr int kShootButton = 2104;
inline constexpr int kSettingsButton = 2106;
inline constexpr int kZoomOutLabel = 2107;
inline constexpr int kPreview = 2108;
inline constexpr int kZoomInLabel = 2109;
inline constexpr int kFocusButton = 2110;
inline constexpr int kColourButton = 2111;

// Camera settings page; its setting controls have the numbers of the table of the camera settings.
inline constexpr int kTvSlider = catalog::ControlId(catalog::prop::Tv);
inline constexpr int kExposureCompSlider = catalog::ControlId(catalog::prop::ExposureComp);
inline constexpr int kFlashCompSlider = catalog::ControlId(catalog::prop::FlashComp);
inline constexpr int kAvSlider = catalog::ControlId(catalog::prop::Av);
inline constexpr int kExposureModeCombo = catalog::ControlId(catalog::prop::ExposureMode);
inline constexpr int kIsoCombo = catalog::ControlId(catalog::prop::Iso);
inline constexpr int kWhiteBalanceCombo = catalog::ControlId(catalog::prop::WhiteBalance);
inline constexpr int kPhotoEffectCombo = catalog::ControlId(catalog::prop::PhotoEffect);
inline constexpr int kFlashModeCombo = catalog::ControlId(catalog::prop::Flash);
inline constexpr int kFocusPointCombo = catalog::ControlId(catalog::prop::FocusPoint);
// Tied to the property AfDistance, although the constant speaks of the focus mode.
inline constexpr int kFocusModeCombo = catalog::ControlId(catalog::prop::AfDistance);
inline constexpr int kAfLightCombo = catalog::ControlId(catalog::prop::AfLight);
inline constexpr int kImageSizeCombo = catalog::ControlId(catalog::prop::ImageSize);
inline constexpr int kQualityCombo = catalog::ControlId(catalog::prop::Quality);
// Not a camera property, so its number is fixed here and must stay clear of those ControlId gives
// to the page's other controls.
inline constexpr int kDeviceCombo = 2230;
// Shares 1004 with kCommandSavePage, so code that handles both must tell them apart by window.
inline constexpr int kSettingsGroup = 1004;

// Save page: the controls of picture names below the template's (the counter's digits, the date's order and
// the next file's name).
inline constexpr int kNamesGroup = 2441;
inline constexpr int kCounterDigitsLabel = 2442;
inline constexpr int kCounterDigitsCombo = 2443;
inline constexpr int kDateOrderLabel = 2444;
inline constexpr int kDateOrderCombo = 2445;
inline constexpr int kNextFileLabel = 2446;
inline constexpr int kNextFileEdit = 2447;
// ... and of exposure bracketing in a series.
inline constexpr int kBracketingGroup = 2448;
inline constexpr int kBracketingCheck = 2449;
inline constexpr int kBracketingFramesLabel = 2450;
inline constexpr int kBracketingFramesCombo = 2451;
inline constexpr int kBracketingStepLabel = 2452;
inline constexpr int kBracketingStepCombo = 2453;

// About box.
inline constexpr int kAboutIcon = 2703;
inline constexpr int kAboutText = 2701;

}  // namespace lum::id
