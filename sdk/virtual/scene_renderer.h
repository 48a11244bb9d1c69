#pragma once
// The virtual camera's view: a procedural moving scene that shows the camera's settings, so that a
// person (or a test) can see that a setting reached the camera. Pure function of its inputs.

#include <cstdint>
#include <vector>

namespace vcam {

// The settings the picture shows, as property values of the camera.
struct SceneSettings {
  std::uint16_t zoom = 0;  // 0xD02A position
  std::uint16_t zoomMax = 9;
  std::uint8_t whiteBalance = 0;     // 0xD013
  std::uint8_t exposureComp = 0x18;  // 0xD01F, 0x18 = 0 EV
  std::uint16_t photoEffect = 0;     // 0xD040
};

// Packed RGB, 3 bytes per pixel, top row first.
struct RgbImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// Renders frame `frameIndex` of the scene. Zoom scales the scene about its centre and fills a bar along
// the bottom; white balance tints it; exposure compensation brightens or darkens it.
RgbImage RenderScene(std::uint32_t width, std::uint32_t height, std::uint64_t frameIndex,
                     const SceneSettings& settings);

}  // namespace vcam
