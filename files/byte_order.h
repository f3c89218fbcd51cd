#pragma once
/// \file
/// Conversion between the byte order of a file and the machine's own (least significant byte
/// first), through two tables of routines that a reader switches once it knows the file's order.
/// The class also carries the byte-run codec and the bit operations (images/byte_run.h).

#include <cstdint>

/// `ByteOrder::order` values. Any value other than 0 selects the most-significant-first routines.
enum ByteOrderKind : std::int32_t {
  ORDER_LBF = 0,  ///< least significant byte first: the machine's order, nothing changes
  ORDER_MBF = 1,  ///< most significant byte first
};

/// Turns raw values read from a file into the program's values and back.
class ByteOrder {
 public:
  /// Slots 0 to 7 of the read table: each takes the raw value as it came from the file.
  struct ReadTable {
    char (*readC)(char);
    unsigned char (*readUC)(unsigned char);
    std::int16_t (*readS)(std::int16_t);
    std::uint16_t (*readUS)(std::uint16_t);
    std::int32_t (*readL)(std::int32_t);
    std::uint32_t (*readUL)(std::uint32_t);
    float (*readF)(std::uint32_t);
    double (*readD)(std::int64_t);
  };
  /// Slots 0 to 7 of the write table: each gives the raw value to be written.
  struct WriteTable {
    char (*writeC)(char);
    unsigned char (*writeUC)(unsigned char);
    std::int16_t (*writeS)(std::int16_t);
    std::uint16_t (*writeUS)(std::uint16_t);
    std::int32_t (*writeL)(std::int32_t);
    std::uint32_t (*writeUL)(std::uint32_t);
    std::int32_t (*writeF)(float);
    std::int64_t (*writeD)(double);
  };

  /// Least significant byte first.
  ByteOrder();

  /// Stores `newOrder`; 0 installs the LBF routines, anything else the MBF routines.
  void SetOrder(std::int32_t newOrder);

  char ReadC(char value) const { return readTable.readC(value); }
  unsigned char ReadUC(unsigned char value) const { return readTable.readUC(value); }
  std::int16_t ReadS(std::int16_t value) const { return readTable.readS(value); }
  std::uint16_t ReadUS(std::uint16_t value) const { return readTable.readUS(value); }
  std::int32_t ReadL(std::int32_t value) const { return readTable.readL(value); }
  std::uint32_t ReadUL(std::uint32_t value) const { return readTable.readUL(value); }
  float ReadF(std::uint32_t value) const { return readTable.readF(value); }
  double ReadD(std::int64_t value) const { return readTable.readD(value); }
  char WriteC(char value) const { return writeTable.writeC(value); }
  unsigned char WriteUC(unsigned char value) const { return writeTable.writeUC(value); }
  std::int16_t WriteS(std::int16_t value) const { return writeTable.writeS(value); }
  std::uint16_t WriteUS(std::uint16_t value) const { return writeTable.writeUS(value); }
  std::int32_t WriteL(std::int32_t value) const { return writeTable.writeL(value); }
  std::uint32_t WriteUL(std::uint32_t value) const { return writeTable.writeUL(value); }
  std::int32_t WriteF(float value) const { return writeTable.writeF(value); }
  std::int64_t WriteD(double value) const { return writeTable.writeD(value); }

  // The thirty-two routines. Floating-point slots carry the IEEE 754 bit pattern: a float or
  // double stored in a file is its bytes, not an integer to be converted by value.
  static char ReadC_LBF(char value);
  static unsigned char ReadUC_LBF(unsigned char value);
  static std::int16_t ReadS_LBF(std::int16_t value);
  static std::uint16_t ReadUS_LBF(std::uint16_t value);
  static std::int32_t ReadL_LBF(std::int32_t value);
  static std::uint32_t ReadUL_LBF(std::uint32_t value);
  static float ReadF_LBF(std::uint32_t value);
  static double ReadD_LBF(std::int64_t value);
  static char WriteC_LBF(char value);
  static unsigned char WriteUC_LBF(unsigned char value);
  static std::int16_t WriteS_LBF(std::int16_t value);
  static std::uint16_t WriteUS_LBF(std::uint16_t value);
  static std::int32_t WriteL_LBF(std::int32_t value);
  static std::uint32_t WriteUL_LBF(std::uint32_t value);
  static std::int32_t WriteF_LBF(float value);
  static std::int64_t WriteD_LBF(double value);
  static char ReadC_MBF(char value);
  static unsigned char ReadUC_MBF(unsigned char value);
  static std::int16_t ReadS_MBF(std::int16_t value);
  static std::uint16_t ReadUS_MBF(std::uint16_t value);
  static std::int32_t ReadL_MBF(std::int32_t value);
  static std::uint32_t ReadUL_MBF(std::uint32_t value);
  static float ReadF_MBF(std::uint32_t value);
  /// Prints that 8-byte reversal is missing, then converts without reversing.
  static double ReadD_MBF(std::int64_t value);
  static char WriteC_MBF(char value);
  static unsigned char WriteUC_MBF(unsigned char value);
  static std::int16_t WriteS_MBF(std::int16_t value);
  static std::uint16_t WriteUS_MBF(std::uint16_t value);
  static std::int32_t WriteL_MBF(std::int32_t value);
  static std::uint32_t WriteUL_MBF(std::uint32_t value);
  static std::int32_t WriteF_MBF(float value);
  /// Always 0: 8-byte values cannot be written most significant byte first.
  static std::int64_t WriteD_MBF(double value);

  // Buffer operations; they use none of the fields (images/byte_run.cpp).

  /// Encodes `length` bytes as byte runs; the destination must hold length + ⌈length / 127⌉.
  /// Returns the bytes written.
  static std::int32_t PackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length);
  /// Decodes `length` bytes of byte runs. Stops before an item whose data lies past the end of
  /// the source. Returns the bytes written; the destination must hold them.
  static std::int32_t UnpackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length);
  /// As above, but never writes more than `capacity` bytes: an item that does not fit is written
  /// up to the capacity and decoding stops there.
  static std::int32_t UnpackRuns(const std::uint8_t* source, std::uint8_t* destination, std::int32_t length,
                                 std::int32_t capacity);
  /// Spreads `count` bytes over 8 × `count` bytes of 0 or 1, bit 7 first. Returns 8 × `count`.
  static std::int32_t UnpackBits(const std::uint8_t* source, std::uint8_t* destination, std::int32_t count);
  /// Multiplies each byte by `factor`, keeping the low 8 bits.
  static void ScaleBytes(std::uint8_t* buffer, std::int32_t count, std::int32_t factor);
  /// Replaces each byte v by 255 − v.
  static void InvertBytes(std::uint8_t* buffer, std::int32_t count);
  /// Returns `third`; touches nothing.
  static std::int32_t PassThrough(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t fourth);

  /// The bit of each position in a byte, most significant first.
  static const std::uint8_t bitMask[8];

  std::int32_t order;     ///< the value last given to `SetOrder`
  ReadTable readTable;    ///< read routines of the current order
  WriteTable writeTable;  ///< write routines of the current order
};
