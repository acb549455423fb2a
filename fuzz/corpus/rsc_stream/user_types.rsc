// mechanical parts
Part__Mech.Material.Steel.Finish.Painted.Type.X = "SteelPart123";
Part__Mech.Material.Alu.T.X = "AluPart";
