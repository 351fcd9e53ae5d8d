#!/usr/bin/env python3
"""Drafts a map definition from a few shape parameters.

    draft_map.py --portals W,N --routes 3 --chokes 1 --water river_v --theme snow --seed 7 [--out FILE]
    draft_map.py --campaign [--only 3] [--dry]     # (re)writes the campaign's stages from tools/campaign.py

Shape parameters:
  portals   edges the portals sit on, in portal order: W, N, S, E, optionally with a position along the
            edge as a fraction, e.g. W0.3,N0.7
  citadel   where the citadel stands: E, W, N, S with an optional fraction, or C (the middle)
  routes    how many routes (at least one per portal); extra routes fork from the portals in turn
  chokes    0: every route runs alone to the citadel; 1: the routes meet at one point and share the
            last stretch; 2: they meet, split around an island and meet again
  water     none, river_v (across the map from top to bottom), river_h (left to right), lake, moat
  bends     how much the routes wind (0 straight .. 3 very winding)
  theme     one of the ten landscapes; it picks the mechanic's features (ice, quicksand, lava spots,
            crystals) and the obstacles unless given
  trees, rocks, hills   how many of each

The drafter tries seeds from --seed on until the routes keep apart from each other and from
themselves, stay on the map, do not run along the water and leave room to build; the result is the
data to commit and to look at on the round screen.
"""
import argparse
import json
import math
import os
import random
import sys

W_DEFAULT, H_DEFAULT = 48, 28
PATH_WIDTH = 2.2
CITADEL_RADIUS = 2.6
# Where a route ends, from the citadel's centre (the round walks the rest).
END_REACH = 3.5
# Two stretches of route closer than this (centre lines) would read as one wide road.
APART = 4.4
EDGE = 2.2

THEME_DEFAULTS = {
    # trees, rocks, mechanic, zone kind
    "meadow": (65, 18, "", None),
    "forest": (110, 14, "fog", None),
    "snow": (45, 26, "crystals", "ice"),
    "desert": (14, 34, "sandstorm", "sand"),
    "volcano": (18, 40, "lava", None),
    "swamp": (70, 12, "fog", "sand"),
    "coast": (40, 30, "sandstorm", None),
    "sky": (50, 16, "crystals", None),
    "shadow": (60, 30, "fog", None),
    "celestial": (40, 20, "lava", "ice"),
}


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    ll = dx * dx + dy * dy
    if ll <= 1e-12:
        return dist(p, a)
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / ll))
    return dist(p, (a[0] + t * dx, a[1] + t * dy))


def line_dist(p, pts):
    if not pts:
        return float("inf")
    if len(pts) == 1:
        return dist(p, pts[0])
    return min(seg_dist(p, pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def samples(pts, step=0.5):
    """(x, y, arc length) along a polyline."""
    out = []
    s = 0.0
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        L = dist(a, b)
        n = max(1, int(L / step))
        for k in range(n):
            t = k / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, s + L * t))
        s += L
    if pts:
        out.append((pts[-1][0], pts[-1][1], s))
    return out


def length(pts):
    return sum(dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1))


def chamfer(a, b, mode=""):
    """Joins two points by straight runs along the axes with a 45-degree piece in the middle, the way
    a road follows the land; returns the points after a. mode "v" makes the runs vertical, "h"
    horizontal; by default the longer direction runs straight."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    adx, ady = abs(dx), abs(dy)
    if adx < 2.0 or ady < 2.0 or abs(adx - ady) < 2.0:
        return [b]
    sx, sy = math.copysign(1, dx), math.copysign(1, dy)
    if mode == "v" and ady < adx:
        # Vertical ends with a long diagonal: arrive from above or below.
        return _vertical_arrival(a, b)
    if mode == "h" and adx < ady:
        return _horizontal_arrival(a, b)
    if adx > ady:
        run = (adx - ady) / 2
        return [(a[0] + sx * run, a[1]), (b[0] - sx * run, b[1]), b]
    run = (ady - adx) / 2
    return [(a[0], a[1] + sy * run), (b[0], b[1] - sy * run), b]


def _vertical_arrival(a, b):
    # Run across first, then a diagonal, then straight down (or up) into b.
    dx, dy = b[0] - a[0], b[1] - a[1]
    sx, sy = math.copysign(1, dx), math.copysign(1, dy)
    last = min(3.0, abs(dy) / 2)
    diag = abs(dy) - last
    return [(b[0] - sx * diag, a[1]), (b[0], b[1] - sy * last), b]


def _horizontal_arrival(a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    sx, sy = math.copysign(1, dx), math.copysign(1, dy)
    last = min(3.0, abs(dx) / 2)
    diag = abs(dx) - last
    return [(a[0], b[1] - sy * diag), (b[0] - sx * last, b[1]), b]


def join(points, last_mode=""):
    out = [points[0]]
    for i, p in enumerate(points[1:]):
        mode = last_mode if i == len(points) - 2 else ""
        out.extend(chamfer(out[-1], p, mode))
    # Drop points that add nothing (repeats and straight-on points).
    clean = [out[0]]
    for p in out[1:]:
        if dist(p, clean[-1]) < 0.3:
            continue
        if len(clean) >= 2:
            a, b = clean[-2], clean[-1]
            cross = (b[0] - a[0]) * (p[1] - b[1]) - (b[1] - a[1]) * (p[0] - b[0])
            dot = (b[0] - a[0]) * (p[0] - b[0]) + (b[1] - a[1]) * (p[1] - b[1])
            if abs(cross) < 1e-6 and dot > 0:
                clean[-1] = p
                continue
        clean.append(p)
    return [(round(x * 2) / 2, round(y * 2) / 2) for x, y in clean]


def edge_point(where, w, h, inset):
    side = where[0]
    frac = float(where[1:]) if len(where) > 1 else 0.5
    if side == "W":
        return (inset, EDGE + 2.3 + frac * (h - 2 * (EDGE + 2.3)))
    if side == "E":
        return (w - inset, EDGE + 2.3 + frac * (h - 2 * (EDGE + 2.3)))
    if side == "N":
        return (EDGE + 4 + frac * (w - 2 * (EDGE + 4)), inset)
    if side == "S":
        return (EDGE + 4 + frac * (w - 2 * (EDGE + 4)), h - inset)
    return (w * 0.5, h * 0.5)


def snap(p):
    return (round(p[0] * 2) / 2, round(p[1] * 2) / 2)


class DraftFailed(Exception):
    pass


class Draft:
    def __init__(self, args):
        self.a = args
        self.w, self.h = args.size
        self.citadel = snap(edge_point(args.citadel, self.w, self.h, 5.5))
        self.portals = [snap(edge_point(p, self.w, self.h, 4.5)) for p in args.portals]

    def inside(self, p, margin=EDGE):
        return margin <= p[0] <= self.w - margin and margin <= p[1] <= self.h - margin

    def _bands(self, k):
        """k horizontal bands of rows, top to bottom, with a gap between them wide enough for a field
        of towers."""
        lo, hi = 4.0, self.h - 4.0
        gap = APART + 1.0
        size = (hi - lo - gap * (k - 1)) / k
        return [(lo + i * (size + gap), lo + i * (size + gap) + size) for i in range(k)]

    def _stations(self, rnd, u0, u1, band, n, y0):
        """n points between the along-flow positions u0 and u1, winding inside the band."""
        pts = []
        lo, hi = band
        up = y0 > (lo + hi) / 2
        pu, py = u0 - 2, y0
        for i in range(1, n + 1):
            u = u0 + (u1 - u0) * i / (n + 1) + rnd.uniform(-1.5, 1.5)
            span = (hi - lo) * rnd.uniform(0.0, 0.3)
            y = (lo + span) if up else (hi - span)
            # Slopes no steeper than the diagonal, so the road winds instead of zig-zagging.
            reach = 0.8 * (u - pu)
            y = max(py - reach, min(py + reach, y))
            up = not up
            pts.append((u, y))
            pu, py = u, y
        return pts

    def _place(self, f, u, y):
        return snap((u if f > 0 else self.w - u, y))

    def attempt(self, rnd):
        a = self.a
        cx, cy = self.citadel
        np_ = len(self.portals)
        nroutes = max(a.routes, np_)
        nst = [1, 2, 3, 4][min(a.bends, 3)]
        # Flow direction of each portal: towards the citadel along the map's length.
        flows = [1 if p[0] < cx else -1 for p in self.portals]
        routes, own, shared = [], [], []
        meets = []
        for f in (1, -1):
            group = [i for i in range(np_) if flows[i] == f]
            if not group:
                continue
            # Extra routes fork from the group's portals in turn.
            extra = nroutes - np_ if f == flows[0] else 0
            counts = {i: 1 for i in group}
            for k in range(extra):
                counts[group[k % len(group)]] += 1
            def order(i):
                p = self.portals[i]
                return p[1] if a.portals[i][0] in "WE" else (-1 if a.portals[i][0] == "N" else 99)
            group.sort(key=order)
            total = sum(counts.values())
            if a.chokes == 0 and total > 3:
                return None
            bands = self._bands(total)
            rows = []
            b = 0
            for i in group:
                mine = bands[b:b + counts[i]]
                b += counts[i]
                if a.portals[i][0] in "WE":
                    centre = sum((lo + hi) / 2 for lo, hi in mine) / len(mine)
                    self.portals[i] = snap((self.portals[i][0], centre + rnd.uniform(-1, 1)))
                for band in mine:
                    rows.append((i, band))
            ucit = cx if f > 0 else self.w - cx
            uend = ucit - END_REACH
            def u_of(p):
                return p[0] if f > 0 else self.w - p[0]
            u_start = min(u_of(self.portals[i]) for i in group)
            if a.chokes == 0:
                ends = {1: [(cx - f * END_REACH, cy)],
                        2: [(cx, cy - END_REACH), (cx, cy + END_REACH)],
                        3: [(cx, cy - END_REACH), (cx - f * END_REACH, cy), (cx, cy + END_REACH)]}[len(rows)]
                for (i, band), E in zip(rows, ends):
                    P = self.portals[i]
                    st = self._stations(rnd, u_of(P) + 2, uend - 2, band, nst, P[1])
                    pts = [P] + [self._place(f, u, y) for u, y in st] + [snap(E)]
                    mode = "v" if abs(E[1] - cy) > 1 else "h"
                    r = join(pts, mode)
                    own.append(r)
                    routes.append(r)
                continue
            um = u_start + (uend - u_start) * (rnd.uniform(0.45, 0.62) if a.chokes == 1 else rnd.uniform(0.22, 0.34))
            M = self._place(f, um, cy + rnd.uniform(-3, 3))
            meets.append(M)
            parts = []
            for i, band in rows:
                P = self.portals[i]
                n = max(1, nst - (1 if a.chokes == 2 else 0))
                st = self._stations(rnd, u_of(P) + 2, um - 3, band, n, P[1])
                pts = [P] + [self._place(f, u, y) for u, y in st]
                prev = pts[-1]
                mode = "v" if abs(prev[1] - M[1]) > 3 else "h"
                part = join(pts + [M], mode)
                parts.append(part)
                own.append(part)
            if a.chokes == 1:
                n = max(1, nst - 1)
                st = self._stations(rnd, um + 2, uend - 2, (5.0, self.h - 5.0), n, rnd.choice((4, 30)))
                tail = join([M] + [self._place(f, u, y) for u, y in st] + [snap((cx - f * END_REACH, cy))], "h")
                shared.append(tail)
                tails = [tail]
            else:
                um2 = um + (uend - um) * rnd.uniform(0.5, 0.62)
                if um2 - um < 9:
                    return None
                M2 = self._place(f, um2, cy + rnd.uniform(-2, 2))
                meets.append(M2)
                mid = (um + um2) / 2
                top = join([M, self._place(f, mid, max(4.5, M[1] - 6.5)), M2])
                bot = join([M, self._place(f, mid, min(self.h - 4.5, M[1] + 6.5)), M2])
                end = join([M2, snap((cx - f * END_REACH, cy))], "h")
                shared.extend([top, bot, end])
                tails = [top + end[1:], bot + end[1:]]
            for k, part in enumerate(parts):
                routes.append(part + tails[k % len(tails)][1:])
            if len(parts) == 1 and len(tails) == 2:
                routes.append(parts[0] + tails[1][1:])
        self.meets = meets
        return routes, own, shared

    def check(self, routes, own, shared):
        """Reasons the draft is bad; empty when it is good."""
        bad = []
        for r in routes:
            for x, y, _ in samples(r):
                if not self.inside((x, y), EDGE - 0.6):
                    bad.append("off the map")
                    break
        # A route must not come back near itself.
        for r in routes:
            ss = samples(r, 0.7)
            for i in range(len(ss)):
                for j in range(i + 1, len(ss)):
                    if ss[j][2] - ss[i][2] > 9.0 and dist(ss[i], ss[j]) < APART:
                        bad.append("route loops onto itself")
                        break
                else:
                    continue
                break
        # Separate stretches keep apart, except where they meet on purpose.
        # Where routes meet on purpose (portals, meeting points), and the citadel's square, which
        # every route enters from its own side.
        meet = [(p, 5.5) for p in self.portals] + [(self.citadel, 7.5)]
        meet += [(part[-1], 5.5) for part in own]
        meet += [(m, 5.5) for m in getattr(self, "meets", [])]
        exempt = lambda p: any(dist(p, m) < r for m, r in meet)
        pieces = list(own) + list(shared)
        for i in range(len(pieces)):
            si = [p for p in samples(pieces[i], 0.7) if not exempt(p)]
            for j in range(i + 1, len(pieces)):
                sj = [q for q in samples(pieces[j], 0.7) if not exempt(q)]
                if any(dist(p, q) < APART for p in si for q in sj):
                    bad.append("routes %d and %d run together" % (i, j))
        # Long enough to defend, short enough for the round's length.
        L = [length(r) for r in routes]
        if min(L) < self.a.min_length:
            bad.append("route too short (%.0f)" % min(L))
        if max(L) > self.a.max_length:
            bad.append("route too long (%.0f)" % max(L))
        for p in self.portals:
            if dist(p, self.citadel) < 14:
                bad.append("portal next to the citadel")
        return bad

    def water(self, rnd, routes):
        kind = self.a.water
        if kind == "none":
            return [], 1.6
        w, h = self.w, self.h
        for _ in range(200):
            if kind == "river_v":
                x = rnd.uniform(w * 0.3, w * 0.7)
                pts = [(x + rnd.uniform(-1, 1), -1.0)]
                for y in (7.0, 14.0, 21.0):
                    pts.append((x + rnd.uniform(-2.5, 2.5), y + rnd.uniform(-1, 1)))
                pts.append((x + rnd.uniform(-3, 3), h + 1.0))
                width = 1.6
            elif kind == "river_h":
                y = rnd.uniform(h * 0.3, h * 0.7)
                pts = [(-1.0, y + rnd.uniform(-1, 1))]
                for x in (12.0, 24.0, 36.0):
                    pts.append((x + rnd.uniform(-2, 2), y + rnd.uniform(-2.5, 2.5)))
                pts.append((w + 1.0, y + rnd.uniform(-2, 2)))
                width = 1.6
            elif kind == "moat":
                c = self.citadel
                r = 6.5
                pts = [(c[0] + r * math.cos(t), c[1] + r * math.sin(t))
                       for t in [k * math.pi / 5 + 0.3 for k in range(11)]]
                pts = [p for p in pts if self.inside(p, 0.5)]
                width = 1.5
            else:  # lake: a short, wide stretch away from the routes
                c = (rnd.uniform(8, w - 8), rnd.uniform(6, h - 6))
                ang = rnd.uniform(0, math.pi)
                pts = [(c[0] + math.cos(ang) * d, c[1] + math.sin(ang) * d) for d in (-4.0, -1.5, 1.5, 4.0)]
                width = 3.2
            pts = [snap(p) for p in pts]
            if any(dist(p, self.citadel) < CITADEL_RADIUS + 3 or line_dist(p, pts) < 0 for p in []):
                continue
            # Clear of the citadel's whole figure and of the portals' pillars.
            ok = all(line_dist(q, pts) > 5.5 for q in self.portals)
            if kind != "moat":
                ok = ok and line_dist(self.citadel, pts) > 7.5
            if not ok:
                continue
            # The water may cross a route, not run along it.
            along = 0
            total = 0
            for r in routes:
                for x, y, _ in samples(r):
                    total += 1
                    if line_dist((x, y), pts) < width / 2 + PATH_WIDTH / 2 + 0.2:
                        along += 1
            limit = 0.0 if kind == "lake" else 0.09
            if along <= total * limit:
                return [list(p) for p in pts], width
        return [], 1.6

    def free_cells(self, routes, water, water_w, extra_blocked=()):
        cells = []
        for row in range(self.h):
            for col in range(self.w):
                p = (col + 0.5, row + 0.5)
                if dist(p, self.citadel) <= CITADEL_RADIUS or any(dist(p, q) <= 2.0 for q in self.portals):
                    continue
                if min(line_dist(p, r) for r in routes) <= PATH_WIDTH / 2:
                    continue
                if water and line_dist(p, water) <= water_w / 2:
                    continue
                cells.append(p)
        return cells

    def features(self, rnd, routes, water, water_w):
        a = self.a
        theme_trees, theme_rocks, mechanic, zones = THEME_DEFAULTS.get(a.theme, THEME_DEFAULTS["meadow"])
        mechanic = a.mechanic if a.mechanic is not None else mechanic
        cells = self.free_cells(routes, water, water_w)
        near = lambda p: min(line_dist(p, r) for r in routes)
        out = {"mechanic": mechanic}
        taken = []

        def far_from_taken(p, d):
            return all(dist(p, q) >= d for q in taken)

        hills = []
        for _ in range(a.hills):
            for _ in range(300):
                r = rnd.choice((1.8, 2.0, 2.2))
                p = rnd.choice(cells)
                d = near(p)
                if (r + PATH_WIDTH / 2 + 0.3 <= d <= r + 2.6 and self.inside(p, r + 1) and far_from_taken(p, r + 3)
                        and dist(p, self.citadel) > r + 4 and (not water or line_dist(p, water) > r + water_w / 2 + 0.3)
                        and all(dist(p, q) > r + 3 for q in self.portals)):
                    hills.append([round(p[0] * 2) / 2, r, round(p[1] * 2) / 2])
                    taken.append(p)
                    break
        out["hills"] = hills
        crystals = []
        if mechanic == "crystals":
            for _ in range(a.crystals):
                for _ in range(300):
                    p = rnd.choice(cells)
                    if 2.2 <= near(p) <= 3.2 and far_from_taken(p, 6) and dist(p, self.citadel) > 6:
                        crystals.append([p[0], p[1]])
                        taken.append(p)
                        break
        out["crystals"] = crystals
        lava = []
        if mechanic == "lava":
            for _ in range(a.lava):
                for _ in range(300):
                    p = rnd.choice(cells)
                    if 1.8 <= near(p) <= 3.5 and all(dist(p, q) > 5 for q in lava) and dist(p, self.citadel) > 5:
                        lava.append([p[0], p[1]])
                        break
        out["lava_spots"] = lava
        fast, slow = [], []
        kind = a.zones if a.zones is not None else zones
        if kind:
            spots = []
            for r in routes:
                ss = samples(r, 1.0)
                L = ss[-1][2]
                for _ in range(40):
                    x, y, s = rnd.choice(ss)
                    if 0.3 * L < s < 0.85 * L and all(dist((x, y), q) > 7 for q in spots) and \
                            dist((x, y), self.citadel) > 7:
                        spots.append((x, y))
                        break
            for p in spots[: a.zone_count]:
                z = [round(p[0] * 2) / 2, round(p[1] * 2) / 2, rnd.choice((1.4, 1.6, 1.8))]
                (fast if kind == "ice" else slow).append(z)
        out["fast_zones"] = fast
        out["slow_zones"] = slow
        out["tree_count"] = a.trees if a.trees is not None else theme_trees
        out["rock_count"] = a.rocks if a.rocks is not None else theme_rocks
        # Room to build: free cells a tower there could reach the road from.
        out["_room"] = sum(1 for p in cells if near(p) <= 3.2)
        return out

    def run(self):
        rnd = random.Random(self.a.seed)
        last = []
        for tries in range(4000):
            self.portals = [snap(edge_point(p, self.w, self.h, 4.5)) for p in self.a.portals]
            got = self.attempt(rnd)
            if not got:
                continue
            routes, own, shared = got
            bad = self.check(routes, own, shared)
            if bad and self.a.debug and tries < 5:
                print(bad, file=sys.stderr)
                print(ascii_view({"size": [self.w, self.h], "path_points": routes[0], "extra_routes": routes[1:],
                                  "portal_pos": self.portals[0], "extra_portals": self.portals[1:],
                                  "citadel_pos": self.citadel}), file=sys.stderr)
            if bad:
                last = bad
                continue
            water, water_w = self.water(rnd, routes)
            if self.a.water != "none" and not water:
                last = ["no water fits"]
                continue
            feats = self.features(rnd, routes, water, water_w)
            if feats["_room"] < self.a.min_room:
                last = ["too little room to build (%d)" % feats["_room"]]
                continue
            return self.record(routes, water, water_w, feats), tries
        raise DraftFailed("no good draft (%s)" % ", ".join(sorted(set(last))))

    def record(self, routes, water, water_w, f):
        a = self.a
        portals = self.portals
        # Route 0 belongs to portal 0.
        first = min(range(len(routes)), key=lambda i: dist(portals[0], routes[i][0]))
        routes = [routes[first]] + routes[:first] + routes[first + 1:]
        route_portals = []
        for r in routes:
            route_portals.append(min(range(len(portals)), key=lambda i: dist(portals[i], r[0])))
        rec = {
            "map_name": a.name,
            "description": a.description,
            "mechanic_text": a.mechanic_text,
            "theme": a.theme,
        }
        if f["mechanic"]:
            rec["mechanic"] = f["mechanic"]
        rec.update({
            "map_index": a.region,
            "stage": a.stage,
            "start_gold": a.gold,
            "size": [self.w, self.h],
            "wave_set": a.wave_set,
            "portal_pos": list(portals[0]),
        })
        if len(portals) > 1:
            rec["extra_portals"] = [list(p) for p in portals[1:]]
        rec["citadel_pos"] = list(self.citadel)
        rec["path_points"] = [list(p) for p in routes[0]]
        if len(routes) > 1:
            rec["extra_routes"] = [[list(p) for p in r] for r in routes[1:]]
            rec["extra_route_portals"] = route_portals[1:]
        if water:
            rec["water_points"] = water
            if abs(water_w - 1.6) > 1e-6:
                rec["water_width"] = water_w
        for key in ("hills", "crystals", "fast_zones", "slow_zones", "lava_spots"):
            if f[key]:
                rec[key] = f[key]
        if a.hp_mult != 1.0:
            rec["enemy_hp_mult"] = a.hp_mult
        for key, val in (("storm_name", a.storm_name), ("hazard_name", a.hazard_name)):
            if val:
                rec[key] = val
        rec["obstacle_seed"] = a.obstacle_seed
        rec["tree_count"] = f["tree_count"]
        rec["rock_count"] = f["rock_count"]
        return rec


def ascii_view(rec):
    """The map as letters, one per cell: P portal, C citadel, # route, ~ water, h hill, * crystal,
    i ice, s quicksand, L lava spot."""
    w, h = rec["size"]
    routes = [rec["path_points"]] + rec.get("extra_routes", [])
    portals = [rec["portal_pos"]] + rec.get("extra_portals", [])
    water = rec.get("water_points", [])
    ww = rec.get("water_width", 1.6)
    rows = []
    for row in range(h):
        line = ""
        for col in range(w):
            p = (col + 0.5, row + 0.5)
            ch = "."
            if dist(p, rec["citadel_pos"]) <= CITADEL_RADIUS:
                ch = "C"
            elif any(dist(p, q) <= 2.0 for q in portals):
                ch = "P"
            elif any(dist(p, z[:2]) <= z[2] for z in rec.get("fast_zones", [])):
                ch = "i"
            elif any(dist(p, z[:2]) <= z[2] for z in rec.get("slow_zones", [])):
                ch = "s"
            elif min(line_dist(p, r) for r in routes) <= PATH_WIDTH / 2:
                ch = "#"
            elif any(dist(p, c) <= 0.75 for c in rec.get("crystals", [])):
                ch = "*"
            elif water and line_dist(p, water) <= ww / 2:
                ch = "~"
            elif any(dist(p, (hl[0], hl[2])) <= hl[1] for hl in rec.get("hills", [])):
                ch = "h"
            elif any(dist(p, l) <= 0.7 for l in rec.get("lava_spots", [])):
                ch = "L"
            line += ch
        rows.append(line)
    return "\n".join(rows) + "\n"


def dump(rec):
    """JSON with one line per point list, as the hand-made maps are written."""
    lines = ["{"]
    items = list(rec.items())
    for i, (k, v) in enumerate(items):
        comma = "," if i + 1 < len(items) else ""
        if k == "extra_routes":
            lines.append('  "%s": [' % k)
            for j, r in enumerate(v):
                lines.append("    " + json.dumps(r, ensure_ascii=False) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v, ensure_ascii=False), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


def parser():
    p = argparse.ArgumentParser(description="Drafts a map definition from shape parameters.")
    p.add_argument("--portals", default="W", type=lambda s: s.split(","))
    p.add_argument("--citadel", default="E")
    p.add_argument("--routes", type=int, default=1)
    p.add_argument("--chokes", type=int, default=1, choices=(0, 1, 2))
    p.add_argument("--water", default="none", choices=("none", "river_v", "river_h", "lake", "moat"))
    p.add_argument("--bends", type=int, default=2)
    p.add_argument("--theme", default="meadow")
    p.add_argument("--mechanic", default=None)
    p.add_argument("--zones", default=None, help="ice, sand or '' for none (default: the theme's)")
    p.add_argument("--zone-count", type=int, default=2)
    p.add_argument("--hills", type=int, default=2)
    p.add_argument("--crystals", type=int, default=3)
    p.add_argument("--lava", type=int, default=5)
    p.add_argument("--trees", type=int, default=None)
    p.add_argument("--rocks", type=int, default=None)
    p.add_argument("--size", type=lambda s: tuple(int(v) for v in s.split("x")), default=(W_DEFAULT, H_DEFAULT))
    p.add_argument("--min-length", type=float, default=40.0)
    p.add_argument("--max-length", type=float, default=80.0)
    p.add_argument("--min-room", type=int, default=90)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--obstacle-seed", type=int, default=None)
    p.add_argument("--name", default="")
    p.add_argument("--description", default="")
    p.add_argument("--mechanic-text", default="")
    p.add_argument("--storm-name", default="")
    p.add_argument("--hazard-name", default="")
    p.add_argument("--region", type=int, default=1)
    p.add_argument("--stage", type=int, default=1)
    p.add_argument("--gold", type=float, default=250)
    p.add_argument("--hp-mult", type=float, default=1.0)
    p.add_argument("--wave-set", default="")
    p.add_argument("--out", default="")
    p.add_argument("--ascii", action="store_true", help="also print the map as letters (on stderr)")
    p.add_argument("--debug", action="store_true", help="print every rejected draft's reasons")
    p.add_argument("--campaign", action="store_true", help="draft every stage listed in tools/campaign.py")
    p.add_argument("--only", type=int, default=0, help="with --campaign: only this region")
    p.add_argument("--stages", default="", help="with --campaign: only these, e.g. 4-2,5-4")
    p.add_argument("--dry", action="store_true", help="with --campaign: report, write nothing")
    return p


def draft(args):
    if args.obstacle_seed is None:
        args.obstacle_seed = args.seed
    d = Draft(args)
    return d.run()


def main():
    args = parser().parse_args()
    if args.campaign:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import campaign

        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        for stage in campaign.STAGES:
            if args.only and stage["region"] != args.only:
                continue
            if args.stages and "%d-%d" % (stage["region"], stage["stage"]) not in args.stages.split(","):
                continue
            argv = campaign.map_argv(stage)
            sub = parser().parse_args(argv)
            try:
                rec, tries = draft(sub)
            except DraftFailed as e:
                print("%s: %s" % (campaign.level_path(stage["region"], stage["stage"]), e))
                continue
            path = os.path.join(root, campaign.level_path(stage["region"], stage["stage"]) + ".json")
            lengths = [length(rec["path_points"])] + [length(r) for r in rec.get("extra_routes", [])]
            print("%-28s routes %d  length %s  tries %d" % (os.path.relpath(path, root), len(lengths),
                  "/".join("%.0f" % v for v in lengths), tries))
            if args.ascii:
                print(ascii_view(rec))
            if not args.dry:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(dump(rec))
        return
    try:
        rec, _ = draft(args)
    except DraftFailed as e:
        sys.exit("draft_map: %s" % e)
    text = dump(rec)
    if args.ascii:
        sys.stderr.write(ascii_view(rec))
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
