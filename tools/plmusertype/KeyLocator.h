// Finds the column at which a key stands on a line of a catalogue file.
//
// The reader tells the file and line of every definition but not its column;
// the column is found by looking for the key's text on that line (the opening
// quote of a quoted key counts). A key written with escapes, or a line that
// cannot be read, gives column 1. Each file is read once, through the
// platform's guarded whole-file read (ZORReadModelFile): opened without
// blocking and read only when the open handle is a regular file of at most
// 64 MiB (a larger file gives column 1 throughout), so that a FIFO, a device
// or a link to /dev/zero put in a catalogue's place after the library read it
// yields no lines instead of holding the tool or filling its memory. Text
// that the tool already holds (a file checked from the standard input) is
// handed in with Provide and never read again. One thread.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace plmusertype {

class KeyLocator {
 public:
  int Column(const std::string& file, int line, const std::string& key);
  // The file's lines, without their line ends (after a byte-order mark);
  // none when the file cannot be read as a regular file.
  const std::vector<std::string>& Lines(const std::string& file);
  // The text of file, for a file that is not to be read (again).
  void Provide(const std::string& file, const std::string& text);

 private:
  std::map<std::string, std::vector<std::string>> files_;
};

}  // namespace plmusertype
