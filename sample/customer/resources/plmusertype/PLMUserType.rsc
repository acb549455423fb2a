// Customer user types. This root is the override root (ADL_ODT_IN): a key
// defined here replaces the base installation's definition of the same key.

// Replaces the base's RubberPart: rubber parts are elastomer parts here.
Part__Mech.Material.Rubber.Type.X = "AcmeElastomerPart";

// Added by the customer.
Part__Mech.Material.Titanium.Finish.Anodized.Type.X           = "AcmeTitaniumPart";
Document__Doc.Kind.ServiceBulletin.Audience.Customer.Type.X   = "AcmeServiceBulletin";
