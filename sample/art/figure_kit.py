"""The heroine's figure kit (quessa/draw_quessa.py) for drawing other people
in her build and shading: its joints, shapes and canvas, and a person's own
materials added to its palette."""

import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def load():
    path = os.path.join(HERE, "quessa", "draw_quessa.py")
    spec = importlib.util.spec_from_file_location("draw_quessa", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def add_materials(kit, materials):
    """Adds materials given as base, light and shade, each with its far-side
    variant ("<name>_far"), darker, for the limbs turned away."""
    for name, (base, light, shade) in materials.items():
        kit.PALETTE[name] = (base, light, shade)
        kit.PALETTE[name + "_far"] = (shade, base, kit.darker(shade))
