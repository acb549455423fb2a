// Where the tool's documents are installed: the JSON reference, the manual
// pages of the tool and of the catalogue files, and the host guide. The
// installed tree may be moved, so the folders are found from the running
// program's own place (PREFIX/bin/plmusertype gives PREFIX), with the
// installation's relative folders as configured; a program that cannot tell
// where it runs names them under "PREFIX". Plain functions; any thread.
#pragma once

#include <string>

namespace plmusertype {

enum class InstalledDoc { JsonReference, ToolManual, CatalogueManual, HostGuide };

// The document's path in this installation.
std::string InstalledFile(InstalledDoc which);

// "files:" and one line per document, each marked "(not installed)" when it
// is not there (a program run from its build folder).
std::string InstalledFilesText();

}  // namespace plmusertype
