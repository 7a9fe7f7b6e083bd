// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/base/Log.h"

namespace kelvora::platform {
namespace {

// Builds a WAV image in memory, a 44-byte header followed by 16-bit samples, and optionally writes
// it to a file. Put emits numbers lowest byte first whatever the machine's byte order, so 0x1234
// in two bytes becomes 34 12.
void Put(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
}

void PutTag(std::vector<std::byte>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(tag[i]));
}

}  // namespace

std::vector<std::byte> WavWriter::Encode(const std::vector<float>& samples, int channels, int sampleRate) {
  // Keeps the frame size below from being zero.
  channels = std::max(channels, 1);
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::byte> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts what follows this field: 36 header bytes plus the data. 100 samples make 200 data
  // bytes, so 236 here and 244 in the whole file.
  Put(out, 36 + dataBytes, 4);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, static_cast<std::uint32_t>(channels), 2);
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
  Put(out, static_cast<std::uint32_t>(channels * 2), 2);
  Put(out, 16, 2);
  PutTag(out, "data");
  Put(out, dataBytes, 4);
  for (float s : samples) {
    // NaN would pass through clamp, so non-finite values, infinities included, become silence.
    const float clipped = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    // Scaling by 32767 keeps both ends in range: -1 gives -32767 and 0.5 gives 16384.
    const auto v = static_cast<std::int16_t>(std::lround(clipped * 32767.f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

bool WavWriter::Write(const std::filesystem::path& path, const std::vector<float>& samples, int channels,
                      int sampleRate) {
  const auto bytes = Encode(samples, channels, sampleRate);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this test covers both.
  if (!out) {
    Log::Error("WavWriter: cannot write '" + path.string() + "'");
    return false;
  }
  return true;
}

}  // namespace kelvora::platform
