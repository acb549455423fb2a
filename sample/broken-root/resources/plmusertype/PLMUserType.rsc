// A broken catalogue, kept for the demonstration of "plmusertype check"; it is
// used only when passed explicitly, after the base root. Every entry below is
// wrong on purpose, as the comment above it says.

// Syntax: the ";" is missing.
Part__Mech.Material.Lead.Type.X = "LeadPart"
// Syntax: the text is not closed.
Part__Mech.Material.Tin.Type.X = "TinPart;
// The same key twice in one file: the first definition stands.
Part__Pipe.Material.Copper.Type.X = "CopperPipe";
Part__Pipe.Material.Copper.Type.X = "CopperTube";
// Also defined by the base root, which comes first: this definition is not used.
Part__Mech.Material.Steel.Finish.Painted.Type.X = "BrokenSteelPart";
// No ".": no part of the key is read.
LooseFlange = "LooseFlange";
// Three "__": the head yields no name.
Part__Mech__Extra__Old.Material.Brass.Type.X = "BrassPart";
// An odd number of segments: "Coating" has no partner.
Part__Pipe.Material.Steel.Coating.Type.X = "CoatedPipe";
// "Type" inside a value: "PolyType" is read as "Poly".
Part__Pipe.Material.PolyType.Finish.Smooth.Type.X = "PolymerPipe";
// The discarded part ".Red" also stands earlier in the tail.
Part__Pipe.Color.Red.Finish.Matt.Red.X = "RedPipe";
// A user type that the base already declares.
Part__Valve.Material.Steel.Type.X = "SteelPart";
// A user type without a German message.
Part__Valve.Material.Brass.Type.X = "BrassValve";
