// ZORPLMTypeId_Classification: the family a PLM type identifier belongs to.
// Callers pass it along with a type name; no host service here interprets it.
#pragma once

enum ZORPLMTypeId_Classification {
  ZORPLMTypeId_Unclassified = 0,
  ZORPLMTypeId_Modeler = 1,
  ZORPLMTypeId_Customization = 2,
  ZORPLMTypeId_Specialization = 3
};
