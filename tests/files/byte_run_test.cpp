// The byte-run codec and the bit operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "files/byte_order.h"
#include "images/byte_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the run codec by packing bytes, comparing them with hand-worked encodings and decoding
// them again, then checks the helpers that spread, scale and invert bytes. A control byte c below
// 128 is followed by c + 1 literal bytes, and one from 128 up by a single byte to repeat 257 - c
// times. Pack sizes its buffer with PackRunsBound and returns just the bytes written. Guard bytes
// of 0xEE behind the output reveal writes past the returned count, and random input tests both
// decoders against the packer.
Bytes Pack(const Bytes& input) {
  // The extra byte keeps the guard check inside the buffer even when the packed data fills the
  // whole bound, and gives empty input a byte to check.
  Bytes out(static_cast<std::size_t>(vantor::PackRunsBound(static_cast<std::int64_t>(input.size()))) + 1, 0xEE);
  const std::int32_t n = ByteOrder::PackRuns(input.data(), out.data(), static_cast<std::int32_t>(input.size()));
  EXPECT_EQ(out[static_cast<std::size_t>(n)], 0xEE) << "nothing written past the count";
  out.resize(static_cast<std::size_t>(n));
  return out;
}

Bytes Repeat(std::uint8_t value, std::size_t count) { return Bytes(count, value); }

// Neighbouring values always differ, so the packer finds no run in this data; the values start
// again at 0 after 255.
Bytes Distinct(std::size_t count) {
  Bytes out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

struct PackCase {
  const char* label;
  Bytes input;
  Bytes packed;
};

// The first argument is taken by value, so appending to it leaves the caller's data alone.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<PackCase> PackCases() {
  // Control byte 126 announces 127 literal bytes, the most the packer puts in one item.
  Bytes literal127 = Concat(Bytes{126}, Distinct(127));
  // A run needs at least three equal bytes. Four copies give 257 - 4 = 253, or 0xFD. A run of 130
  // splits into 127 copies (0x82) and 3 (0xFE), and 128 different bytes leave the last one, 127,
  // in a literal of its own.
  return {
      {"RunThenLiteral", {0x41, 0x41, 0x41, 0x41, 0x42}, {0xFD, 0x41, 0x00, 0x42}},
      {"LiteralThenRunOfThree", {0x41, 0x42, 0x43, 0x43, 0x43}, {0x01, 0x41, 0x42, 0xFE, 0x43}},
      {"FourDifferent", {0x41, 0x42, 0x43, 0x44}, {0x03, 0x41, 0x42, 0x43, 0x44}},
      {"ThreeNotAllEqual", {0x41, 0x41, 0x42}, {0x02, 0x41, 0x41, 0x42}},
      {"TwoEqualAreALiteral", {0x41, 0x41}, {0x01, 0x41, 0x41}},
      {"ThreeEqualAreARun", {0x41, 0x41, 0x41}, {0xFE, 0x41}},
      {"OneByte", {0x41}, {0x00, 0x41}},
      {"RunOf130Splits", Repeat(0x41, 130), {0x82, 0x41, 0xFE, 0x41}},
      {"LiteralOf128Splits", Distinct(128), Concat(literal127, Bytes{0x00, 127})},
      {"Empty", {}, {}},
  };
}

class PackRunsTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackRunsTest, EncodesRunsAndLiteralsInTheirCountBytesAndDecodesBack) {
  const PackCase& c = GetParam();
  EXPECT_EQ(Pack(c.input), c.packed);
  // The unsized decoder is given no output limit, so the buffer has room for one more longest
  // item, 129 bytes, should it decode too much.
  Bytes decoded(c.input.size() + 129, 0);
  const std::int32_t n =
      ByteOrder::UnpackRuns(c.packed.data(), decoded.data(), static_cast<std::int32_t>(c.packed.size()));
  decoded.resize(static_cast<std::size_t>(n));
  EXPECT_EQ(decoded, c.input);
}

INSTANTIATE_TEST_SUITE_P(Examples, PackRunsTest, ::testing::ValuesIn(PackCases()),
                         [](const auto& test) { return std::string(test.param.label); });

// A negative length counts as empty for both directions and returns 0, not an error value.
TEST(ByteRunTest, NegativeLengthsWriteNothing) {
  std::uint8_t source[4] = {1, 2, 3, 4};
  std::uint8_t out[4] = {9, 9, 9, 9};
  EXPECT_EQ(ByteOrder::PackRuns(source, out, -3), 0);
  EXPECT_EQ(ByteOrder::UnpackRuns(source, out, -3), 0);
  EXPECT_EQ(ByteOrder::UnpackRuns(source, out, 0), 0);
  EXPECT_EQ(out[0], 9);
}

TEST(ByteRunTest, UnpackRunsExamples) {
  const Bytes mixed = {0xFF, 0x41, 0x00, 0x42, 0x01, 0x43, 0x44};
  Bytes out(16, 0);
  // 0xFF repeats 0x41 twice, 0x00 copies one byte and 0x01 copies two, which makes 5 bytes from 7.
  EXPECT_EQ(ByteOrder::UnpackRuns(mixed.data(), out.data(), 7), 5);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 5), (Bytes{0x41, 0x41, 0x42, 0x43, 0x44}));

  const Bytes longest = {0x80, 0x58};
  Bytes run(200, 0);
  EXPECT_EQ(ByteOrder::UnpackRuns(longest.data(), run.data(), 2), 129) << "128 means 129 copies, not a skip";
  EXPECT_EQ(Bytes(run.begin(), run.begin() + 129), Repeat(0x58, 129));
  EXPECT_EQ(run[129], 0);

  // The decoder must accept the longest literal, 0x7F with 128 bytes, although the packer stops at
  // 127.
  const Bytes fullLiteral = Concat(Bytes{0x7F}, Distinct(128));
  Bytes literal(128, 0);
  EXPECT_EQ(ByteOrder::UnpackRuns(fullLiteral.data(), literal.data(), 129), 128);
  EXPECT_EQ(literal, Distinct(128));
}

// The source buffers are exactly as long as the length given, so AddressSanitizer sees any read
// past their end.
TEST(ByteRunTest, CutShortItemsAreNotDecoded) {
  struct Case {
    Bytes source;
    std::int32_t written;
  };
  const Case cases[] = {
      {{0x05, 0x41, 0x42}, 0},                    // literal of 6 with 2 bytes behind it
      {{0x00, 0x41, 0xFE}, 1},                    // run control without its byte
      {{0xFE}, 0},                                // lone run control
      {{0x7F}, 0},                                // lone literal control
      {{0xFD, 0x41, 0x02, 0x41, 0x42}, 4},  // complete run, then a literal one byte short
  };
  for (const Case& c : cases) {
    auto source = std::make_unique<std::uint8_t[]>(c.source.size());
    std::copy(c.source.begin(), c.source.end(), source.get());
    Bytes out(300, 0xEE);
    EXPECT_EQ(ByteOrder::UnpackRuns(source.get(), out.data(), static_cast<std::int32_t>(c.source.size())), c.written);
    // The byte after the count must keep its fill value, so an incomplete item may not leave part
    // of itself in the output.
    EXPECT_EQ(out[static_cast<std::size_t>(c.written)], 0xEE);
  }
}

TEST(ByteRunTest, SizedDecoderStopsAtTheCapacity) {
  const Bytes source = {0x80, 0x58, 0x01, 0x41, 0x42};
  // The source decodes to 129 + 2 = 131 bytes. A capacity of 100 cuts the run, 129 ends exactly
  // between the items and 130 cuts the literal after its first byte. Output that runs out of room
  // is cut, whereas an item with too little source is dropped whole.
  for (std::int32_t capacity : {0, 1, 100, 129, 130, 131, 200}) {
    auto out = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(capacity) + 1);
    const std::int32_t n = ByteOrder::UnpackRuns(source.data(), out.get(), 5, capacity);
    EXPECT_EQ(n, std::min(capacity, 131)) << "capacity " << capacity;
    for (std::int32_t i = 0; i < n; ++i) {
      ASSERT_EQ(out[static_cast<std::size_t>(i)], i < 129 ? 0x58 : (i == 129 ? 0x41 : 0x42)) << i;
    }
  }
  std::uint8_t none = 0;
  EXPECT_EQ(ByteOrder::UnpackRuns(source.data(), &none, 5, -4), 0);
}

TEST(ByteRunTest, RoundTripOnRandomDataStaysWithinTheBound) {
  // The fixed seed gives the same inputs on every run, so a failing trial number can be repeated.
  std::mt19937 random(11);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t length = random() % 700;
    // Every third trial draws from up to 256 values, which gives mostly literals; the others use
    // one to three values, so runs are common.
    const unsigned alphabet = 1 + random() % (trial % 3 == 0 ? 256 : 3);  // some inputs full of runs
    Bytes input(length);
    for (auto& b : input) b = static_cast<std::uint8_t>(random() % alphabet);
    const Bytes packed = Pack(input);
    ASSERT_LE(static_cast<std::int64_t>(packed.size()), vantor::PackRunsBound(static_cast<std::int64_t>(length)));
    // Steps from control byte to control byte: a literal takes c + 2 bytes including its control,
    // a run always 2. Checking every byte instead would mistake data for controls.
    for (std::size_t at = 0; at < packed.size(); at += packed[at] < 128 ? packed[at] + 2u : 2u) {
      ASSERT_NE(packed[at], 127) << "literals stop at 127 bytes";
      ASSERT_NE(packed[at], 128) << "runs stop at 127 bytes";
    }
    Bytes decoded(length + 129, 0);
    const std::int32_t n =
        ByteOrder::UnpackRuns(packed.data(), decoded.data(), static_cast<std::int32_t>(packed.size()));
    decoded.resize(static_cast<std::size_t>(n));
    ASSERT_EQ(decoded, input) << "trial " << trial;
    // This buffer has no slack at all, so the sized decoder has to fill it exactly.
    Bytes sized(length, 0);
    ASSERT_EQ(ByteOrder::UnpackRuns(packed.data(), sized.data(), static_cast<std::int32_t>(packed.size()),
                                    static_cast<std::int32_t>(length)),
              static_cast<std::int32_t>(length));
    ASSERT_EQ(sized, input);
  }
}

TEST(ByteRunTest, UnpackBitsSpreadsBitsMostSignificantFirst) {
  // 0xA0 is 10100000 and 0x40 is 01000000 in binary; each bit becomes one output byte of 0 or 1.
  const std::uint8_t source[2] = {0xA0, 0x40};
  std::uint8_t out[17];
  out[16] = 0xEE;
  EXPECT_EQ(ByteOrder::UnpackBits(source, out, 2), 16);
  EXPECT_EQ(Bytes(out, out + 16), (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(out[16], 0xEE);
  EXPECT_EQ(ByteOrder::UnpackBits(source, out, 0), 0);
  EXPECT_EQ(ByteOrder::UnpackBits(source, out, -2), -16) << "8 × n, nothing written";
  EXPECT_EQ(out[0], 1);
}

TEST(ByteRunTest, ScaleBytesKeepsTheLowEightBits) {
  Bytes values = {0, 1, 2, 255, 128};
  // Products are kept modulo 256: 2 x 255 = 510 leaves 254, and 255 x 255 = 65025 leaves 1.
  ByteOrder::ScaleBytes(values.data(), 5, 255);
  EXPECT_EQ(values, (Bytes{0, 255, 254, 1, 128}));
  values = {0, 1, 2, 255, 128};
  ByteOrder::ScaleBytes(values.data(), 5, 3);
  EXPECT_EQ(values, (Bytes{0, 3, 6, 253, 128}));
  values = {0, 1, 2, 255, 128};
  ByteOrder::ScaleBytes(values.data(), 5, 0x103);
  EXPECT_EQ(values, (Bytes{0, 3, 6, 253, 128})) << "only the factor's low 8 bits matter";
  // The factor 0 would clear every value it touched, so the unchanged 3 shows that a negative
  // count does nothing.
  ByteOrder::ScaleBytes(values.data(), -1, 0);
  EXPECT_EQ(values[1], 3);
}

TEST(ByteRunTest, InvertBytes) {
  Bytes values = {0, 1, 2, 255, 128};
  ByteOrder::InvertBytes(values.data(), 5);
  // Each byte becomes 255 minus itself, so 128 turns into 127.
  EXPECT_EQ(values, (Bytes{255, 254, 253, 0, 127}));
  ByteOrder::InvertBytes(values.data(), 0);
  EXPECT_EQ(values[0], 255);
}

TEST(ByteRunTest, PassThroughGivesItsThirdArgument) {
  ByteOrder order;
  EXPECT_EQ(order.PassThrough(1, 2, 3, 4), 3);
  EXPECT_EQ(ByteOrder::PassThrough(0, 0, -9, 0), -9);
  // Index 0 is the highest bit, the same order in which UnpackBits writes its output.
  EXPECT_EQ(ByteOrder::bitMask[0], 128);
  EXPECT_EQ(ByteOrder::bitMask[7], 1);
}

}  // namespace
