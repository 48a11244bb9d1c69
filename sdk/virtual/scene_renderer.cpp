#include "virtual/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vcam {

namespace {

struct Rgb {
  float r, g, b;
};

// Colour multipliers for each white balance value: a picture taken with the "wrong" preset for the
// daylight scene shows its colour cast, as it would on a real camera.
Rgb WhiteBalanceTint(std::uint8_t whiteBalance) {
  switch (whiteBalance) {
    case 1: return {1.08f, 1.00f, 0.90f};  // daylight
    case 2: return {1.18f, 1.02f, 0.82f};  // cloudy
    case 3: return {0.72f, 0.88f, 1.35f};  // tungsten
    case 4: return {0.88f, 1.06f, 1.12f};  // fluorescent
    case 6: return {1.00f, 0.86f, 1.08f};  // custom
    case 7: return {0.82f, 0.98f, 1.24f};  // fluorescent H
    case 9: return {1.12f, 0.94f, 0.96f};  // colour temperature
    default: return {1.0f, 1.0f, 1.0f};    // auto and unknown values
  }
}

// Exposure compensation: EV = (0x18 - value) / 8; half a stop of brightness per EV keeps +2 EV short of
// clipping the whole frame.
float ExposureGain(std::uint8_t exposureComp) {
  const float ev = (24.0f - static_cast<float>(exposureComp)) / 8.0f;
  return std::exp2(ev * 0.5f);
}

using ChannelTable = std::array<std::uint8_t, 256>;

ChannelTable MakeChannelTable(float gain) {
  ChannelTable table{};
  for (int v = 0; v < 256; ++v) table[v] = static_cast<std::uint8_t>(std::clamp(v * gain + 0.5f, 0.0f, 255.0f));
  return table;
}

// Sensor grain: a small fixed offset per pixel, as every real picture has some. It also gives full-size
// pictures the byte sizes of real ones (several transfer chunks). It does not move, so that frames of
// the same settings differ only by the scene's motion.
int Grain(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int>(h & 15) - 8;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

void Store(std::uint8_t* p, float r, float g, float b) {
  p[0] = ToByte(r);
  p[1] = ToByte(g);
  p[2] = ToByte(b);
}

// Photo effects: 1 vivid, 2 neutral, 3 soft, 4 sepia, 5 black and white.
void ApplyPhotoEffect(std::uint16_t effect, std::uint8_t* p) {
  const float r = p[0], g = p[1], b = p[2];
  const float y = 0.299f * r + 0.587f * g + 0.114f * b;
  switch (effect) {
    case 1:  // more saturation
      Store(p, y + (r - y) * 1.5f, y + (g - y) * 1.5f, y + (b - y) * 1.5f);
      break;
    case 2:  // less saturation
      Store(p, y + (r - y) * 0.6f, y + (g - y) * 0.6f, y + (b - y) * 0.6f);
      break;
    case 3:  // less contrast
      Store(p, 128 + (r - 128) * 0.7f, 128 + (g - 128) * 0.7f, 128 + (b - 128) * 0.7f);
      break;
    case 4: Store(p, y * 1.07f + 20, y * 0.95f + 8, y * 0.75f); break;
    case 5: Store(p, y, y, y); break;
    default: break;
  }
}

// The scene in its own units: the frame's height spans 1, the origin is the centre, y grows downwards.
void ScenePixel(float x, float y, float ballX, float ballY, std::uint8_t* out) {
  Rgb c;
  if (y < 0.05f) {  // sky, lighter towards the horizon
    const float t = std::clamp((y + 0.5f) / 0.55f, 0.0f, 1.0f);
    c = {70 + 90 * t, 120 + 80 * t, 200 + 40 * t};
  } else {  // ground: a checker whose squares grow with the zoom
    const bool odd = (static_cast<int>(std::floor(x * 8.0f)) + static_cast<int>(std::floor(y * 8.0f))) & 1;
    c = odd ? Rgb{70, 140, 60} : Rgb{95, 165, 80};
  }
  const float sunDx = x - 0.45f, sunDy = y + 0.3f;
  if (sunDx * sunDx + sunDy * sunDy < 0.0064f) c = {250, 225, 90};
  if (x > -0.55f && x < -0.25f && y > -0.05f && y < 0.22f) {  // a house with a window
    const bool window = x > -0.45f && x < -0.35f && y > 0.02f && y < 0.1f;
    c = window ? Rgb{230, 230, 170} : Rgb{150, 95, 60};
  }
  const float ballDx = x - ballX, ballDy = y - ballY;
  if (ballDx * ballDx + ballDy * ballDy < 0.01f) c = {215, 45, 40};
  out[0] = static_cast<std::uint8_t>(c.r);
  out[1] = static_cast<std::uint8_t>(c.g);
  out[2] = static_cast<std::uint8_t>(c.b);
}

void FillRect(RgbImage& image, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint8_t r,
              std::uint8_t g, std::uint8_t b) {
  x1 = std::min(x1, image.width);
  y1 = std::min(y1, image.height);
  for (std::uint32_t y = y0; y < y1; ++y) {
    std::uint8_t* row = image.pixels.data() + (static_cast<std::size_t>(y) * image.width) * 3;
    for (std::uint32_t x = x0; x < x1; ++x) {
      row[x * 3] = r;
      row[x * 3 + 1] = g;
      row[x * 3 + 2] = b;
    }
  }
}

// The zoom bar along the bottom edge: an outline whose filled part is the zoom position.
void DrawZoomBar(RgbImage& image, std::uint16_t zoom, std::uint16_t zoomMax) {
  const std::uint32_t margin = std::max<std::uint32_t>(2, image.width / 40);
  const std::uint32_t barHeight = std::max<std::uint32_t>(4, image.height / 30);
  if (image.width <= 2 * margin + 2 || image.height <= margin + barHeight) return;
  const std::uint32_t x0 = margin, x1 = image.width - margin;
  const std::uint32_t y1 = image.height - margin, y0 = y1 - barHeight;
  FillRect(image, x0, y0, x1, y1, 255, 255, 255);
  FillRect(image, x0 + 1, y0 + 1, x1 - 1, y1 - 1, 30, 30, 30);
  const std::uint32_t inner = x1 - x0 - 2;
  const std::uint32_t filled =
      zoomMax == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{inner} * std::min(zoom, zoomMax) / zoomMax);
  FillRect(image, x0 + 1, y0 + 1, x0 + 1 + filled, y1 - 1, 255, 210, 40);
}

}  // namespace

RgbImage RenderScene(std::uint32_t width, std::uint32_t height, std::uint64_t frameIndex,
                     const SceneSettings& settings) {
  RgbImage image;
  if (width == 0 || height == 0) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * height * 3);

  const float zoomFraction =
      settings.zoomMax == 0 ? 0.0f : static_cast<float>(std::min(settings.zoom, settings.zoomMax)) / settings.zoomMax;
  const float scale = 1.0f + 3.0f * zoomFraction;  // full zoom: four times larger
  const float unit = 1.0f / (static_cast<float>(height) * scale);

  // The ball swings across the scene once every 4 seconds at 15 frames per second.
  const double phase = static_cast<double>(frameIndex % 60) * (2.0 * 3.14159265358979 / 60.0);
  const float ballX = static_cast<float>(0.45 * std::sin(phase));
  const float ballY = 0.2f + static_cast<float>(0.05 * std::cos(2 * phase));

  const Rgb tint = WhiteBalanceTint(settings.whiteBalance);
  const float gain = ExposureGain(settings.exposureComp);
  const ChannelTable red = MakeChannelTable(tint.r * gain);
  const ChannelTable green = MakeChannelTable(tint.g * gain);
  const ChannelTable blue = MakeChannelTable(tint.b * gain);

  const float centreX = static_cast<float>(width) / 2.0f, centreY = static_cast<float>(height) / 2.0f;
  for (std::uint32_t row = 0; row < height; ++row) {
    std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(row) * width * 3;
    const float y = (static_cast<float>(row) + 0.5f - centreY) * unit;
    for (std::uint32_t column = 0; column < width; ++column, p += 3) {
      const float x = (static_cast<float>(column) + 0.5f - centreX) * unit;
      ScenePixel(x, y, ballX, ballY, p);
      const int grain = Grain(column, row);
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(std::clamp(p[c] + grain, 0, 255));
      p[0] = red[p[0]];
      p[1] = green[p[1]];
      p[2] = blue[p[2]];
      if (settings.photoEffect != 0) ApplyPhotoEffect(settings.photoEffect, p);
    }
  }
  DrawZoomBar(image, settings.zoom, settings.zoomMax);
  return image;
}

}  // namespace vcam
