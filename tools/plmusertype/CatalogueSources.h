// Where the catalogues of an installation are read from.
//
// The user type and late type catalogues are read from every root's
// resources\plmusertype folder, through a path list built as the library
// builds it ("\" between folder names, every folder followed by ";"), so that
// the tool's readers open exactly the files the library opens. For showing a
// folder, and for reading one root alone, the same folder is written with the
// system's own separator, as the foundation's message search writes its
// folders. Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "ToolEnvironment.h"
#include "ZORString.h"

namespace plmusertype {

extern const char* const kUserTypeCatalogue;  // "PLMUserType"
extern const char* const kLateTypeCatalogue;  // "PLMLateTypeToUserType"
extern const char* const kMessageCatalogue;   // "PLMUserType"

// root\resources\plmusertype;... for every root, as the library joins them.
ZORString CataloguePathList(const std::vector<SearchRoot>& roots);
// root\resources\plmusertype, the folder text the library hands to the reader.
std::string LibraryCatalogueFolder(const std::string& root);
// root/resources/plmusertype and root/resources/msgcatalog, system separator.
std::string CatalogueFolder(const std::string& root);
std::string MessageFolder(const std::string& root);
// folder + separator + name.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace plmusertype
