"""Writes the game's models (assets/models/*.glb) from the source in this folder.

    python3 tools/models/make_models.py [--out DIR] [--check]

--check writes nothing: it builds every model and compares it byte for byte with the file in
DIR, so a test can prove that the committed models are what this source makes. The output does
not depend on the machine, the time or the order of files.
"""
import argparse
import os
import pathlib
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import castle  # noqa: E402
import scenery  # noqa: E402
import units  # noqa: E402


def all_models():
    return [u() for u in units.UNITS] + [p() for p in castle.PIECES] + scenery.all_scenery()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=str(HERE.parent.parent / "assets" / "models"),
                        help="folder of the .glb files (default: assets/models)")
    parser.add_argument("--check", action="store_true",
                        help="compare with the files in --out instead of writing them; exit 1 on any difference")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    models = all_models()
    names = sorted(m.name for m in models)
    if len(set(names)) != len(names):
        sys.exit("two models share a name")
    differing = []
    with tempfile.TemporaryDirectory() as scratch:
        for m in models:
            made = pathlib.Path(scratch) / (m.name + ".glb")
            m.write(made)
            target = out / made.name
            data = made.read_bytes()
            if args.check:
                if not target.is_file() or target.read_bytes() != data:
                    differing.append(target.name)
                continue
            out.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
            triangles = sum(len(p.triangles) for n in m.nodes for p in n.parts)
            print(f"{target.name}: {len(m.nodes)} nodes, {triangles} triangles, {len(m.clips)} clips, {len(data)} bytes")
    if args.check:
        made = {m.name + ".glb" for m in models}
        extra = sorted(p.name for p in out.glob("*.glb") if p.name not in made)
        if differing or extra:
            for name in differing:
                print(f"{name}: differs from what tools/models makes (run tools/models/make_models.py)")
            for name in extra:
                print(f"{name}: no source in tools/models makes it")
            sys.exit(1)
        print(f"all {len(models)} models match their source")


if __name__ == "__main__":
    main()
