// Customer late types: replaces the base mapping of rubber parts.
MECH_PART_RUBBER = "AcmeElastomerPart";
