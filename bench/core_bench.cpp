// Google Benchmark of the HDLC core alone (`bash bench/run.sh --core`): the
// stream decoder over the two benchmark streams (100,000 I-frames with 128-byte
// and with 16-byte information, both flags on each frame, fed in 4 KiB chunks),
// against a bare loop of the same CRC and copy work (the chunk appended to a
// buffer, FCS and HCS computed with the core's own CRC, the information copied
// into a new vector); the core's CRC-16/X.25 over 135 bytes (the FCS run of a
// 128-byte frame) against the byte-wise table; and the frame encoder.
//
// After the runs it prints the ratio of the decoder to its bare loop per
// stream, the figure the core's decoder is judged by (at most 1.5).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/floor/crc16.hpp"
#include "hdlc/src/address.hpp"
#include "hdlc/src/crc16.hpp"
#include "hdlc/src/frame.hpp"
#include "hdlc/src/frame_encoder.hpp"
#include "hdlc/src/stream_decoder.hpp"
#include "platform/src/bytes.hpp"

namespace {

constexpr std::size_t kFrames = 100000;
constexpr std::size_t kChunk = 4096;
constexpr std::uint32_t kSeed = 0x12345678;
constexpr std::uint8_t kDst = 16;
constexpr std::uint8_t kSrc = 1;

// The benchmark stream of bench/inputs.js, byte for byte: I-frames from
// destination 16 to source 1, N(S) = i % 8, N(R) = (i >> 3) % 8, P/F 1, the
// information drawn from xorshift32 seeded 0x12345678 (low byte of each step,
// 0x7E drawn again).
struct Stream {
  std::vector<std::uint8_t> bytes;
  std::vector<std::span<const std::uint8_t>> infos;
  std::size_t info_bytes = 0;
};

class Xorshift32 {
 public:
  explicit Xorshift32(std::uint32_t seed) : x_(seed) {}
  std::uint32_t next() {
    x_ ^= x_ << 13U;
    x_ ^= x_ >> 17U;
    x_ ^= x_ << 5U;
    return x_;
  }

 private:
  std::uint32_t x_;
};

void put_check(std::vector<std::uint8_t>& out, std::size_t from) {
  const std::uint16_t crc =
      bench_floor::crc16_x25(std::span<const std::uint8_t>(out).subspan(from));
  out.push_back(static_cast<std::uint8_t>(crc & 0xFFU));
  out.push_back(static_cast<std::uint8_t>(crc >> 8U));
}

Stream make_stream(std::size_t info_length) {
  Stream s;
  Xorshift32 rng(kSeed);
  const std::size_t length = 2 + 1 + 1 + 1 + 2 + info_length + 2;
  s.bytes.reserve(kFrames * (length + 2));
  std::vector<std::size_t> info_offsets;
  info_offsets.reserve(kFrames);
  for (std::size_t i = 0; i < kFrames; ++i) {
    const std::size_t start = s.bytes.size();
    s.bytes.push_back(hdlc::kFlag);
    s.bytes.push_back(static_cast<std::uint8_t>(0xA0U | ((length >> 8U) & 0x07U)));
    s.bytes.push_back(static_cast<std::uint8_t>(length & 0xFFU));
    s.bytes.push_back(static_cast<std::uint8_t>((kDst << 1U) | 1U));
    s.bytes.push_back(static_cast<std::uint8_t>((kSrc << 1U) | 1U));
    s.bytes.push_back(
        static_cast<std::uint8_t>((((i >> 3U) % 8U) << 5U) | 0x10U | ((i % 8U) << 1U)));
    put_check(s.bytes, start + 1);
    info_offsets.push_back(s.bytes.size());
    for (std::size_t k = 0; k < info_length; ++k) {
      auto byte = static_cast<std::uint8_t>(rng.next() & 0xFFU);
      while (byte == hdlc::kFlag) byte = static_cast<std::uint8_t>(rng.next() & 0xFFU);
      s.bytes.push_back(byte);
    }
    put_check(s.bytes, start + 1);
    s.bytes.push_back(hdlc::kFlag);
  }
  const std::span<const std::uint8_t> all(s.bytes);
  for (const std::size_t offset : info_offsets) s.infos.push_back(all.subspan(offset, info_length));
  s.info_bytes = kFrames * info_length;
  return s;
}

const Stream& stream_for(std::int64_t info_length) {
  static const Stream long_frames = make_stream(128);
  static const Stream short_frames = make_stream(16);
  return info_length == 128 ? long_frames : short_frames;
}

void set_counters(benchmark::State& state, const Stream& s) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kFrames));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(s.bytes.size()));
}

// The core's stream decoder: append each chunk, decode until no frame is left.
void bm_decode_core(benchmark::State& state) {
  const Stream& s = stream_for(state.range(0));
  const std::span<const std::uint8_t> all(s.bytes);
  while (state.KeepRunning()) {
    platform::ByteBuffer buffer;
    std::size_t frames = 0;
    std::size_t info_bytes = 0;
    for (std::size_t offset = 0; offset < all.size(); offset += kChunk) {
      buffer.append(all.subspan(offset, std::min(kChunk, all.size() - offset)));
      while (true) {
        auto decoded = hdlc::decode_frame(buffer);
        if (!decoded) {
          state.SkipWithError("decode_frame failed");
          return;
        }
        if (!decoded->has_value()) break;
        const platform::Bytes* pdu = hdlc::find_pdu((**decoded).payload);
        if (pdu == nullptr) {
          state.SkipWithError("frame without information");
          return;
        }
        ++frames;
        info_bytes += pdu->size();
        benchmark::DoNotOptimize(pdu->data());
      }
    }
    if (frames != kFrames || info_bytes != s.info_bytes) {
      state.SkipWithError("wrong frame count or information length");
      return;
    }
  }
  set_counters(state, s);
}

// The same CRC and copy work with no decoding around it: the chunk appended,
// FCS and HCS checked with the core's CRC at the offsets the frame length gives,
// the information copied into a new vector.
void bm_decode_bare_loop(benchmark::State& state) {
  const Stream& s = stream_for(state.range(0));
  const std::span<const std::uint8_t> all(s.bytes);
  while (state.KeepRunning()) {
    std::vector<std::uint8_t> buffer;
    std::size_t head = 0;
    std::size_t frames = 0;
    std::size_t info_bytes = 0;
    bool checks_pass = true;
    for (std::size_t offset = 0; offset < all.size(); offset += kChunk) {
      const auto chunk = all.subspan(offset, std::min(kChunk, all.size() - offset));
      buffer.insert(buffer.end(), chunk.begin(), chunk.end());
      while (buffer.size() - head >= 3) {
        const std::size_t length = ((buffer[head + 1] & 0x07U) << 8U) | buffer[head + 2];
        if (buffer.size() - head < length + 2) break;
        const std::span<const std::uint8_t> body =
            std::span<const std::uint8_t>(buffer).subspan(head + 1, length);
        const std::uint16_t fcs = hdlc::compute_crc16(body.first(length - 2));
        const std::uint16_t hcs = hdlc::compute_crc16(body.first(5));
        checks_pass = checks_pass &&
                      fcs == (body[length - 2] | static_cast<unsigned>(body[length - 1] << 8U)) &&
                      hcs == (body[5] | static_cast<unsigned>(body[6] << 8U));
        const auto info = body.subspan(7, length - 9);
        const platform::Bytes pdu(info.begin(), info.end());
        benchmark::DoNotOptimize(pdu.data());
        ++frames;
        info_bytes += pdu.size();
        head += length + 2;  // the frame and its closing flag
      }
      buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
    if (!checks_pass || frames != kFrames || info_bytes != s.info_bytes) {
      state.SkipWithError("wrong check, frame count or information length");
      return;
    }
  }
  set_counters(state, s);
}

// CRC-16/X.25 over the 135 bytes that the FCS of a 128-byte frame covers.
template <std::uint16_t (*Crc)(std::span<const std::uint8_t>)>
void bm_crc(benchmark::State& state) {
  const Stream& s = stream_for(128);
  const auto covered = std::span<const std::uint8_t>(s.bytes).subspan(1, 135);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Crc(covered));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(covered.size()));
}

std::uint16_t core_crc(std::span<const std::uint8_t> bytes) {
  return hdlc::compute_crc16(bytes);
}
std::uint16_t table_crc(std::span<const std::uint8_t> bytes) {
  return bench_floor::crc16_x25(bytes);
}

// The core's factory and encoder: build_information_frame, then encode_frame
// and take the bytes out of the send buffer, for every frame of the stream.
void bm_encode_core(benchmark::State& state) {
  const Stream& s = stream_for(state.range(0));
  auto dst = hdlc::make_one_byte_address(kDst);
  auto src = hdlc::make_one_byte_address(kSrc);
  if (!dst || !src) {
    state.SkipWithError("address");
    return;
  }
  while (state.KeepRunning()) {
    platform::ByteBuffer send;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < kFrames; ++i) {
      auto frame =
          hdlc::build_information_frame(*dst, *src, s.infos[i], static_cast<std::uint8_t>(i % 8U),
                                        static_cast<std::uint8_t>((i >> 3U) % 8U));
      if (!frame || !hdlc::encode_frame(*frame, send)) {
        state.SkipWithError("encode failed");
        return;
      }
      const platform::Bytes out(send.view().begin(), send.view().end());
      send.clear();
      bytes += out.size();
      benchmark::DoNotOptimize(out.data());
    }
    if (bytes != s.bytes.size()) {
      state.SkipWithError("wrong encoded length");
      return;
    }
  }
  set_counters(state, s);
}

BENCHMARK(bm_decode_core)->Arg(128)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_decode_bare_loop)->Arg(128)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_crc<core_crc>)->Name("bm_crc135_core");
BENCHMARK(bm_crc<table_crc>)->Name("bm_crc135_byte_table");
BENCHMARK(bm_encode_core)->Arg(128)->Arg(16)->Unit(benchmark::kMillisecond);

// Console output as usual, keeping each run's real time (the median when
// repetitions are asked for) for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool aggregate = run.run_type == Run::RT_Aggregate;
      if (aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.str();
      if (aggregate || !medians_.contains(name)) medians_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void print_ratios() const {
    std::printf("\n");
    for (const char* arg : {"128", "16"}) {
      const auto core = medians_.find(std::string("bm_decode_core/") + arg);
      const auto bare = medians_.find(std::string("bm_decode_bare_loop/") + arg);
      if (core == medians_.end() || bare == medians_.end()) continue;
      std::printf(
          "frame decode, %s-byte information: core / bare CRC and copy loop = %.2f (goal <= 1.5)\n",
          arg, core->second / bare->second);
    }
    const auto core_crc = medians_.find("bm_crc135_core");
    const auto table_crc = medians_.find("bm_crc135_byte_table");
    if (core_crc != medians_.end() && table_crc != medians_.end()) {
      std::printf("CRC over 135 bytes: core %.2f GB/s, byte-wise table %.2f GB/s\n",
                  135.0 / core_crc->second, 135.0 / table_crc->second);
    }
  }

 private:
  std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.print_ratios();
  return 0;
}
