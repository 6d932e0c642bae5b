#pragma once
// Reading and writing a whole open file, a signal arriving in between or not:
// the one loop that goes on after EINTR.
#include <cstddef>
#include <string>

// Appends what fd holds from where it stands to its end. Returns 0 or the
// error number; EFBIG once text would hold more than `limit` bytes (what was
// read so far stays in text).
int ReadToEnd(int fd, std::string& text, std::size_t limit = std::string::npos);

// Writes text from the file's start. Returns 0 or the error number.
int WriteFromStart(int fd, const std::string& text);
