// Opening and closing files.
//
// The open routine is deliberately strict: a flag set that contradicts itself or says nothing
// about what the file is for is a programming error, so it ends the program with a line in the
// debug log. A file that should exist and does not is an ordinary event that the caller reports
// to the user in its own words, so it only yields FILE_NOTFOUND.
#include "files/file.h"

#include <cstring>
#include <cerrno>
#include <string>

#include "base/debugger.h"
#include "base/fatal.h"

namespace {

void Log(const char* message) { DebugLog.Write(message, ""); }

// The line after a missing or refused file's own line: which file it was, so a user with many
// files can tell.
void LogName(const char* fileName, const char* why = nullptr) {
  std::string line = std::string("File::Open: The file is \"") + (fileName != nullptr ? fileName : "") + "\"";
  if (why != nullptr) line += std::string(" (") + why + ")";
  line += ".\n";
  Log(line.c_str());
}

[[noreturn]] void Fatal(const char* message) {
  Log(message);
  vantor::detail::FatalExit(-1);
}

}  // namespace

File::File() : mode(FILE_NOTOPEN), name{}, stream(nullptr) {}

File::File(const char* fileName, std::int32_t flags) : File() { Open(fileName, flags); }

File::~File() { Close(); }

int File::Open(const char* fileName, std::int32_t flags) {
  std::string modeString;

  if (flags & FILE_APPEND) {
    if (flags & FILE_READ) Fatal("File::Open: Cannot open file in both APPEND and READ modes.\n");
    if (flags & FILE_WRITE) Fatal("File::Open: Cannot open file in both APPEND and WRITE modes.\n");
    modeString += 'a';
    if (!(flags & FILE_AUTOCREATE) && Exists(fileName) == FILE_NOTFOUND) {
      Log("File::Open: File does not exist for append. (Use FILE_AUTOCREATE if desired)\n");
      LogName(fileName);
      return FILE_NOTFOUND;
    }
    if (!(flags & FILE_LEAVEEOF)) modeString += '+';
  } else {
    if (flags & FILE_LEAVEEOF) Log("File::Open: (Warning only) FILE_LEAVEEOF only has meaning with FILE_APPEND.\n");
    const bool reading = (flags & FILE_READ) != 0;
    const bool writing = (flags & FILE_WRITE) != 0;
    if (reading && writing) {
      if (flags & FILE_AUTOCREATE) {
        modeString += "w+";
      } else {
        if (Exists(fileName) == FILE_NOTFOUND) {
          Log("File::Open: File does not exist for read/write. (Use FILE_AUTOCREATE if desired)\n");
          LogName(fileName);
          return FILE_NOTFOUND;
        }
        modeString += "r+";
      }
    } else if (reading) {
      if (flags & FILE_AUTOCREATE) {
        Log("File::Open: (Warning only) FILE_AUTOCREATE has no meaning when using FILE_READ without FILE_APPEND "
            "or FILE_WRITE.\n");
      }
      if (Exists(fileName) == FILE_NOTFOUND) {
        Log("File::Open: File does not exist for read.\n");
        LogName(fileName);
        return FILE_NOTFOUND;
      }
      modeString += 'r';
    } else if (writing) {
      if (!(flags & FILE_AUTOCREATE) && Exists(fileName) == FILE_NOTFOUND) {
        Log("File::Open: File does not exist for write (Use FILE_AUTOCREATE is desired).\n");
        LogName(fileName);
        return FILE_NOTFOUND;
      }
      modeString += 'w';
    } else {
      Fatal("File::Open: Must open file using FILE_APPEND, FILE_READ, or FILE_WRITE.\n");
    }
  }

  if (flags & FILE_NOTOPEN) Fatal("File::Open: Cannot open a file using FILE_NOTOPEN command!!\n");

  if (flags & FILE_RANDOM) {
    if (flags & FILE_SEQUENTIAL) Fatal("File::Open: Cannot open in SEQUENTIAL and RANDOM access modes.\n");
    modeString += 'b';
  } else if (flags & FILE_SEQUENTIAL) {
    modeString += 't';
  } else {
    Fatal("File::Open: Must open in SEQUENTIAL or RANDOM access mode.\n");
  }

  // Reopening an open object must not leak its stream.
  Close();
  // The stream is opened from the caller's whole name: a cut copy could name another file.
  stream = std::fopen(fileName, modeString.c_str());
  if (stream == nullptr) {
    const int error = errno;
    Log("File::Open: Unable to open file (reason unknown)\n");
    LogName(fileName, std::strerror(error));
    vantor::detail::FatalExit(-1);
  }
  std::strncpy(name, fileName, sizeof name - 1);
  name[sizeof name - 1] = '\0';
  mode = flags;
  return FILE_OK;
}

void File::Close() {
  if (!(mode & FILE_NOTOPEN) && stream != nullptr) {
    std::fflush(stream);
    std::fclose(stream);
  }
  stream = nullptr;
  mode = FILE_NOTOPEN;
}

int File::Exists(const char* fileName) {
  std::FILE* probe = std::fopen(fileName, "r");
  if (probe == nullptr) return FILE_NOTFOUND;
  std::fclose(probe);
  return FILE_FOUND;
}

int File::Eof() {
  if (stream == nullptr) return 1;
  return std::feof(stream) != 0 ? 1 : 0;
}
