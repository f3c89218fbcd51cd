#pragma once
// The debug log's file name and the start of its global instance, for the program entry, the
// start-up stage that reopens the log, and harnesses that run games without the library's entry.

namespace vantor::detail {

// The one name the log is written under, in the working folder.
inline constexpr const char kDebugLogFile[] = "debug.txt";

// Constructs `DebugLog` (once) and arranges for it to be destroyed before the game's globals.
// The program entry calls this before anything else; tests may call it too.
void StartDebugLog();

// One line in the debug log about a file a reader would not or could not load: the reader's
// operation, the file's name and the reason, as in
// `ImageFile::LoadTiff: "a.tif" refused: the strip offsets lie outside the file.` Nothing is
// written while the log is closed, like every other entry.
void LogFileRefusal(const char* operation, const char* fileName, const char* reason);

}  // namespace vantor::detail
