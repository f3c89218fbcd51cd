// The processor field of a /proc/<pid>/stat line, and this process found on its own processor.
#include "platform/sdl/x11/server_processor.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vantor::platform::sdl {
namespace {

// Fields 3 to 38 of a line, then the processor and what follows it.
std::string StatLine(const std::string& name, const std::string& processor) {
  std::string line = "4242 (" + name + ")";
  for (int field = 3; field <= 38; ++field) line += field == 3 ? " S" : " " + std::to_string(field * 7);
  return line + " " + processor + " 0 0 0 0 0 0\n";
}

struct Case {
  const char* name;
  std::string stat;
  int processor;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LastProcessorTest : public ::testing::TestWithParam<Case> {};

TEST_P(LastProcessorTest, ReadsTheThirtyNinthField) { EXPECT_EQ(LastProcessorIn(GetParam().stat), GetParam().processor); }

INSTANTIATE_TEST_SUITE_P(
    Lines, LastProcessorTest,
    ::testing::Values(Case{"Plain", StatLine("Xvfb", "11"), 11}, Case{"First", StatLine("Xvfb", "0"), 0},
                      // A name may hold spaces and parentheses: the fields start after the last ')'.
                      Case{"NameWithSpacesAndParentheses", StatLine("a (b) c)", "7"), 7},
                      Case{"Cut", StatLine("Xvfb", "3").substr(0, 40), -1},
                      Case{"NotANumber", StatLine("Xvfb", "x1"), -1}, Case{"NoName", "4242 S 1 2 3", -1},
                      Case{"Empty", "", -1}),
    [](const auto& p) { return std::string(p.param.name); });

// A socket pair's other end is this process, which runs on this processor.
TEST(ServerProcessor, FindsAProcessOnOurProcessor) {
  int ends[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(sched_getcpu(), &one);
  // This thread kept on one processor for the check, so that it cannot move between the two reads.
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  {
    ServerProcessor self(ends[0]);
    EXPECT_TRUE(self.SharesOurs());
  }
  sched_setaffinity(0, sizeof before, &before);
  ServerProcessor none(-1);
  EXPECT_FALSE(none.SharesOurs()) << "not a socket: nothing watched";
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace vantor::platform::sdl
