#!/usr/bin/env python3
"""Writes garden.json, the walled garden north of the town, beside this script.

The garden uses the town's art set and tilesets (read from town.json, so both
maps draw the same pictures): a rim of trees, a dirt path up from the bottom
entrance, flower beds, a pond with sandy shores in the east, a gardener who
wanders the lawn in the west, and rocks to throw, two of them placed so that a
throw towards the pond lands in the water.

Walking: every tile is free but the rim (solid), the deep water (solid) and
the shores, whose sandy half is free. Materials come from the tile pictures
(water 11, shores 10, dirt 14 for footprints).

Usage: make_garden.py [OUTPUT.json]  (by default garden.json beside it)
"""

import json
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

WIDTH, HEIGHT = 48, 36  # tiles: a little larger than the 640 by 480 screen
TILE = 16

# Collision shapes.
FREE, SOLID, LEFT_FREE, TOP_FREE, RIGHT_FREE, BOTTOM_FREE = 0, 1, 2, 3, 4, 5
UPPER_LEFT_FREE, UPPER_RIGHT_FREE, LOWER_RIGHT_FREE, LOWER_LEFT_FREE = 6, 7, 8, 9

# The pond, in tiles (inclusive), its rim of shore tiles included.
POND = (28, 9, 39, 18)
# The gap in the bottom rim, in tiles (inclusive).
ENTRANCE = (22, 25)

# The kinds' fixed values.
ROCK = {"ThrowAnimation": "rock.npx", "PickUpSound": "sounds\\objpick.wav",
        "ThrowSound": "sounds\\whoosh.wav", "Distance": 96, "Damage": 2, "Width": 32,
        "Height": 32, "Layer": 0, "ShatterSound": "sounds\\click.wav", "Instance": "Rock"}
# Rock positions (top-left of the 32 by 32 box): west of the pond (thrown
# east it lands in the water), south of it (thrown north likewise), and two on
# the lawns; and one at the east end of the way across, by the pond's corner,
# where she stops walking along the way.
ROCKS = [(352, 216), (544, 352), (200, 456), (680, 352), (416, 320)]

# The warp back to the town at the bottom entrance, and where she arrives
# from the town: on the path, facing up, clear of the warp.
WARP_TO_TOWN = {"x": 352, "y": 552, "width": 64, "height": 24, "layer": 0,
                "dest_map": "town.map", "dest_x": 456, "dest_y": 96, "dest_layer": 0,
                "flags": 0}
ARRIVAL_FROM_TOWN = (368, 472)

GARDENER = {"NPCType": 1, "StandAnim": "gardener-stand.npx", "WalkAnim": "gardener-walk.npx",
            "ConvNode": 1, "XPos": 160, "YPos": 240, "Layer": 0, "WalkingSpeed": 1,
            "InstanceName": "Gardener"}

# Two monsters east of the pond, far from the way in: an ooze that wanders
# and chases, and a hornet that backs off after each sting. Their statistics
# come from the sample's monster types (sample/monsters/monsters.txt: 1 ooze,
# 2 hornet).
MONSTERS = [
    {"Type": 1, "StandAnim": "ooze-stand.npx", "WalkAnim": "ooze-walk.npx",
     "AttackAnim": "ooze-attack.npx", "XPos": 672, "YPos": 200, "Layer": 0, "Speedx10": 10,
     "Range": 80, "AI": 1, "InstanceName": "Ooze", "AttackSound": "sounds\\whoosh.wav",
     "BeingHitSound": "sounds\\Ooze-hurt.wav", "AttackDelay": 400,
     "DeathAnim": "ooze-death.npx", "BeingHitAnim": "ooze-hit.npx"},
    {"Type": 2, "StandAnim": "hornet-stand.npx", "WalkAnim": "hornet-walk.npx",
     "AttackAnim": "hornet-attack.npx", "XPos": 688, "YPos": 64, "Layer": 0, "Speedx10": 20,
     "Range": 96, "AI": 2, "InstanceName": "Hornet", "AttackSound": "sounds\\whoosh.wav",
     "BeingHitSound": "sounds\\Hornet-hurt.wav", "AttackDelay": 300,
     "DeathAnim": "hornet-death.npx", "BeingHitAnim": "hornet-hit.npx"},
]


def town_tilesets():
    with open(os.path.join(HERE, "town.json")) as f:
        return json.load(f)["tilesets"]


def gids_by_name(tilesets):
    """The gid of each picture tile by its name without the extension, and
    the first gid of the values tileset."""
    gids, values = {}, None
    for tileset in tilesets:
        if any(p["name"] == "values" and p["value"] for p in tileset.get("properties", [])):
            values = tileset["firstgid"]
            continue
        for tile in tileset["tiles"]:
            name = next(p["value"] for p in tile["properties"] if p["name"] == "name")
            gids[name.rsplit(".", 1)[0]] = tileset["firstgid"] + tile["id"]
    return gids, values


class Garden:
    def __init__(self, gids, values):
        self.gids, self.values = gids, values
        self.tiles = [[0] * WIDTH for _ in range(HEIGHT)]
        self.shapes = [[FREE] * WIDTH for _ in range(HEIGHT)]
        self.objects = []

    def tile(self, column, row, name, shape=FREE):
        self.tiles[row][column] = self.gids[name]
        self.shapes[row][column] = shape

    def fill(self, left, top, right, bottom, name, shape=FREE):
        for row in range(top, bottom + 1):
            for column in range(left, right + 1):
                self.tile(column, row, name, shape)

    def picture(self, name, x, bottom, width, height, ysort):
        self.objects.append({"gid": self.gids[name], "name": name, "x": x, "y": bottom,
                             "width": width, "height": height,
                             "properties": [("drawkind", 1), ("ysort", ysort)]})

    def thing(self, kind, name, x, y, width, height, properties):
        self.objects.append({"type": kind, "name": name, "x": x, "y": y, "width": width,
                             "height": height, "properties": sorted(properties.items())})

    def grid(self, rows, offset):
        return [value + offset if offset and value else value for row in rows for value in row]


def lawn(garden, rng):
    for row in range(HEIGHT):
        for column in range(WIDTH):
            garden.tile(column, row, rng.choice(["grass"] * 6 + ["grass2", "grass3"]))


def rim(garden):
    """Solid ground under the trees: three rows at the top (the crowns hang
    over them), two columns at each side, two rows at the bottom but for the
    entrance; trees drawn along it."""
    for row in range(HEIGHT):
        for column in range(WIDTH):
            top, side = row < 3, column < 2 or column >= WIDTH - 2
            bottom = row >= HEIGHT - 2 and not ENTRANCE[0] <= column <= ENTRANCE[1]
            if top or side or bottom:
                garden.shapes[row][column] = SOLID
    kinds = ["tree", "tree", "pine"]
    for n, x in enumerate(range(0, WIDTH * TILE, 32)):
        garden.picture(kinds[n % 3], x, 48, 32, 48, -8)
        if not ENTRANCE[0] * TILE - 32 < x < (ENTRANCE[1] + 1) * TILE:
            garden.picture(kinds[(n + 1) % 3], x, HEIGHT * TILE, 32, 48, -8)
    for n, bottom in enumerate(range(96, HEIGHT * TILE - 32, 48)):
        garden.picture(kinds[n % 3], 0, bottom, 32, 48, -8)
        garden.picture(kinds[(n + 2) % 3], WIDTH * TILE - 32, bottom, 32, 48, -8)


def paths(garden):
    """Dirt from the entrance up the middle, and across to the pond and the beds."""
    garden.fill(ENTRANCE[0], 28, ENTRANCE[1], HEIGHT - 1, "dirt")
    garden.fill(23, 20, 24, 27, "dirt")
    garden.fill(4, 20, 27, 21, "dirt")


def beds(garden, rng):
    for left, top, right, bottom in [(4, 5, 9, 8), (12, 5, 17, 8), (4, 24, 9, 27),
                                     (30, 24, 41, 27), (31, 4, 38, 6)]:
        for row in range(top, bottom + 1):
            for column in range(left, right + 1):
                garden.tile(column, row, rng.choice(["flowers", "flowers2"]))
    # Bushes at the beds' corners, and two above the path from the entrance
    # where it meets the way across; each on a solid tile.
    for column, row in [(3, 5), (18, 5), (3, 27), (42, 24), (42, 27), (23, 19), (24, 19)]:
        garden.shapes[row][column] = SOLID
        garden.picture("bush", column * TILE, (row + 1) * TILE, 16, 16, 0)


def pond(garden):
    left, top, right, bottom = POND
    garden.fill(left + 1, top + 1, right - 1, bottom - 1, "water", SOLID)
    for column in range(left + 1, right):
        garden.tile(column, top, "shore_n", TOP_FREE)
        garden.tile(column, bottom, "shore_s", BOTTOM_FREE)
    for row in range(top + 1, bottom):
        garden.tile(left, row, "shore_w", LEFT_FREE)
        garden.tile(right, row, "shore_e", RIGHT_FREE)
    garden.tile(left, top, "shore_nw", UPPER_LEFT_FREE)
    garden.tile(right, top, "shore_ne", UPPER_RIGHT_FREE)
    garden.tile(left, bottom, "shore_sw", LOWER_LEFT_FREE)
    garden.tile(right, bottom, "shore_se", LOWER_RIGHT_FREE)


def things(garden):
    garden.thing("CreateGenericWarp", "to the town", WARP_TO_TOWN["x"], WARP_TO_TOWN["y"],
                 WARP_TO_TOWN["width"], WARP_TO_TOWN["height"], WARP_TO_TOWN)
    garden.thing("CreateGenericNPC", "gardener", GARDENER["XPos"], GARDENER["YPos"], 32, 64,
                 GARDENER)
    for monster in MONSTERS:
        garden.thing("CreateMonster", monster["InstanceName"].lower(), monster["XPos"],
                     monster["YPos"], 32, 32, monster)
    for n, (x, y) in enumerate(ROCKS):
        garden.thing("CreateThrow", "rock %d" % (n + 1), x, y, 32, 32,
                     dict(ROCK, XPos=x, YPos=y))


def tiled_property(name, value):
    kind = "int" if isinstance(value, int) else "string"
    return {"name": name, "type": kind, "value": value}


def tiled_objects(garden):
    objects = []
    for number, thing in enumerate(garden.objects, start=1):
        entry = {"id": number, "name": thing["name"], "rotation": 0, "visible": True,
                 "x": thing["x"], "y": thing["y"], "width": thing["width"],
                 "height": thing["height"], "type": thing.get("type", ""),
                 "properties": [tiled_property(n, v) for n, v in thing["properties"]]}
        if "gid" in thing:
            entry["gid"] = thing["gid"]
        objects.append(entry)
    return objects


def tile_layer(number, name, data):
    return {"id": number, "name": name, "type": "tilelayer", "width": WIDTH, "height": HEIGHT,
            "x": 0, "y": 0, "opacity": 1, "visible": True, "data": data}


def tiled_map(garden, tilesets):
    objects = tiled_objects(garden)
    ground = {
        "id": 1, "name": "ground", "type": "group", "opacity": 1, "visible": True, "x": 0, "y": 0,
        "layers": [
            tile_layer(2, "tiles", garden.grid(garden.tiles, 0)),
            tile_layer(3, "shapes", garden.grid(garden.shapes, garden.values)),
            tile_layer(4, "attributes", [0] * (WIDTH * HEIGHT)),
            {"id": 5, "name": "objects", "type": "objectgroup", "draworder": "topdown",
             "opacity": 1, "visible": True, "x": 0, "y": 0, "objects": objects},
        ],
    }
    return {
        "compressionlevel": -1, "height": HEIGHT, "width": WIDTH, "infinite": False,
        "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2",
        "version": "1.8", "type": "map", "tileheight": TILE, "tilewidth": TILE,
        "nextlayerid": 6, "nextobjectid": len(objects) + 1,
        "properties": [tiled_property("artset", "town"), tiled_property("cdtrack", 0),
                       tiled_property("conversation", "garden.cnv"),
                       tiled_property("music", "Village3.mid"),
                       tiled_property("plugins", "standard.dll, Townsfolk.dll")],
        "layers": [ground],
        "tilesets": tilesets,
    }


def main(argv):
    out = argv[0] if argv else os.path.join(HERE, "garden.json")
    tilesets = town_tilesets()
    gids, values = gids_by_name(tilesets)
    garden = Garden(gids, values)
    rng = random.Random(26)
    lawn(garden, rng)
    rim(garden)
    paths(garden)
    beds(garden, rng)
    pond(garden)
    things(garden)
    with open(out, "w") as f:
        json.dump(tiled_map(garden, tilesets), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main(sys.argv[1:])
