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
    /// Slot 0: the routine that turns a raw char read from a file into the program's value.
    char (*readC)(char);
    /// Slot 1: the routine that turns a raw unsigned byte read from a file into the program's
    /// value.
    unsigned char (*readUC)(unsigned char);
    /// Slot 2: the routine that turns a raw 16-bit integer read from a file into the program's
    /// value.
    std::int16_t (*readS)(std::int16_t);
    /// Slot 3: the routine that turns a raw unsigned 16-bit integer read from a file into the
    /// program's value.
    std::uint16_t (*readUS)(std::uint16_t);
    /// Slot 4: the routine that turns a raw 32-bit integer read from a file into the program's
    /// value.
    std::int32_t (*readL)(std::int32_t);
    /// Slot 5: the routine that turns a raw unsigned 32-bit integer read from a file into the
    /// program's value.
    std::uint32_t (*readUL)(std::uint32_t);
    /// Slot 6: the routine that turns a raw float read from a file into the program's value.
    float (*readF)(std::uint32_t);
    /// Slot 7: the routine that turns a raw double read from a file into the program's value.
    double (*readD)(std::int64_t);
  };
  /// Slots 0 to 7 of the write table: each gives the raw value to be written.
  struct WriteTable {
    /// Slot 0: the routine that turns the program's char into the raw value to write.
    char (*writeC)(char);
    /// Slot 1: the routine that turns the program's unsigned byte into the raw value to write.
    unsigned char (*writeUC)(unsigned char);
    /// Slot 2: the routine that turns the program's 16-bit integer into the raw value to write.
    std::int16_t (*writeS)(std::int16_t);
    /// Slot 3: the routine that turns the program's unsigned 16-bit integer into the raw value to
    /// write.
    std::uint16_t (*writeUS)(std::uint16_t);
    /// Slot 4: the routine that turns the program's 32-bit integer into the raw value to write.
    std::int32_t (*writeL)(std::int32_t);
    /// Slot 5: the routine that turns the program's unsigned 32-bit integer into the raw value to
    /// write.
    std::uint32_t (*writeUL)(std::uint32_t);
    /// Slot 6: the routine that turns the program's float into the raw value to write.
    std::int32_t (*writeF)(float);
    /// Slot 7: the routine that turns the program's double into the raw value to write.
    std::int64_t (*writeD)(double);
  };

  /// Least significant byte first (`ORDER_LBF`): the LBF routines in both tables.
  ByteOrder();

  /// Stores `newOrder` in `order`; 0 (`ORDER_LBF`) installs the least-significant-first routines in
  /// both tables, any other value (`ORDER_MBF`) the most-significant-first ones. A reader calls it
  /// once it knows a file's order; the reading code stays the same.
  void SetOrder(std::int32_t newOrder);

  /// A raw char as read from a file, turned into the program's value by the current order (slot 0).
  char ReadC(char value) const { return readTable.readC(value); }
  /// A raw unsigned byte as read from a file, turned into the program's value by the current order
  /// (slot 1).
  unsigned char ReadUC(unsigned char value) const { return readTable.readUC(value); }
  /// A raw 16-bit integer as read from a file, turned into the program's value by the current order
  /// (slot 2).
  std::int16_t ReadS(std::int16_t value) const { return readTable.readS(value); }
  /// A raw unsigned 16-bit integer as read from a file, turned into the program's value by the
  /// current order (slot 3).
  std::uint16_t ReadUS(std::uint16_t value) const { return readTable.readUS(value); }
  /// A raw 32-bit integer as read from a file, turned into the program's value by the current order
  /// (slot 4).
  std::int32_t ReadL(std::int32_t value) const { return readTable.readL(value); }
  /// A raw unsigned 32-bit integer as read from a file, turned into the program's value by the
  /// current order (slot 5).
  std::uint32_t ReadUL(std::uint32_t value) const { return readTable.readUL(value); }
  /// A raw float as read from a file, turned into the program's value by the current order (slot
  /// 6). The raw value is the file's 4 bytes as an integer.
  float ReadF(std::uint32_t value) const { return readTable.readF(value); }
  /// A raw double as read from a file, turned into the program's value by the current order (slot
  /// 7). The raw value is the file's 8 bytes as an integer.
  double ReadD(std::int64_t value) const { return readTable.readD(value); }
  /// The program's char, turned into the raw value to write in the current order (slot 0).
  char WriteC(char value) const { return writeTable.writeC(value); }
  /// The program's unsigned byte, turned into the raw value to write in the current order (slot 1).
  unsigned char WriteUC(unsigned char value) const { return writeTable.writeUC(value); }
  /// The program's 16-bit integer, turned into the raw value to write in the current order (slot
  /// 2).
  std::int16_t WriteS(std::int16_t value) const { return writeTable.writeS(value); }
  /// The program's unsigned 16-bit integer, turned into the raw value to write in the current order
  /// (slot 3).
  std::uint16_t WriteUS(std::uint16_t value) const { return writeTable.writeUS(value); }
  /// The program's 32-bit integer, turned into the raw value to write in the current order (slot
  /// 4).
  std::int32_t WriteL(std::int32_t value) const { return writeTable.writeL(value); }
  /// The program's unsigned 32-bit integer, turned into the raw value to write in the current order
  /// (slot 5).
  std::uint32_t WriteUL(std::uint32_t value) const { return writeTable.writeUL(value); }
  /// The program's float, turned into the raw value to write in the current order (slot 6).
  std::int32_t WriteF(float value) const { return writeTable.writeF(value); }
  /// The program's double, turned into the raw value to write in the current order (slot 7).
  std::int64_t WriteD(double value) const { return writeTable.writeD(value); }

  // The thirty-two routines. Floating-point slots carry the IEEE 754 bit pattern: a float or
  // double stored in a file is its bytes, not an integer to be converted by value.
  /// Read routine of slot 0, least significant byte first: a char, returned unchanged (one byte has
  /// no order).
  static char ReadC_LBF(char value);
  /// Read routine of slot 1, least significant byte first: a unsigned byte, returned unchanged (one
  /// byte has no order).
  static unsigned char ReadUC_LBF(unsigned char value);
  /// Read routine of slot 2, least significant byte first: a 16-bit integer, returned unchanged, as
  /// this is the machine's own order.
  static std::int16_t ReadS_LBF(std::int16_t value);
  /// Read routine of slot 3, least significant byte first: a unsigned 16-bit integer, returned
  /// unchanged, as this is the machine's own order.
  static std::uint16_t ReadUS_LBF(std::uint16_t value);
  /// Read routine of slot 4, least significant byte first: a 32-bit integer, returned unchanged, as
  /// this is the machine's own order.
  static std::int32_t ReadL_LBF(std::int32_t value);
  /// Read routine of slot 5, least significant byte first: a unsigned 32-bit integer, returned
  /// unchanged, as this is the machine's own order.
  static std::uint32_t ReadUL_LBF(std::uint32_t value);
  /// Read routine of slot 6, least significant byte first: a float, the 4 bytes as an IEEE 754
  /// float, unchanged.
  static float ReadF_LBF(std::uint32_t value);
  /// Read routine of slot 7, least significant byte first: a double, the 8 bytes as an IEEE 754
  /// double, unchanged.
  static double ReadD_LBF(std::int64_t value);
  /// Write routine of slot 0, least significant byte first: a char, returned unchanged (one byte
  /// has no order).
  static char WriteC_LBF(char value);
  /// Write routine of slot 1, least significant byte first: a unsigned byte, returned unchanged
  /// (one byte has no order).
  static unsigned char WriteUC_LBF(unsigned char value);
  /// Write routine of slot 2, least significant byte first: a 16-bit integer, returned unchanged,
  /// as this is the machine's own order.
  static std::int16_t WriteS_LBF(std::int16_t value);
  /// Write routine of slot 3, least significant byte first: a unsigned 16-bit integer, returned
  /// unchanged, as this is the machine's own order.
  static std::uint16_t WriteUS_LBF(std::uint16_t value);
  /// Write routine of slot 4, least significant byte first: a 32-bit integer, returned unchanged,
  /// as this is the machine's own order.
  static std::int32_t WriteL_LBF(std::int32_t value);
  /// Write routine of slot 5, least significant byte first: a unsigned 32-bit integer, returned
  /// unchanged, as this is the machine's own order.
  static std::uint32_t WriteUL_LBF(std::uint32_t value);
  /// Write routine of slot 6, least significant byte first: a float, the float's 4 IEEE 754 bytes,
  /// unchanged.
  static std::int32_t WriteF_LBF(float value);
  /// Write routine of slot 7, least significant byte first: a double, the double's 8 IEEE 754
  /// bytes, unchanged.
  static std::int64_t WriteD_LBF(double value);
  /// Read routine of slot 0, most significant byte first: a char, returned unchanged (one byte has
  /// no order).
  static char ReadC_MBF(char value);
  /// Read routine of slot 1, most significant byte first: a unsigned byte, returned unchanged (one
  /// byte has no order).
  static unsigned char ReadUC_MBF(unsigned char value);
  /// Read routine of slot 2, most significant byte first: a 16-bit integer, its two bytes swapped.
  static std::int16_t ReadS_MBF(std::int16_t value);
  /// Read routine of slot 3, most significant byte first: a unsigned 16-bit integer, its two bytes
  /// swapped.
  static std::uint16_t ReadUS_MBF(std::uint16_t value);
  /// Read routine of slot 4, most significant byte first: a 32-bit integer, its four bytes
  /// reversed.
  static std::int32_t ReadL_MBF(std::int32_t value);
  /// Read routine of slot 5, most significant byte first: a unsigned 32-bit integer, its four bytes
  /// reversed.
  static std::uint32_t ReadUL_MBF(std::uint32_t value);
  /// Read routine of slot 6, most significant byte first: a float, the four bytes reversed, then
  /// taken as an IEEE 754 float.
  static float ReadF_MBF(std::uint32_t value);
  /// Prints that 8-byte reversal is missing, then converts without reversing.
  static double ReadD_MBF(std::int64_t value);
  /// Write routine of slot 0, most significant byte first: a char, returned unchanged (one byte has
  /// no order).
  static char WriteC_MBF(char value);
  /// Write routine of slot 1, most significant byte first: a unsigned byte, returned unchanged (one
  /// byte has no order).
  static unsigned char WriteUC_MBF(unsigned char value);
  /// Write routine of slot 2, most significant byte first: a 16-bit integer, its two bytes swapped.
  static std::int16_t WriteS_MBF(std::int16_t value);
  /// Write routine of slot 3, most significant byte first: a unsigned 16-bit integer, its two bytes
  /// swapped.
  static std::uint16_t WriteUS_MBF(std::uint16_t value);
  /// Write routine of slot 4, most significant byte first: a 32-bit integer, its four bytes
  /// reversed.
  static std::int32_t WriteL_MBF(std::int32_t value);
  /// Write routine of slot 5, most significant byte first: a unsigned 32-bit integer, its four
  /// bytes reversed.
  static std::uint32_t WriteUL_MBF(std::uint32_t value);
  /// Write routine of slot 6, most significant byte first: a float, the float's 4 IEEE 754 bytes,
  /// reversed.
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

  /// The bit of each position in a byte, most significant first: 128, 64, 32, 16, 8, 4, 2, 1.
  static const std::uint8_t bitMask[8];

  std::int32_t order;     ///< the value last given to `SetOrder`
  ReadTable readTable;    ///< read routines of the current order
  WriteTable writeTable;  ///< write routines of the current order
};
