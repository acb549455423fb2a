// Which host services module this process runs with.
//
// The library imports the static host services from the module of a fixed
// name (ZORHostServicesModuleName()); which file of that name the loader chose
// is known only at run time. ZORHostServicesModulePath() asks the loader for
// the file that holds the services as this process resolves them, so a program
// can say what answers the library: the simulated host's module, or a host's
// own.
//
// A static library: the address of a service must be taken in the program's own
// module, where it resolves as the library's imports do. Any thread may call.
#pragma once

#include <string>

// The file name the library imports the services from: "ZORHostServices.dll"
// on Windows, "libZORHostServices.so.1" elsewhere.
const char* ZORHostServicesModuleName();

// The path of the loaded module that defines the services (UTF-8), or the empty
// string when the platform cannot tell. Throws nothing.
std::string ZORHostServicesModulePath();
