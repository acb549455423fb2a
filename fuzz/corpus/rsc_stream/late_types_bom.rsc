﻿OldPart = "Part";
LateMechBolt7 = "Bolt__Mech7";
