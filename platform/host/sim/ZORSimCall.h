// ZORSimCall: the record of one call that the simulated host received.
//
// `service` is the operation's name without its class (every host operation
// has a name of its own: "RetrieveKnowledgeType", "FindTypeByName",
// "GetIdentificator", "TypeName", ...). `arguments` are the call's inputs as
// texts, in the order of the signature; out-parameters are not listed. An
// object is given by its name in the scene, a PLM dictionary type by its three
// texts joined with "|", a null handle or pointer as "null", an object of no
// scene as "foreign"; a flag or byte as its decimal value.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct ZORSimCall {
  std::string service;
  std::vector<std::string> arguments;

  // "Service(first, second)": for messages and readable comparisons.
  std::string Text() const {
    std::string text = service + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
      if (i > 0) text += ", ";
      text += arguments[i];
    }
    return text + ")";
  }

  friend bool operator==(const ZORSimCall& a, const ZORSimCall& b) {
    return a.service == b.service && a.arguments == b.arguments;
  }
  friend bool operator!=(const ZORSimCall& a, const ZORSimCall& b) { return !(a == b); }
};

// Lets test frameworks that look for PrintTo print a call as its Text().
inline void PrintTo(const ZORSimCall& call, std::ostream* out) { *out << call.Text(); }
