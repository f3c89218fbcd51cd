// The byte-order routines and their two tables.
//
// The machine stores the least significant byte first, so the LBF routines hand their argument
// back and the MBF routines reverse its bytes. The 8-byte MBF pair is incomplete by design of the
// interface it serves: reading says so on standard output and does not reverse, writing gives 0.
#include "files/byte_order.h"

#include <cstdio>
#include <cstring>

namespace {

// The bits of one type as another of the same size. (std::bit_cast would do, but the browser
// build's standard library predates it.)
template <typename To, typename From>
To BitCast(From value) {
  // Equal sizes are required because the copy below takes its length from the result: a smaller
  // source would be read past its end, a larger one cut short.
  static_assert(sizeof(To) == sizeof(From));
  To result;
  // Copying the bytes keeps the bit pattern where a cast would convert the number, and avoids the
  // aliasing rules a pointer cast would break.
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// The operand is promoted to int, so the left shift can leave bits above bit 15, and the cast
// drops them: 0x1234 gives 0x123412, then 0x3412.
std::uint16_t Swap16(std::uint16_t value) { return static_cast<std::uint16_t>((value >> 8) | (value << 8)); }

std::uint32_t Swap32(std::uint32_t value) {
  // The outer shifts need no mask because their other bits fall off or fill with zeros; the masks
  // keep one middle byte each. 0x11223344 becomes 0x44332211.
  return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

// Entries are matched to slots by position. Each slot has a different signature, so two swapped
// entries do not compile, but a missing last entry would leave a null pointer.
constexpr ByteOrder::ReadTable kReadLBF = {
    ByteOrder::ReadC_LBF,  ByteOrder::ReadUC_LBF, ByteOrder::ReadS_LBF, ByteOrder::ReadUS_LBF,
    ByteOrder::ReadL_LBF,  ByteOrder::ReadUL_LBF, ByteOrder::ReadF_LBF, ByteOrder::ReadD_LBF};
constexpr ByteOrder::WriteTable kWriteLBF = {
    ByteOrder::WriteC_LBF, ByteOrder::WriteUC_LBF, ByteOrder::WriteS_LBF, ByteOrder::WriteUS_LBF,
    ByteOrder::WriteL_LBF, ByteOrder::WriteUL_LBF, ByteOrder::WriteF_LBF, ByteOrder::WriteD_LBF};
constexpr ByteOrder::ReadTable kReadMBF = {
    ByteOrder::ReadC_MBF,  ByteOrder::ReadUC_MBF, ByteOrder::ReadS_MBF, ByteOrder::ReadUS_MBF,
    ByteOrder::ReadL_MBF,  ByteOrder::ReadUL_MBF, ByteOrder::ReadF_MBF, ByteOrder::ReadD_MBF};
constexpr ByteOrder::WriteTable kWriteMBF = {
    ByteOrder::WriteC_MBF, ByteOrder::WriteUC_MBF, ByteOrder::WriteS_MBF, ByteOrder::WriteUS_MBF,
    ByteOrder::WriteL_MBF, ByteOrder::WriteUL_MBF, ByteOrder::WriteF_MBF, ByteOrder::WriteD_MBF};

}  // namespace

// The tables are copied into the object, so switching one object's order leaves the others alone.
ByteOrder::ByteOrder() : order(ORDER_LBF), readTable(kReadLBF), writeTable(kWriteLBF) {}

void ByteOrder::SetOrder(std::int32_t newOrder) {
  order = newOrder;
  // Both tables switch on the same test, so reads and writes stay in step. A value such as 2 is
  // kept in the order field as given and still selects the MBF routines.
  readTable = newOrder == 0 ? kReadLBF : kReadMBF;
  writeTable = newOrder == 0 ? kWriteLBF : kWriteMBF;
}

char ByteOrder::ReadC_LBF(char value) { return value; }
unsigned char ByteOrder::ReadUC_LBF(unsigned char value) { return value; }
std::int16_t ByteOrder::ReadS_LBF(std::int16_t value) { return value; }
std::uint16_t ByteOrder::ReadUS_LBF(std::uint16_t value) { return value; }
std::int32_t ByteOrder::ReadL_LBF(std::int32_t value) { return value; }
std::uint32_t ByteOrder::ReadUL_LBF(std::uint32_t value) { return value; }
float ByteOrder::ReadF_LBF(std::uint32_t value) { return BitCast<float>(value); }
double ByteOrder::ReadD_LBF(std::int64_t value) { return BitCast<double>(value); }

char ByteOrder::WriteC_LBF(char value) { return value; }
unsigned char ByteOrder::WriteUC_LBF(unsigned char value) { return value; }
std::int16_t ByteOrder::WriteS_LBF(std::int16_t value) { return value; }
std::uint16_t ByteOrder::WriteUS_LBF(std::uint16_t value) { return value; }
std::int32_t ByteOrder::WriteL_LBF(std::int32_t value) { return value; }
std::uint32_t ByteOrder::WriteUL_LBF(std::uint32_t value) { return value; }
// The result is the bit pattern, not a rounded number: 1.0f gives 0x3F800000, not 1.
std::int32_t ByteOrder::WriteF_LBF(float value) { return BitCast<std::int32_t>(value); }
std::int64_t ByteOrder::WriteD_LBF(double value) { return BitCast<std::int64_t>(value); }

char ByteOrder::ReadC_MBF(char value) { return value; }
unsigned char ByteOrder::ReadUC_MBF(unsigned char value) { return value; }
std::int16_t ByteOrder::ReadS_MBF(std::int16_t value) {
  // The swap works on the unsigned form so that its right shift brings in zeros rather than copies
  // of the sign bit.
  return static_cast<std::int16_t>(Swap16(static_cast<std::uint16_t>(value)));
}
std::uint16_t ByteOrder::ReadUS_MBF(std::uint16_t value) { return Swap16(value); }
std::int32_t ByteOrder::ReadL_MBF(std::int32_t value) {
  return static_cast<std::int32_t>(Swap32(static_cast<std::uint32_t>(value)));
}
std::uint32_t ByteOrder::ReadUL_MBF(std::uint32_t value) { return Swap32(value); }
// The bytes are reversed while still an integer, and only then viewed as a float. File bytes 3F 80
// 00 00 arrive as 0x0000803F, swap to 0x3F800000 and read as 1.0.
float ByteOrder::ReadF_MBF(std::uint32_t value) { return ReadF_LBF(Swap32(value)); }
double ByteOrder::ReadD_MBF(std::int64_t value) {
  std::fputs("ReadD_MBF: Reversal of 8-bytes and conversion to double is not implemented.\n", stdout);
  return ReadD_LBF(value);
}

char ByteOrder::WriteC_MBF(char value) { return value; }
unsigned char ByteOrder::WriteUC_MBF(unsigned char value) { return value; }
// Reversing bytes is its own inverse, so the read routine serves for writing too.
std::int16_t ByteOrder::WriteS_MBF(std::int16_t value) { return ReadS_MBF(value); }
std::uint16_t ByteOrder::WriteUS_MBF(std::uint16_t value) { return Swap16(value); }
std::int32_t ByteOrder::WriteL_MBF(std::int32_t value) { return ReadL_MBF(value); }
std::uint32_t ByteOrder::WriteUL_MBF(std::uint32_t value) { return Swap32(value); }
std::int32_t ByteOrder::WriteF_MBF(float value) {
  // The float becomes its bit pattern first, then is reversed: 1.0f goes from 0x3F800000 to
  // 0x0000803F, which this machine stores as 3F 80 00 00.
  return static_cast<std::int32_t>(Swap32(static_cast<std::uint32_t>(WriteF_LBF(value))));
}
std::int64_t ByteOrder::WriteD_MBF(double) { return 0; }
