// Byte-order conversion: LBF changes nothing, MBF reverses, floating-point slots carry bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

#include "files/byte_order.h"

namespace {

TEST(ByteOrderTest, StartsLeastSignificantFirst) {
  ByteOrder order;
  EXPECT_EQ(order.order, ORDER_LBF);
  // Comparing slot addresses shows which functions are installed, while the calls below show that
  // the methods give the matching results.
  EXPECT_EQ(order.readTable.readS, &ByteOrder::ReadS_LBF);
  EXPECT_EQ(order.writeTable.writeD, &ByteOrder::WriteD_LBF);
  EXPECT_EQ(order.ReadS(0x0102), 0x0102);
  EXPECT_EQ(order.ReadL(0x04030201), 0x04030201);
}

TEST(ByteOrderTest, MostSignificantFirstSwapsShortsAndReversesLongs) {
  ByteOrder order;
  order.SetOrder(ORDER_MBF);
  EXPECT_EQ(order.ReadS(0x0102), 0x0201);
  EXPECT_EQ(order.ReadUS(0xFF01), 0x01FF);
  EXPECT_EQ(order.ReadL(0x04030201), 0x01020304);
  EXPECT_EQ(order.ReadUL(0xA1B2C3D4u), 0xD4C3B2A1u);
  // The sign bit moves with its byte: 0x8001 is negative, but its swapped form 0x0180 is positive.
  // The 0x80FF case below gives 0xFF80, which stays negative, without stray bits from sign
  // extension.
  EXPECT_EQ(order.WriteS(static_cast<std::int16_t>(0x8001)), 0x0180);
  EXPECT_EQ(order.WriteUS(0x1234), 0x3412);
  EXPECT_EQ(order.WriteL(0x01020304), 0x04030201);
  EXPECT_EQ(order.WriteUL(0x01020304u), 0x04030201u);
  EXPECT_EQ(order.ReadS(static_cast<std::int16_t>(0x80FF)), static_cast<std::int16_t>(0xFF80));

  // Going back to LBF must replace the installed functions again, not add a second reversal.
  order.SetOrder(ORDER_LBF);
  EXPECT_EQ(order.ReadS(0x0102), 0x0102);
  EXPECT_EQ(order.ReadL(0x04030201), 0x04030201);
}

// The value is stored as given, not reduced to ORDER_MBF. Code that looks at `order` should
// therefore test for non-zero.
TEST(ByteOrderTest, AnyNonZeroOrderIsMostSignificantFirstAndIsStored) {
  ByteOrder order;
  order.SetOrder(7);
  EXPECT_EQ(order.order, 7);
  EXPECT_EQ(order.ReadS(0x0102), 0x0201);
  EXPECT_EQ(order.readTable.readL, &ByteOrder::ReadL_MBF);
  EXPECT_EQ(order.writeTable.writeS, &ByteOrder::WriteS_MBF);
}

TEST(ByteOrderTest, CharactersNeverChange) {
  ByteOrder order;
  for (int kind : {0, 1}) {
    order.SetOrder(kind);
    for (int v = 0; v < 256; ++v) {
      const char c = static_cast<char>(v);
      const unsigned char u = static_cast<unsigned char>(v);
      ASSERT_EQ(order.ReadC(c), c);
      ASSERT_EQ(order.ReadUC(u), u);
      ASSERT_EQ(order.WriteC(c), c);
      ASSERT_EQ(order.WriteUC(u), u);
    }
  }
}

// The slots are plain function pointers, so they are called without an object and follow the last
// SetOrder.
TEST(ByteOrderTest, SlotsCanBeCalledDirectly) {
  ByteOrder order;
  order.SetOrder(1);
  EXPECT_EQ(order.readTable.readS(0x0102), 0x0201);
  EXPECT_EQ(order.writeTable.writeL(0x01020304), 0x04030201);
}

TEST(ByteOrderTest, WritesAndReadsRoundTripInBothOrders) {
  // The fixed seed makes a failure repeatable. Reversal undoes itself, so a round trip alone
  // cannot tell reversed values from unchanged ones; the tests with fixed values do that.
  std::mt19937 random(3);
  ByteOrder order;
  for (int kind : {0, 1}) {
    order.SetOrder(kind);
    for (int i = 0; i < 1000; ++i) {
      const auto l = static_cast<std::int32_t>(random());
      const auto s = static_cast<std::int16_t>(random());
      ASSERT_EQ(order.ReadL(order.WriteL(l)), l);
      ASSERT_EQ(order.ReadS(order.WriteS(s)), s);
      ASSERT_EQ(order.ReadUL(order.WriteUL(static_cast<std::uint32_t>(l))), static_cast<std::uint32_t>(l));
    }
  }
}

TEST(ByteOrderTest, FloatsTravelAsTheirBitPattern) {
  ByteOrder order;
  // The bits travel as an integer because a reversed pattern may be a NaN, which can change when
  // it passes through a float. 1.5f is 0x3FC00000.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(1.5f);
  EXPECT_EQ(order.ReadF(bits), 1.5f);
  EXPECT_EQ(order.WriteF(-2.25f), std::bit_cast<std::int32_t>(-2.25f));
  const std::int64_t doubleBits = std::bit_cast<std::int64_t>(3.125);
  EXPECT_EQ(order.ReadD(doubleBits), 3.125);
  EXPECT_EQ(order.WriteD(3.125), doubleBits);

  order.SetOrder(ORDER_MBF);
  // Reversed, 0x3FC00000 becomes 0x0000C03F. ReadF has to reverse the bytes before it reinterprets
  // them as a float. WriteF returns a signed integer, hence the cast below.
  const std::uint32_t reversed = ByteOrder::ReadUL_MBF(bits);
  EXPECT_EQ(order.ReadF(reversed), 1.5f);
  EXPECT_EQ(static_cast<std::uint32_t>(order.WriteF(1.5f)), reversed);
}

TEST(ByteOrderTest, EightByteValuesAreNotReversedMostSignificantFirst) {
  ByteOrder order;
  order.SetOrder(ORDER_MBF);
  EXPECT_EQ(order.WriteD(3.125), 0);
  EXPECT_EQ(order.WriteD(-1e300), 0);
  const std::int64_t bits = std::bit_cast<std::int64_t>(6.5);
  ::testing::internal::CaptureStdout();
  const double value = order.ReadD(bits);
  // The second read shows that the message is printed on both calls, not just on the first.
  const double again = order.ReadD(bits);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(value, 6.5) << "converted as in LBF, bytes not reversed";
  EXPECT_EQ(again, 6.5);
  EXPECT_EQ(printed,
            "ReadD_MBF: Reversal of 8-bytes and conversion to double is not implemented.\n"
            "ReadD_MBF: Reversal of 8-bytes and conversion to double is not implemented.\n");
}

}  // namespace
