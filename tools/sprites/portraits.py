"""Troop portraits: each troop template drawn by the game itself, cut out of its background."""
import json
import os
import pathlib
import subprocess
import tempfile

from PIL import Image, ImageChops, ImageFilter

HERE = pathlib.Path(__file__).resolve().parent
RENDER_SIZE = 512  # drawn large and scaled down, so the edges come out smooth
BACKGROUNDS = ("#000000", "#ffffff")
RIM_COLOUR = (255, 244, 224)  # the light rim around each unit
QUIET = dict(os.environ, SDL_AUDIODRIVER="dummy")  # no sound device needed to draw


def troop_templates(scene_file):
    """The templates of the battle's troop list, in button order."""
    scene = json.loads(pathlib.Path(scene_file).read_text())
    for obj in scene["objects"]:
        for component in obj.get("components", []):
            if component["type"] == "CharacterManager":
                return [troop["deployableTroops"] for troop in component["troops"]]
    raise SystemExit(f"{scene_file}: no CharacterManager with a troop list")


RED_SIDE = {"team": "team red", "team trim": "team red trim"}  # the online master client's colours


def mirror_assets(assets, work):
    """An assets folder that sees the game's content and holds extra scenes and templates of ours."""
    mirrored = work / "assets"
    for own in ("scenes", "templates"):
        (mirrored / own).mkdir(parents=True)
    for entry in pathlib.Path(assets).resolve().iterdir():
        if entry.name == "templates":
            for template in entry.iterdir():
                (mirrored / "templates" / template.name).symlink_to(template)
        elif entry.name != "scenes":
            (mirrored / entry.name).symlink_to(entry)
    return mirrored


def red_side_copy(mirrored, template):
    """The troop in the red side's colours, as a template of the mirrored folder."""
    data = json.loads((mirrored / "templates" / f"{template}.json").read_text())
    data["name"] = f"{template} red"
    data["model"]["materials"] = {**data["model"].get("materials", {}), **RED_SIDE}
    (mirrored / "templates" / f"{template} red.json").write_text(json.dumps(data))
    return f"{template} red"


def render(game, assets, profile, template, background, out):
    scene = json.loads((HERE / "portrait_scene.json").read_text())
    for obj in scene["objects"]:
        if obj["name"] == "Unit":
            obj["template"] = template
        for component in obj.get("components", []):
            if component["type"] == "Camera":
                component["clearColor"] = background
    (assets / "scenes" / "portrait.json").write_text(json.dumps(scene))
    subprocess.run([game, "--assets", str(assets), "--profile", str(profile), "--scene", "portrait",
                    "--size", f"{RENDER_SIZE}x{RENDER_SIZE}", "--frames", "3", "--log-level", "warn",
                    "--screenshot", str(out)], check=True, env=QUIET)
    return Image.open(out).convert("RGB")


def cut_out(on_black, on_white):
    """Alpha from how much the background shows through: exact, also on soft edges."""
    alpha = ImageChops.invert(ImageChops.subtract(on_white, on_black).convert("L"))
    colour = Image.new("RGB", on_black.size)
    src, a, dst = on_black.load(), alpha.load(), colour.load()
    for y in range(on_black.height):
        for x in range(on_black.width):
            if a[x, y]:
                dst[x, y] = tuple(min(255, c * 255 // a[x, y]) for c in src[x, y])
    picture = colour.convert("RGBA")
    picture.putalpha(alpha)
    return picture


def with_rim(picture, width):
    """A light rim around the unit: it stands out on any panel, and the game's highlight outline,
    which draws the picture tinted and shifted, shows as a clean band of its own colour."""
    grown = picture.getchannel("A").filter(ImageFilter.MaxFilter(2 * width + 1))
    rim = Image.new("RGBA", picture.size, RIM_COLOUR + (0,))
    rim.putalpha(grown.filter(ImageFilter.GaussianBlur(1)))
    rim.alpha_composite(picture)
    return rim


def frame_square(picture, size, margin=0.08, rim=3):
    """The unit centred in a square with a little air around it; `rim` in final pixels."""
    box = picture.getchannel("A").point(lambda v: 255 if v > 8 else 0).getbbox()
    if not box:
        raise SystemExit("the portrait came out empty: is the template placed in view?")
    unit = picture.crop(box)
    side = int(max(unit.size) * (1 + 2 * margin))
    square = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    square.paste(unit, ((side - unit.width) // 2, (side - unit.height) // 2))
    return with_rim(square, max(1, rim * side // size)).resize((size, size), Image.Resampling.LANCZOS)


def make_portraits(game, assets, out_dir, size):
    scene_file = pathlib.Path(assets) / "scenes" / "scene1.json"
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        mirrored = mirror_assets(assets, work)
        (work / "profile").mkdir()
        for template in troop_templates(scene_file):
            # The campaign's blue troops, and the same in red for the online master client's cards.
            for drawn in (template, red_side_copy(mirrored, template)):
                shots = [render(game, mirrored, work / "profile", drawn, bg, work / f"shot{i}.png")
                         for i, bg in enumerate(BACKGROUNDS)]
                name = drawn.lower()
                frame_square(cut_out(*shots), size).save(out_dir / f"{name}.png", optimize=True)
                print(f"portrait {name}.png from template '{drawn}'")
