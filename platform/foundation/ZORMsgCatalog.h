// ZORMsgCatalog: translated messages from message catalogues (files NAME.msg).
//
// A catalogue is looked for under every installation root (the value of
// "ADL_ODT_IN" when set and free of ";", then the ";"-separated items of
// "ZORInstallPath"): for each candidate language, most specific first, every
// root's resources/msgcatalog/<language>, then every root's
// resources/msgcatalog. For a key, the first of those files that defines it
// wins. Languages come from "LANGUAGE" and the locale ("LC_ALL", "LC_MESSAGES",
// "LANG", and on Windows the user's display language when none of the three is
// set) as gettext picks them; a language is used only when it is made of
// letters, digits and "_", so no environment value can steer a path outside
// the message folders. ZORMsgSearch.h has the details.
//
// Each catalogue is read once per process, on its first use, and kept (one that
// no folder holds is kept empty and not looked for again): only the winning
// text of each key, no file bytes; later calls are keyed lookups. A first use
// that cannot complete keeps nothing: memory ran out, or one of its files
// (any language) exists but cannot be read now (locked, an I/O error).
// BuildMessage then answers defaultText, and a later call tries again, after
// repeated failures not at every call (ZORBackOff.h). Safe to call from
// several threads at once: the first use of a catalogue takes a process-wide
// lock while it reads the files. ZORMsgSearch.h gives the same search to tools, without the
// process cache. No exception leaves BuildMessage.
#pragma once

#include "ZORFoundationExport.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZOR_FOUNDATION_API ZORMsgCatalog {
 public:
  // The text of key in catalogue, or defaultText when no file defines it.
  // parameters/parameterCount are substituted for "/p1" ... "/p9" in the text
  // (parameters[0] for "/p1"), in one pass; a "/pN" without a parameter stays.
  // Without parameters the text is returned unchanged. reserved must be null.
  static ZORUnicodeString BuildMessage(const ZORString& catalogue, const ZORString& key,
                                       const ZORUnicodeString* parameters = nullptr, int parameterCount = 0,
                                       const ZORUnicodeString& defaultText = ZORUnicodeString(),
                                       const void* reserved = nullptr);
};
