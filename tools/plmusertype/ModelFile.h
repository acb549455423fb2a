// Reads a host model file (--model) safely: the file is opened without
// blocking (a FIFO or a device never holds the tool), then checked on the open
// handle to be a regular file no larger than kModelSizeLimit, and only then
// read. Every message names the file. One call at a time per file; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace plmusertype {

// A model describes one scene: far below this even for 100,000 types.
constexpr std::uint64_t kModelSizeLimit = 64ull * 1024 * 1024;

// On success returns true and sets text to the file's bytes; otherwise
// returns false, leaves text untouched and sets error to one line that
// begins with the file's name.
bool ReadModelFile(const std::string& file, std::string& text, std::string& error);

}  // namespace plmusertype
