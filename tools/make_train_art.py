#!/usr/bin/env python3
"""Writes the SVGs of the train scene in assets/art/ (names start with t7_).

A steam locomotive with an open cab window (the panda driver sits behind it),
three open wagons for fruit, toys and animals (each with its emblem on the
side), the landscape strip that repeats along the line, the track, the
station platform and the round pads the pictures wait on. The results are
kept in the repository, so the build never runs this; run it again after
changing a drawing:

    python3 tools/make_train_art.py

Ten viewBox units per world unit, as everywhere in assets/art/.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_art import ART, emoji_at  # noqa: E402

HEADER = "<!-- Made by tools/make_train_art.py; edit that script, not this file. -->\n"


def svg(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {width} {height}">\n{HEADER}'
            f'{defs}{body}\n</svg>\n')


def wheel(cx, cy, r, rim="#3b3b4f", hub="#c9ccd6"):
    spokes = "".join(
        f'<line x1="{cx}" y1="{cy}" x2="{cx + r * 0.72 * c:g}" y2="{cy + r * 0.72 * s:g}" '
        f'stroke="{hub}" stroke-width="{r * 0.14:g}" stroke-linecap="round"/>'
        for c, s in [(1, 0), (0, 1), (-1, 0), (0, -1), (0.7071, 0.7071), (-0.7071, 0.7071),
                     (0.7071, -0.7071), (-0.7071, -0.7071)])
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{rim}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.8:g}" fill="#5a5d74"/>{spokes}'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.24:g}" fill="{hub}"/>')


# Wagon colours (body, shade, light) and the emblem on its side.
WAGONS = {
    "fruit": (("#5cc43a", "#2f8a25", "#a9e886"), "red_apple"),
    "toys": (("#ffb21f", "#d07f00", "#ffe08a"), "balloon"),
    "animals": (("#4fa8ff", "#2a6fc9", "#a8d6ff"), "rabbit_face"),
}


def wagon_svg(kind):
    """An open box wagon, 220 x 150: the dark inside shows above the front
    wall (the pictures loaded into it are drawn between the two), a round
    plaque with the emblem, two wheels and a coupler on each side. The
    opening's centre is at (110, 62), which the catalog pivot puts on the
    wagon's origin, so the drop point is the middle of the opening."""
    (body, shade, light), emblem = WAGONS[kind]
    return svg(220, 150, f"""
  <rect x="0" y="104" width="220" height="10" rx="5" fill="#4a4a5e"/>
  <rect x="12" y="96" width="196" height="18" rx="6" fill="#3b3b4f"/>
  {wheel(56, 124, 22)}
  {wheel(164, 124, 22)}
  <path d="M14 24 H206 L200 104 Q198 110 190 110 H30 Q22 110 20 104 Z" fill="{body}"/>
  <rect x="8" y="16" width="204" height="16" rx="8" fill="{light}"/>
  <rect x="24" y="40" width="172" height="6" rx="3" fill="{shade}" opacity=".5"/>
  <rect x="28" y="90" width="164" height="6" rx="3" fill="{shade}" opacity=".5"/>
  <circle cx="110" cy="68" r="26" fill="#fffdf3"/>
  <circle cx="110" cy="68" r="26" fill="none" stroke="{shade}" stroke-width="4"/>
  {emoji_at(emblem, 89, 47, 42)}
  <rect x="22" y="20" width="70" height="6" rx="3" fill="#fff" opacity=".6"/>""")


def wagon_back_svg(kind):
    """The wagon's back wall and dark inside, 220 x 30: the top strip of the
    wagon drawing, drawn behind the loaded pictures (4.7 units above the
    opening's centre)."""
    (body, shade, light), _ = WAGONS[kind]
    return svg(220, 30, f"""
  <path d="M18 6 Q18 0 26 0 H194 Q202 0 202 6 V30 H18 Z" fill="{shade}"/>
  <path d="M30 10 H190 V30 H30 Z" fill="#000" opacity=".22"/>""")


def loco_svg():
    """A red steam locomotive facing right, 300 x 260. The cab (left) has an
    open window at (28..112, 34..106): the panda's head shows through it."""
    window = "M28 34 H112 V106 H28 Z"
    return svg(300, 260, f"""
  <rect x="0" y="200" width="300" height="12" rx="6" fill="#4a4a5e"/>
  <path fill-rule="evenodd" d="M10 18 Q10 10 18 10 H122 Q130 10 130 18 V212 H10 Z {window}" fill="#e8453c"/>
  <path d="M0 14 Q0 2 14 2 H126 Q140 2 140 14 V24 H0 Z" fill="#3b3b4f"/>
  <path fill-rule="evenodd" d="M22 28 H118 V112 H22 Z {window}" fill="#b52c25"/>
  <rect x="128" y="96" width="150" height="104" rx="40" fill="#e8453c"/>
  <rect x="140" y="106" width="126" height="12" rx="6" fill="#ff8f84" opacity=".7"/>
  <rect x="168" y="96" width="10" height="104" fill="#b52c25"/>
  <rect x="212" y="96" width="10" height="104" fill="#b52c25"/>
  <path d="M236 96 L230 44 Q230 36 240 36 H262 Q272 36 272 44 L266 96 Z" fill="#3b3b4f"/>
  <rect x="224" y="28" width="56" height="16" rx="8" fill="#5a5d74"/>
  <path d="M184 96 Q184 66 196 66 Q208 66 208 96 Z" fill="#ffc531"/>
  <circle cx="282" cy="150" r="12" fill="#ffe48a"/>
  <circle cx="282" cy="150" r="6" fill="#fffbe0"/>
  <path d="M276 184 L300 212 H258 Z" fill="#3b3b4f"/>
  {wheel(62, 214, 34)}
  {wheel(166, 222, 26)}
  {wheel(236, 222, 26)}
  <rect x="60" y="206" width="184" height="10" rx="5" fill="#c9ccd6"/>
  <rect x="22" y="124" width="92" height="10" rx="5" fill="#ffc531"/>""")


def land_svg():
    """160 x 70 world units of landscape that repeats along the line: two
    rows of rolling hills and the meadow the track runs through. Both ends
    have the same height, so tiles placed side by side meet without a seam."""
    far = "M0 190 " + " ".join(f"Q{x + 100} {110 if (x // 200) % 2 == 0 else 140} {x + 200} 190"
                                 for x in range(0, 1600, 200)) + " V700 H0 Z"
    near = "M0 290 " + " ".join(f"Q{x + 160} {200 if (x // 320) % 2 == 0 else 230} {x + 320} 290"
                                  for x in range(0, 1600, 320)) + " V700 H0 Z"
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}"/>'
                   for x, y, r, c in [(130, 420, 7, "#fff"), (380, 470, 6, "#ffd23d"), (620, 410, 7, "#ff8fb1"),
                                      (900, 480, 6, "#fff"), (1150, 430, 7, "#ffd23d"), (1420, 470, 6, "#ff8fb1"),
                                      (260, 600, 6, "#ff8fb1"), (760, 640, 7, "#fff"), (1300, 610, 6, "#fff")])
    return svg(1600, 700, f"""
  <path d="{far}" fill="#a9dc7a"/>
  <path d="{near}" fill="#86c95a"/>
  <rect x="0" y="350" width="1600" height="350" fill="#6cbb45"/>
  <rect x="0" y="350" width="1600" height="14" fill="#8fd46a"/>
  {dots}""")


def track_svg():
    """160 x 6 world units of track: sleepers every 4 units, two rails."""
    sleepers = "".join(f'<rect x="{x + 6}" y="18" width="28" height="42" rx="4" fill="#8a5a3b"/>'
                       for x in range(0, 1600, 40))
    return svg(1600, 60, f"""
  <rect x="0" y="30" width="1600" height="30" fill="#b89b72"/>
  {sleepers}
  <rect x="0" y="16" width="1600" height="8" fill="#7b7f93"/>
  <rect x="0" y="16" width="1600" height="3" fill="#c9ccd6"/>""")


def platform_svg():
    """A station platform, 110 x 9 world units: paving on a stone edge."""
    stones = "".join(f'<rect x="{x + 4}" y="46" width="92" height="40" rx="6" fill="#b9aa94"/>'
                     for x in range(0, 1100, 100))
    return svg(1100, 90, f"""
  <rect x="0" y="0" width="1100" height="48" rx="14" fill="#e8dcc4"/>
  <rect x="0" y="36" width="1100" height="12" fill="#ffd23d"/>
  <rect x="0" y="44" width="1100" height="46" fill="#8f806b"/>
  {stones}""")


def pad_svg():
    """The round pad a picture waits on, 15 x 15 world units."""
    return svg(150, 150, """
  <ellipse cx="75" cy="84" rx="70" ry="64" fill="#2f6b1f" opacity=".16"/>
  <circle cx="75" cy="75" r="70" fill="#fffdf3" opacity=".85"/>
  <circle cx="75" cy="75" r="58" fill="none" stroke="#ffffff" stroke-width="7" stroke-dasharray="20 14" stroke-linecap="round"/>
  <circle cx="75" cy="75" r="48" fill="#fff6cf" opacity=".7"/>""")


def sky_svg():
    """A sky gradient, 10 x 80 world units, stretched sideways in the scene."""
    return svg(100, 800, '<rect width="100" height="800" fill="url(#sky)"/>',
               defs='<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
                    '<stop offset="0" stop-color="#5db8f0"/><stop offset=".6" stop-color="#a8dcfa"/>'
                    '<stop offset="1" stop-color="#e6f6ff"/></linearGradient></defs>')


def main():
    ART.mkdir(parents=True, exist_ok=True)
    for kind in WAGONS:
        (ART / f"t7_wagon_{kind}.svg").write_text(wagon_svg(kind))
        (ART / f"t7_wagon_{kind}_back.svg").write_text(wagon_back_svg(kind))
    (ART / "t7_loco.svg").write_text(loco_svg())
    (ART / "t7_land.svg").write_text(land_svg())
    (ART / "t7_track.svg").write_text(track_svg())
    (ART / "t7_platform.svg").write_text(platform_svg())
    (ART / "t7_pad.svg").write_text(pad_svg())
    (ART / "t7_sky.svg").write_text(sky_svg())


if __name__ == "__main__":
    main()
