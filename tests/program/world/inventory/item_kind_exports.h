// The stand-in item kind of the test plug-in InventoryProbe, which the tests
// install as "inventory.dll": it exports "CreateInventoryItem" and logs what
// happens to its objects. Like the inventory's own item kind, it makes objects
// of class "Inventory Item" named after the item.
//
// Item names with a behaviour:
//   Dud   Create destroys the object at once, so no object is made;
//   Echo  "USE" removes the item from the inventory whose handle is the value.
// Every call is logged, one line each: "create <handle> <the seven params
// joined by |>", "<message> <handle> <sender> <value>", "destroy <handle>".
#pragma once

using ItemClearLogFunction = void (*)();

inline constexpr const char* kItemLog = "ItemProbeLog";
inline constexpr const char* kItemClearLog = "ItemProbeClearLog";
