// A JSON document written as it is made, in exactly the bytes that PrintJson
// gives the whole document: the members before one large array, that array's
// items one at a time, then the members after it. For a command whose answer
// is too large to hold as one document (list, paths).
//
// The writer keeps no item; each is turned into text and written at once.
// Use: Begin, Item for each item, End, each once and in that order. One
// thread; the stream is borrowed for the writer's lifetime. A failure of the
// stream is the stream's (its state), and memory that runs out is thrown as
// std::bad_alloc, leaving what was written.
#pragma once

#include <ostream>
#include <string>

#include "ToolText.h"

namespace plmusertype {

class JsonArrayStream {
 public:
  explicit JsonArrayStream(std::ostream& out) : out_(out) {}

  // head: the members before the array (an object), arrayName: the array's
  // member name, which follows them.
  void Begin(Json head, const std::string& arrayName);
  void Item(const Json& item);
  // tail: the members after the array (an object, may be empty).
  void End(const Json& tail);

 private:
  std::ostream& out_;
  bool any_ = false;
};

}  // namespace plmusertype
