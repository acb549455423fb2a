// User types of the mechanical product structure (base installation).
//
// A key is Name__Suffix (or Qualifier__Name__Suffix) before its first ".",
// then attribute names and values two by two, then "Type.X", which the library
// reads as the discarded and the ignored segment. The text is the user type.

// Parts
Part__Mech.Material.Steel.Finish.Painted.Type.X            = "SteelPart";
Part__Mech.Material.Steel.Finish.Galvanized.Type.X         = "GalvanizedSteelPart";
Part__Mech.Material.Aluminium.Finish.Anodized.Type.X       = "AluminiumPart";
Part__Mech.Material.Plastic.Process.Injected.Type.X        = "MouldedPart";
Part__Mech.Material.Rubber.Type.X                          = "RubberPart";
Part__Mech.Material.Steel.Process.Machined.Tolerance.Fine.Type.X = "MachinedPart";
Part__Sheet.Material.Steel.Thickness.2mm.Type.X            = "SheetMetalPart";
Part__Sheet.Material.Aluminium.Thickness.1mm.Type.X        = "AluminiumSheet";
Part__Casting.Material.CastIron.Process.SandCast.Type.X    = "CastPart";
Part__Spring.Material.SpringSteel.Form.Compression.Type.X  = "CompressionSpring";
Part__Bearing.Kind.Ball.Standard.ISO15.Type.X              = "BallBearing";

// Standard parts: the qualifier Std is read, but does not take part in the index key.
Std__Part__Fastener.Standard.ISO4017.Material.Steel.Type.X     = "HexBolt";
Std__Part__Fastener.Standard.ISO4032.Material.Steel.Type.X     = "HexNut";
Std__Part__Fastener.Standard.ISO7089.Material.Steel.Type.X     = "FlatWasher";
Std__Part__Fastener.Standard.ISO4762.Material.Stainless.Type.X = "SocketScrew";

// Assemblies
Assembly__Mech.Level.Product.Type.X                        = "Product";
Assembly__Mech.Level.Module.Type.X                         = "Module";
Assembly__Mech.Level.SubAssembly.Joining.Bolted.Type.X     = "BoltedAssembly";
Assembly__Mech.Level.SubAssembly.Joining.Welded.Type.X     = "WeldedAssembly";
Assembly__Mech.Level.Kit.Type.X                            = "SpareKit";

// Assemblies whose attributes propagate: the marker files them under their
// own index key, AdditionnalPropagationDefault_Assembly.Mech.
Assembly__Mech.Scope.AdditionnalPropagation.Level.Product.Type.X = "PropagatedProduct";
Assembly__Mech.Scope.AdditionnalPropagation.Level.Module.Type.X  = "PropagatedModule";

// Drawings
Drawing__Doc.Kind.Detail.Format.A3.Type.X                  = "DetailDrawing";
Drawing__Doc.Kind.Assembly.Format.A1.Type.X                = "AssemblyDrawing";
Drawing__Doc.Kind.Layout.Format.A0.Type.X                  = "LayoutDrawing";
Drawing__Doc.Kind.Schematic.Format.A3.Type.X               = "Schematic";

// Documents
Document__Doc.Kind.Standard.Confidentiality.Internal.Type.X = "DesignStandard";
Document__Doc.Kind.TestReport.Confidentiality.Internal.Type.X    = "TestReport";
Document__Doc.Kind.Manual.Audience.Customer.Type.X               = "UserManual";
Document__Doc.Kind.Certificate.Audience.Authority.Type.X         = "MaterialCertificate";
Document__Doc.Kind.Datasheet.Audience.Customer.Type.X            = "Datasheet";
