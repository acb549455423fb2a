// Where the catalogues of an installation are read from, as the library says
// (ZORPLMToolSupport): the catalogue names, every root's catalogue folder and
// the path list the library hands to its reader, so that the tool's readers
// open exactly the files the library opens. For showing a folder, and for
// reading one root alone, the same folders are written with the system's own
// separator, as the foundation's message search writes its folders. A root is
// the bytes the library took (on POSIX systems not always UTF-8), and the
// folders keep them as they are.
// Plain functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "ToolEnvironment.h"
#include "ZORString.h"

namespace plmusertype {

std::string UserTypeCatalogueName();  // "PLMUserType"
std::string LateTypeCatalogueName();  // "PLMLateTypeToUserType"
std::string MessageCatalogueName();   // "PLMUserType"
// The file names: PLMUserType.rsc, PLMLateTypeToUserType.rsc, PLMUserType.msg.
std::string UserTypeFile();
std::string LateTypeFile();
std::string MessageFile();

// The library's path list of the catalogue folders of roots.
ZORString CataloguePathList(const std::vector<SearchRoot>& roots);
// The library's catalogue folder of one root (root\resources\plmusertype).
std::string LibraryCatalogueFolder(const std::string& root);
// The same folder, and the message folder root/resources/msgcatalog, with the
// system's separator.
std::string CatalogueFolder(const std::string& root);
std::string MessageFolder(const std::string& root);
// folder + separator + name.
std::string InFolder(const std::string& folder, const std::string& name);

}  // namespace plmusertype
