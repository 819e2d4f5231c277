#!/usr/bin/env python3
"""The grown-ups' corner's pictures (no words): the gear, the dots of its
ring, the cross that closes the corner, music on and off, the loudspeaker at
four levels, the clock for the play time (a crossed-out clock: no limit; a
sector of 10, 20 or 30 minutes), tap-then-tap on and off (a fingertip with
its two taps; crossed out), the scanning ring's time on a picture (the ring
with a sector of 1, 1.5, 2.5 or 4 of its 4 seconds filled), and the
sleeping panda's yawn and bubble.
Writes assets/art/corner_*.svg and panda_*.svg and their catalog entries in
assets/sprites.json.

    tools/make_corner_art.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
ART = ROOT / "assets" / "art"


def svg(comment, body, box=240):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {box} {box}">\n'
            f'  <!-- {comment} -->\n{body}</svg>\n')


def disc(fill, shade):
    """A round button like the home control's."""
    return (f'  <circle cx="120" cy="128" r="108" fill="#000" opacity=".15"/>\n'
            f'  <circle cx="120" cy="122" r="106" fill="{shade}"/>\n'
            f'  <circle cx="120" cy="114" r="104" fill="{fill}"/>\n')


def slash():
    return ('  <path d="M56 56 L184 184" stroke="#fff" stroke-width="30" stroke-linecap="round"/>\n'
            '  <path d="M56 56 L184 184" stroke="#e0483b" stroke-width="18" stroke-linecap="round"/>\n')


def gear():
    teeth, r_out, r_in = 10, 86, 66
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append(f"{120 + r * math.sin(a):.1f},{116 - r * math.cos(a):.1f}")
    return svg("The grown-ups' gear: a grey gear on a pale round button.",
               disc("#dfe6ee", "#9aa8b8") +
               f'  <polygon points="{" ".join(pts)}" fill="#6b7b8f"/>\n'
               '  <circle cx="120" cy="116" r="30" fill="#dfe6ee"/>\n')


def dot():
    return svg("A dot of the ring that fills while the gear is held.",
               '  <circle cx="120" cy="120" r="110" fill="#fff"/>\n'
               '  <circle cx="120" cy="120" r="84" fill="#ff9f1c"/>\n')


def close():
    return svg("Closes the corner: a white cross on a red button.",
               disc("#f2604f", "#c8453a") +
               '  <path d="M80 74 L160 154 M160 74 L80 154" stroke="#fff" stroke-width="26" stroke-linecap="round"/>\n')


def note(off):
    body = disc("#7bc96f", "#4f9a45") + (
        '  <ellipse cx="86" cy="160" rx="26" ry="20" fill="#fff" transform="rotate(-20 86 160)"/>\n'
        '  <ellipse cx="160" cy="142" rx="26" ry="20" fill="#fff" transform="rotate(-20 160 142)"/>\n'
        '  <path d="M108 156 V62 L182 46 V138" fill="none" stroke="#fff" stroke-width="14" stroke-linejoin="round"/>\n'
        '  <path d="M108 62 L182 46 V70 L108 86 Z" fill="#fff"/>\n')
    return svg("Music " + ("off: the note crossed out." if off else "on: a note."), body + (slash() if off else ""))


def speaker(level):
    body = disc("#4aa3f0", "#2f7fc8") + '  <path d="M48 96 H80 L122 60 V172 L80 136 H48 Z" fill="#fff"/>\n'
    for i in range(level):
        r = 30 + 26 * i
        body += (f'  <path d="M{140 + 0:.0f} {116 - r:.0f} A{r} {r} 0 0 1 {140:.0f} {116 + r:.0f}" '
                 f'fill="none" stroke="#fff" stroke-width="13" stroke-linecap="round" transform="translate({-r * 0.55 + 10:.0f} 0)"/>\n')
    return svg(f"The effects' volume, step {level} of 3" + (": off, the speaker crossed out." if level == 0 else "."),
               body + (slash() if level == 0 else ""))


def clock(minutes):
    body = disc("#b48ef0", "#8a63c8") + '  <circle cx="120" cy="116" r="76" fill="#fff"/>\n'
    if minutes:
        a = 2 * math.pi * minutes / 60
        x, y = 120 + 70 * math.sin(a), 116 - 70 * math.cos(a)
        large = 1 if minutes > 30 else 0
        body += f'  <path d="M120 116 L120 46 A70 70 0 {large} 1 {x:.1f} {y:.1f} Z" fill="#ff9f1c"/>\n'
    for i in range(12):
        a = 2 * math.pi * i / 12
        body += (f'  <circle cx="{120 + 64 * math.sin(a):.1f}" cy="{116 - 64 * math.cos(a):.1f}" r="5" '
                 'fill="#6b4fa0"/>\n')
    body += '  <path d="M120 116 V66 M120 116 L150 130" stroke="#3d2c66" stroke-width="10" stroke-linecap="round"/>\n'
    what = "no play-time limit: the clock crossed out." if not minutes else f"a play time of {minutes} minutes, that part of the clock filled."
    return svg("The play time: " + what, body + ("" if minutes else slash()))


def taps(off):
    body = disc("#3cc0b0", "#28907f")
    # Two taps: the rings a fingertip leaves, then the fingertip itself.
    for r, width in ((78, 10), (56, 10)):
        body += f'  <circle cx="120" cy="104" r="{r}" fill="none" stroke="#fff" stroke-width="{width}" opacity=".75"/>\n'
    body += ('  <path d="M96 196 V110 a24 24 0 0 1 48 0 V196 Z" fill="#fff"/>\n'
             '  <ellipse cx="120" cy="112" rx="12" ry="9" fill="#f6c9a8"/>\n')
    return svg("Tap, then tap " + ("off: the fingertip and its two taps crossed out." if off
                                   else "on: a fingertip and the two taps it makes."),
               body + (slash() if off else ""))


def ring_path(r, width, colour):
    return f'  <circle cx="120" cy="120" r="{r}" fill="none" stroke="{colour}" stroke-width="{width}"/>\n'


def scan_speed(seconds):
    body = disc("#ffb347", "#d88a1f") + ring_path(70, 20, "#fff")
    a = 2 * math.pi * seconds / 4
    x, y = 120 + 58 * math.sin(a), 116 - 58 * math.cos(a)
    if seconds >= 4:
        body += '  <circle cx="120" cy="116" r="58" fill="#c0392b"/>\n'
    else:
        large = 1 if seconds > 2 else 0
        body += f'  <path d="M120 116 L120 58 A58 58 0 {large} 1 {x:.1f} {y:.1f} Z" fill="#c0392b"/>\n'
    body = body.replace('cy="120" r="70"', 'cy="116" r="70"')
    return svg(f"The scanning ring stays {seconds:g} s on each picture: that part of the ring's 4 s filled.", body)


def yawn():
    return svg("The panda's yawning mouth: a round dark mouth with a tongue.",
               '  <ellipse cx="20" cy="22" rx="12" ry="16" fill="#5a2330"/>\n'
               '  <ellipse cx="20" cy="31" rx="8" ry="5" fill="#f07f93"/>\n', box=40)


def bubble():
    return svg("A sleep bubble rising from the sleeping panda.",
               '  <circle cx="20" cy="20" r="17" fill="#d6f0ff" stroke="#8cc8ef" stroke-width="3"/>\n'
               '  <ellipse cx="14" cy="13" rx="5" ry="3" fill="#fff" transform="rotate(-30 14 13)"/>\n', box=40)


def main():
    pictures = {"corner_gear": gear(), "corner_dot": dot(), "corner_close": close(),
                "corner_music_on": note(False), "corner_music_off": note(True)}
    for level in range(4):
        pictures[f"corner_sound_{level}"] = speaker(level)
    for minutes in (0, 10, 20, 30):
        pictures[f"corner_clock_{minutes}"] = clock(minutes)
    pictures["corner_taps_on"] = taps(False)
    pictures["corner_taps_off"] = taps(True)
    for seconds in (1, 1.5, 2.5, 4):
        pictures["corner_scan_" + f"{seconds:g}".replace(".", "_")] = scan_speed(seconds)
    entries = {}
    for name, text in pictures.items():
        (ART / f"{name}.svg").write_text(text)
        # 24 units at 9 pixels a unit: the 216 pixels of a button. The corner's
        # pictures come after the first frame; the gear and its dots with it.
        later = name not in ("corner_gear", "corner_dot")
        size = [4, 4] if name == "corner_dot" else [24, 24]
        entries[name] = {"source": f"art/{name}.svg", "size": size, "pivot": [0.5, 0.5], "later": later}
    for name, text, size in (("panda_mouth_yawn", yawn(), [4, 4]), ("panda_sleep_bubble", bubble(), [5, 5])):
        (ART / f"{name}.svg").write_text(text)
        entries[name] = {"source": f"art/{name}.svg", "size": size, "pivot": [0.5, 0.5], "later": True}
    # The catalog is laid out by hand: new entries go in as lines of their own,
    # before the closing of "sprites"; entries already there are rewritten.
    catalog_path = ROOT / "assets" / "sprites.json"
    lines = [ln for ln in catalog_path.read_text().split("\n")
             if not any(ln.strip().startswith(f'"{n}":') for n in entries)]
    end = max(i for i, ln in enumerate(lines) if ln.strip().startswith('"')) + 1
    if not lines[end - 1].rstrip().endswith(","):
        lines[end - 1] = lines[end - 1].rstrip() + ","
    new = []
    for name, e in entries.items():
        flags = ', "later": true' if e["later"] else ""
        new.append(f'    "{name}": {{"source": "{e["source"]}", "size": {json.dumps(e["size"])}, '
                   f'"pivot": [0.5, 0.5]{flags}}},')
    new[-1] = new[-1].rstrip(",")
    lines[end:end] = new
    catalog_path.write_text("\n".join(lines))
    json.loads(catalog_path.read_text())  # still a catalog


if __name__ == "__main__":
    main()
