"""Writes the game's sprites: troop portraits drawn by the game, and the battle's button pictures."""
import argparse
import pathlib

import icons
import portraits


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--game", default=str(root / "build" / "sandkeep"), help="the built game program")
    parser.add_argument("--assets", default=str(root / "assets"), help="the content folder")
    parser.add_argument("--size", type=int, default=128, help="side of a troop portrait in pixels")
    parser.add_argument("--icons-only", action="store_true", help="leave the portraits as they are")
    args = parser.parse_args()
    out = pathlib.Path(args.assets) / "sprites"
    out.mkdir(exist_ok=True)
    if not args.icons_only:
        portraits.make_portraits(args.game, args.assets, out, args.size)
    for name, picture in icons.all_icons().items():
        picture.save(out / f"{name}.png", optimize=True)
        print(f"button picture {name}.png")


if __name__ == "__main__":
    main()
