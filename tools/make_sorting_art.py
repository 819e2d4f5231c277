#!/usr/bin/env python3
"""Writes the SVGs of scenes 2, 4 and 5 into assets/art/: the containers,
the homes, the feeding bowls and the three
backdrops (280 x 160 world units, enough for every screen shape).

Like tools/make_art.py the results are kept in the repository and the build
never runs this; run it again after changing a drawing:

    python3 tools/make_sorting_art.py

Ten viewBox units per world unit, as everywhere in assets/art/.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import ART, HEADER, emoji_at  # noqa: E402


def svg(width, height, body, defs=""):
    defs = f"<defs>{defs}</defs>\n  " if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}">\n'
            f"{HEADER}  {defs}{body}\n</svg>\n")


def card(width, height, top, bottom, ident):
    """The shared drop-zone card: white rim, coloured face, soft shadow."""
    defs = (f'<linearGradient id="{ident}" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')
    body = (f'<rect x="8" y="16" width="{width - 12}" height="{height - 18}" rx="40" fill="#000" opacity=".14"/>'
            f'<rect x="4" y="4" width="{width - 8}" height="{height - 14}" rx="40" fill="#fff"/>'
            f'<rect x="16" y="16" width="{width - 32}" height="{height - 38}" rx="30" fill="url(#{ident})"/>')
    return defs, body


# ---- scene 4: where vehicles go -------------------------------------------------------

def zone_road():
    defs, body = card(300, 280, "#9be27a", "#6cc04a", "g")
    body += ('<path d="M16 120 H284 V206 H16 Z" fill="#5d6470"/>'
             '<path d="M16 120 H284 V130 H16 Z M16 196 H284 V206 H16 Z" fill="#fff" opacity=".85"/>'
             '<g fill="#ffd34d"><rect x="34" y="158" width="46" height="10" rx="5"/>'
             '<rect x="128" y="158" width="46" height="10" rx="5"/><rect x="222" y="158" width="46" height="10" rx="5"/></g>'
             '<circle cx="60" cy="70" r="26" fill="#3f9c35"/><rect x="55" y="86" width="10" height="30" fill="#8a5a35"/>'
             '<circle cx="236" cy="76" r="20" fill="#3f9c35"/><rect x="232" y="90" width="8" height="26" fill="#8a5a35"/>')
    return svg(300, 280, body, defs)


def zone_water():
    defs, body = card(300, 280, "#6fd0ff", "#1f8fe0", "w")
    waves = "".join(
        f'<path d="M28 {y} q22 -16 44 0 t44 0 t44 0 t44 0 t44 0 t44 0" fill="none" stroke="#fff" '
        f'stroke-width="9" stroke-linecap="round" opacity="{o}"/>'
        for y, o in [(90, .8), (140, .6), (190, .45)])
    return svg(300, 280, body + waves, defs)


def zone_sky():
    defs, body = card(300, 280, "#d8f1ff", "#8fd0ff", "s")
    body += ('<circle cx="232" cy="70" r="30" fill="#ffd23d"/>'
             '<g fill="#fff"><ellipse cx="96" cy="170" rx="58" ry="26"/><circle cx="74" cy="156" r="24"/>'
             '<circle cx="110" cy="146" r="30"/><ellipse cx="206" cy="206" rx="44" ry="18"/>'
             '<circle cx="196" cy="196" r="20"/></g>')
    return svg(300, 280, body, defs)


def backdrop_roads():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#63bdf6"/>'
            '<stop offset=".6" stop-color="#c4e9ff"/></linearGradient>'
            '<linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4cb8f0"/>'
            '<stop offset="1" stop-color="#2a8fd8"/></linearGradient>')
    body = ('<rect width="2800" height="1600" fill="url(#sky)"/>'
            '<g fill="#fff" opacity=".9"><ellipse cx="420" cy="250" rx="170" ry="50"/><circle cx="380" cy="220" r="60"/>'
            '<ellipse cx="2260" cy="300" rx="200" ry="56"/><circle cx="2300" cy="260" r="70"/></g>'
            '<path d="M0 800 Q500 640 1100 760 T2800 720 V1600 H0 Z" fill="#a9dd86"/>'
            # The meadow meets the water along a curving sandy shore, and the
            # road bends away down the meadow before it.
            '<path d="M1300 900 Q2100 820 2800 860 V1600 H1300 Z" fill="url(#sea)"/>'
            '<path d="M1400 890 Q1660 1090 1606 1300 Q1570 1470 1680 1600 H1400 Z" fill="#f3dc9b"/>'
            '<path d="M0 920 Q700 840 1500 900 Q1620 1100 1570 1300 Q1536 1470 1630 1600 H0 Z" fill="#7fcb55"/>'
            '<path d="M0 1380 Q700 1330 1180 1350 Q1380 1362 1440 1600 H1300 Q1270 1470 1140 1466 Q700 1450 0 1500 Z" '
            'fill="#6d7480"/>'
            '<path d="M60 1432 L180 1424 M360 1414 L480 1408 M660 1402 L780 1398 M960 1396 L1080 1398 M1250 1430 L1300 1500" '
            'stroke="#ffd34d" stroke-width="14" stroke-linecap="round"/>'
            '<g fill="none" stroke="#fff" stroke-width="12" stroke-linecap="round" opacity=".6">'
            '<path d="M1700 1000 q40 -24 80 0 t80 0"/><path d="M2200 1060 q40 -24 80 0 t80 0"/>'
            '<path d="M1900 1160 q40 -24 80 0 t80 0"/></g>')
    return svg(2800, 1600, body, defs)


# ---- scene 5: hungry animals ----------------------------------------------------------

def bowl_drawing(colour, rim):
    """A food bowl, 260 x 100: the food sits on its top edge."""
    return (f'<ellipse cx="130" cy="90" rx="110" ry="10" fill="#000" opacity=".15"/>'
            f'<path d="M14 22 H246 Q240 88 170 92 H90 Q20 88 14 22 Z" fill="{colour}"/>'
            f'<rect x="4" y="10" width="252" height="24" rx="12" fill="{rim}"/>'
            f'<path d="M50 52 Q130 66 210 52" stroke="#fff" stroke-width="8" fill="none" opacity=".5" stroke-linecap="round"/>')


def bowl(colour, rim):
    return svg(260, 100, bowl_drawing(colour, rim))


def backdrop_picnic():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd3ff"/>'
            '<stop offset="1" stop-color="#e6f7ff"/></linearGradient>'
            '<pattern id="check" width="160" height="160" patternUnits="userSpaceOnUse">'
            '<rect width="160" height="160" fill="#fff4f0"/><rect width="80" height="80" fill="#ff9a8a"/>'
            '<rect x="80" y="80" width="80" height="80" fill="#ff9a8a"/></pattern>')
    body = ('<rect width="2800" height="1600" fill="url(#sky)"/>'
            '<path d="M0 700 Q700 600 1400 680 T2800 650 V1600 H0 Z" fill="#9ad96f"/>'
            '<g fill="#4fa83a"><circle cx="300" cy="560" r="150"/><circle cx="450" cy="600" r="120"/>'
            '<circle cx="2450" cy="560" r="160"/><circle cx="2300" cy="610" r="110"/></g>'
            '<g fill="#8a5a35"><rect x="350" y="640" width="40" height="140"/><rect x="2420" y="650" width="44" height="140"/></g>'
            '<path d="M200 1000 L2600 1000 L2800 1600 H0 Z" fill="url(#check)" opacity=".85"/>'
            '<g fill="#fff" opacity=".85"><circle cx="900" cy="260" r="60"/><circle cx="980" cy="240" r="80"/>'
            '<circle cx="1060" cy="270" r="56"/></g>')
    return svg(2800, 1600, body, defs)


# ---- scene 2: animals and their homes -------------------------------------------------

def wood_hut(wall, roof, door, extra=""):
    """A hut with a pointed roof and an arched door, 300 x 280; the animal
    peeks out of the door (centre 150, 196)."""
    return (f'<ellipse cx="150" cy="268" rx="120" ry="10" fill="#000" opacity=".15"/>'
            f'<rect x="50" y="110" width="200" height="158" rx="14" fill="{wall}"/>'
            f'<path d="M22 124 L150 20 L278 124 Q282 134 270 134 H30 Q18 134 22 124 Z" fill="{roof}"/>'
            f'<path d="M104 268 V196 A46 46 0 0 1 196 196 V268 Z" fill="{door}"/>{extra}')


HOMES = {
    # name: (animal emoji, drawing of the empty home, where the animal sits: x, y, size)
    # The hen's coop is straw and eggs, not a second kennel: pale planks, a
    # thatched roof with an egg on its gable, straw at the door and eggs beside it.
    "coop": ("chicken", lambda: wood_hut("#f2d6a2", "#d9a932", "#5a2a1a",
                                         '<g stroke="#c99a5b" stroke-width="4" opacity=".7">'
                                         '<path d="M84 112 V266 M216 112 V266 M62 150 H100 M200 150 H238"/></g>'
                                         '<g stroke="#a87a1c" stroke-width="5" stroke-linecap="round" opacity=".8">'
                                         '<path d="M60 112 L84 92 M100 112 L120 76 M180 76 L200 112 M216 92 L240 112"/></g>'
                                         '<circle cx="150" cy="88" r="24" fill="#fff3d6"/>'
                                         '<ellipse cx="150" cy="90" rx="12" ry="15" fill="#fff" stroke="#e0c28e" stroke-width="3"/>'
                                         '<g stroke="#f0c419" stroke-width="6" stroke-linecap="round">'
                                         '<path d="M96 266 L112 254 M110 268 L124 256 M176 256 L190 268 M188 254 L204 266"/></g>'
                                         '<ellipse cx="58" cy="246" rx="13" ry="16" fill="#fff" stroke="#e0c28e" stroke-width="3"/>'
                                         '<ellipse cx="80" cy="244" rx="13" ry="16" fill="#fffaf0" stroke="#e0c28e" stroke-width="3"/>'
                                         '<path d="M30 246 Q70 284 110 246 L104 262 Q70 282 36 262 Z" fill="#c98a2b"/>'
                                         '<g stroke="#f0c419" stroke-width="5" stroke-linecap="round">'
                                         '<path d="M36 250 L52 262 M60 266 L74 252 M86 264 L102 250"/></g>'
                                         '<ellipse cx="240" cy="256" rx="11" ry="14" fill="#fff" stroke="#e0c28e" stroke-width="3"/>'),
             (95, 140, 110)),
    "kennel": ("dog", lambda: wood_hut("#c98a4b", "#7a4a25", "#3b2414",
                                       '<rect x="110" y="92" width="80" height="22" rx="8" fill="#fff" opacity=".8"/>'),
               (88, 134, 124)),
    "hutch": ("rabbit", lambda: (
        '<ellipse cx="150" cy="268" rx="120" ry="10" fill="#000" opacity=".15"/>'
        '<rect x="30" y="80" width="240" height="170" rx="16" fill="#d9a066"/>'
        '<rect x="18" y="64" width="264" height="30" rx="12" fill="#8a5a35"/>'
        '<rect x="54" y="108" width="192" height="118" rx="10" fill="#fff8e6"/>'
        '<g stroke="#9a9a9a" stroke-width="4" opacity=".7"><path d="M54 140 H246 M54 172 H246 M54 204 H246 '
        'M94 108 V226 M134 108 V226 M174 108 V226 M214 108 V226"/></g>'
        '<rect x="40" y="246" width="24" height="24" fill="#8a5a35"/><rect x="236" y="246" width="24" height="24" fill="#8a5a35"/>'),
              (92, 104, 118)),
    "stable": ("horse", lambda: (
        '<ellipse cx="150" cy="268" rx="126" ry="10" fill="#000" opacity=".15"/>'
        '<path d="M30 120 L150 34 L270 120 V266 H30 Z" fill="#d8463d"/>'
        '<path d="M16 126 L150 24 L284 126" stroke="#fff" stroke-width="18" fill="none" stroke-linejoin="round"/>'
        '<rect x="86" y="140" width="128" height="126" fill="#5a2a1a"/>'
        '<path d="M86 140 L214 266 M214 140 L86 266" stroke="#fff" stroke-width="10" opacity=".8"/>'),
               (86, 112, 128)),
    "hive": ("honeybee", lambda: (
        '<ellipse cx="150" cy="268" rx="110" ry="10" fill="#000" opacity=".15"/>'
        '<path d="M150 24 Q250 30 262 150 Q270 262 150 262 Q30 262 38 150 Q50 30 150 24 Z" fill="#ffc531"/>'
        '<g stroke="#d99100" stroke-width="10" fill="none" stroke-linecap="round">'
        '<path d="M70 80 Q150 100 230 80"/><path d="M48 130 Q150 152 252 130"/><path d="M44 184 Q150 206 256 184"/>'
        '<path d="M56 234 Q150 252 244 234"/></g>'
        '<ellipse cx="150" cy="206" rx="30" ry="24" fill="#6b3b00"/>'),
             (96, 150, 108)),
    "bowl": ("tropical_fish", lambda: (
        '<ellipse cx="150" cy="268" rx="110" ry="10" fill="#000" opacity=".15"/>'
        '<path d="M70 40 H230 Q224 70 254 110 Q292 170 250 228 Q210 270 150 268 Q90 270 50 228 Q8 170 46 110 Q76 70 70 40 Z" '
        'fill="#c9efff" stroke="#fff" stroke-width="10"/>'
        '<path d="M40 130 Q150 112 260 130 Q286 190 246 232 Q206 266 150 264 Q94 266 54 232 Q14 190 40 130 Z" fill="#47b6f2" opacity=".75"/>'
        '<rect x="60" y="28" width="180" height="22" rx="11" fill="#fff"/>'
        '<path d="M110 250 q10 -30 0 -50 M190 250 q10 -30 0 -46" stroke="#35b04a" stroke-width="10" fill="none" stroke-linecap="round"/>'),
             (86, 118, 128)),
    "nest": ("bird", lambda: (
        '<ellipse cx="150" cy="262" rx="120" ry="12" fill="#000" opacity=".15"/>'
        '<rect x="10" y="222" width="280" height="26" rx="13" fill="#8a5a35"/>'
        '<path d="M24 170 Q150 140 276 170 Q270 250 150 252 Q30 250 24 170 Z" fill="#b07a40"/>'
        '<g stroke="#7a4a25" stroke-width="8" fill="none" stroke-linecap="round" opacity=".8">'
        '<path d="M40 190 Q150 214 262 188"/><path d="M52 220 Q150 240 250 218"/><path d="M70 176 L110 206 M170 206 L220 178"/></g>'),
             (90, 74, 124)),
    "web": ("spider", lambda: (
        '<ellipse cx="150" cy="268" rx="110" ry="10" fill="#000" opacity=".12"/>'
        '<rect x="20" y="12" width="260" height="246" rx="30" fill="#e9ddff"/>'
        + emoji_at("spider_web", 26, 14, 248)),
            (100, 110, 100)),
    "hole": ("mouse", lambda: (
        '<ellipse cx="150" cy="268" rx="126" ry="10" fill="#000" opacity=".15"/>'
        '<rect x="18" y="20" width="264" height="248" rx="24" fill="#f2d7a6"/>'
        '<g stroke="#d2b07a" stroke-width="6" opacity=".8"><path d="M18 84 H282 M18 148 H282 M18 212 H282 '
        'M100 20 V84 M200 84 V148 M80 148 V212 M220 148 V212"/></g>'
        '<path d="M80 268 V190 A70 70 0 0 1 220 190 V268 Z" fill="#3b2414"/>'),
             (94, 150, 112)),
    "pond": ("frog", lambda: (
        '<ellipse cx="150" cy="170" rx="146" ry="96" fill="#3aa7e8"/>'
        '<ellipse cx="150" cy="176" rx="120" ry="72" fill="#5cc0f2"/>'
        '<path d="M150 200 L250 180 A100 44 0 1 1 240 160 Z" fill="#48b64a"/>'
        '<path d="M150 200 L250 180" stroke="#2f8a25" stroke-width="6"/>'
        '<circle cx="60" cy="110" r="16" fill="#ff8fc4"/><circle cx="60" cy="110" r="7" fill="#ffe37a"/>'),
             (92, 88, 118)),
}



def home_svg(name):
    return svg(300, 280, HOMES[name][1]())


def animal_at_home(name):
    """Where a filled home shows its animal: the offset from the home's centre
    in world units and the scale of a 16-unit animal picture."""
    _, _, (x, y, size) = HOMES[name]
    return ((x + size / 2) / 10 - 15, 14 - (y + size / 2) / 10), size / 10 / 16


def backdrop_farm():
    defs = ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#71c5f7"/>'
            '<stop offset="1" stop-color="#dff4ff"/></linearGradient>')
    fence = "".join(f'<rect x="{x}" y="560" width="34" height="150" rx="10" fill="#fff3dc"/>' for x in range(30, 2800, 140))
    body = ('<rect width="2800" height="1600" fill="url(#sky)"/>'
            '<g fill="#fff" opacity=".9"><ellipse cx="600" cy="200" rx="180" ry="50"/><circle cx="560" cy="170" r="64"/>'
            '<ellipse cx="2150" cy="240" rx="160" ry="46"/><circle cx="2190" cy="210" r="56"/></g>'
            '<path d="M0 620 Q700 540 1400 610 T2800 590 V1600 H0 Z" fill="#a9dd86"/>'
            + fence +
            '<rect x="0" y="590" width="2800" height="22" fill="#fff3dc"/><rect x="0" y="650" width="2800" height="22" fill="#fff3dc"/>'
            '<path d="M0 720 Q1000 660 2800 720 V1600 H0 Z" fill="#86cf5c"/>'
            '<g fill="#74c04a" opacity=".7"><ellipse cx="400" cy="1300" rx="300" ry="50"/>'
            '<ellipse cx="1500" cy="1420" rx="360" ry="56"/><ellipse cx="2400" cy="1250" rx="260" ry="44"/></g>')
    return svg(2800, 1600, body, defs)


def main():
    out = {
        "zone_road": zone_road(), "zone_water": zone_water(), "zone_sky": zone_sky(),
        "bg_roads": backdrop_roads(), "bg_picnic": backdrop_picnic(), "bg_farm": backdrop_farm(),
        "bowl_orange": bowl("#ff9a3d", "#ffc27a"), "bowl_blue": bowl("#4f9cf5", "#9cc9ff"),
        "bowl_red": bowl("#f2504b", "#ff8f84"),
    }
    for name in HOMES:
        out[f"home_{name}"] = home_svg(name)
    for name, text in out.items():
        (ART / f"{name}.svg").write_text(text)


if __name__ == "__main__":
    main()
