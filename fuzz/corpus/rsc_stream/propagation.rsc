Doc__Std.AdditionnalPropagation.T.X = "Doc";
Corp__Part__Mech.Class.A.Usage.Spare.Id.N7.T.X = "ToolJig7";
