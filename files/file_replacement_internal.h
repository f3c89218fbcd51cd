#pragma once
// Internal: writing a file so that a failed write never destroys the file it replaces.
//
// The new contents go to a temporary file beside the target (same folder, so the rename cannot
// cross file systems); once written they are flushed to disk and the temporary file is renamed
// over the target in one step. Until then the target is as it was; a replacement that is not
// committed removes its temporary file.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::detail {

class FileReplacement {
 public:
  // Creates the temporary file for `target`; Ready() tells whether that worked.
  explicit FileReplacement(std::string target);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool Ready() const { return descriptor_ >= 0; }
  // Where the new contents go, for writers that open the file by name.
  const std::string& TemporaryPath() const { return temporary_; }
  // Appends bytes to the temporary file; false (and the reason kept) when they were not all
  // written.
  bool Write(const void* bytes, std::size_t size);
  // Flushes the temporary file to disk and renames it over the target; false when any step, or
  // an earlier Write, failed: the target is then untouched and the temporary file removed.
  bool Commit();
  // Why the replacement failed ("" while nothing has).
  const std::string& Error() const { return error_; }

 private:
  void Fail(const char* what);

  std::string target_;
  std::string temporary_;
  int descriptor_ = -1;
  bool failed_ = false;
  bool committed_ = false;
  std::string error_;
};

}  // namespace vantor::detail
