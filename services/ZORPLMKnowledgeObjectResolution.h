// Knowledge object resolution: the knowledge object behind a PLM component or
// a PLM identifier, as the presentation, type test and classification services
// need it.
//
// - A component is first asked for the knowledge object interface itself; only
//   when it does not offer it is its identificator asked for, and the
//   knowledge object of the navigation object made from that identificator is
//   the answer.
// - A PLM identifier is never queried itself: its identificator and navigation
//   object are the only way.
// The result is a null handle when any step finds nothing (also for a null
// component); host result codes are not looked at. The identificator and the
// navigation object are given back once each before the function returns, on
// every path; the handle returned holds its own reference. Stateless: any
// thread on which the host services may be called.
#pragma once

#include "ZORIKbeObject_var.h"
#include "ZORIPLMComponent.h"
#include "ZORPLMID.h"

ZORIKbeObject_var ZORPLMResolveKnowledgeObject(ZORIPLMComponent* component);
ZORIKbeObject_var ZORPLMResolveKnowledgeObject(const ZORPLMID& plmId);
