// Broken late types, for the demonstration of "plmusertype check".
// Mapped to a user type that no entry declares (its entry above is broken).
MECH_PART_LEAD = "LeadPart";
// Also defined by the base root, which comes first: this definition is not used.
MECH_BOLT = "HexBolt";
