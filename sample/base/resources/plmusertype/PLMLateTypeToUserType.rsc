// Late types: type names of the previous data model, and the user type each
// one became.
MECH_PART_STEEL   = "SteelPart";
MECH_PART_ALU     = "AluminiumPart";
MECH_PART_RUBBER  = "RubberPart";
MECH_SHEET        = "SheetMetalPart";
MECH_BOLT         = "HexBolt";
MECH_NUT          = "HexNut";
MECH_ASSY         = "BoltedAssembly";
MECH_WELDMENT     = "WeldedAssembly";
DRW_DETAIL        = "DetailDrawing";
DRW_ASSY          = "AssemblyDrawing";
DOC_STANDARD      = "DesignStandard";
DOC_MANUAL        = "UserManual";
