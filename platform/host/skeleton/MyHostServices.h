// The module's own API, beside the host services it provides. A real module
// needs none; this one lets the host program check the reference rules.
#pragma once

#include "MyHostServicesExport.h"

// How many objects the module made are still alive: 0 once every reference it
// handed out was given back. Any thread may call.
extern "C" MY_HOST_SERVICES_API int MyHostServicesLiveObjects();
